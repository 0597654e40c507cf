import QtQuick 2.4
import QtQuick.Window 2.0
import "../CommonComponent/CustomControls"
import "../CommonComponent/ManualAgentSearch"
import "../CommonComponent/Logo"

Item {
    id: item_agent_list

    property alias agentListTable: agentListTable1
    property alias manualAgentSearch1: manualAgentSearch1
    property alias manualAgentSearch1Button: manualAgentSearch1.button1
    property alias manualAgentSearch1TextField: manualAgentSearch1.textField1

    Column {
        id: column1
        anchors.fill: parent
        spacing: 5

        KavexLogo {
            id: image_kavex
        }

        AgentListTable {
            id: agentListTable1
            width: column1.width - 10
            height: column1.height - 200
            antialiasing: true
        }

        ManualAgentSearch {
            id: manualAgentSearch1
            height: 50
            anchors.right: column1.right
            anchors.rightMargin: 10
        }
    }
}
