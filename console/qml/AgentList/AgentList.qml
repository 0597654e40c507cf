import QtQuick 2.4
import QtQuick.Dialogs 1.2
import QtQuick.Window 2.0
import "../Login"
import "../CommonComponent/CustomControls"

// The console's first screen: the agents that the local agent knows, the
// login dialog for a chosen agent and the manual search.
AgentListForm {
    id: agent_list_form
    objectName: "OBJECT_NAME_AGENT_LIST"
    anchors.fill: parent

    manualAgentSearch1Button.enabled: false

    function serachManual(clicked_data) {
        login.text_id = ""
        login.text_pass = ""
        login.isManualSearch = true
        dataUpdate.updateData("ITEM_SEARCH_AGENT_IPADDRESS", clicked_data)
        qmlTranse.sendEvent("ACT_AGENTLIST_SETTING", "SCREEN_ID_AGENT_LIST", "")
    }

    function reflectParameter() {
        adm.updateData()
    }

    Keys.onReturnPressed: {
        if (manualAgentSearch1TextField.activeFocus && manualAgentSearch1TextField.length > 0)
            serachManual(manualAgentSearch1TextField.text)
    }

    Connections {
        target: agentListTable
        function onRowClicked(clicked_row, clicked_data, ip_address, port) {
            login.setAgentName(clicked_data)
            login.ipAddress = ip_address
            login.port = parseInt(port)
            var agent = adm.get(clicked_row)
            login.agentType_auto = agent ? agent["agentType"] : 0
            login.text_id = ""
            login.text_pass = ""
            login.isManualSearch = false
            qmlTranse.sendEvent("ACT_AGENTLIST_AGENTSELECT", "SCREEN_ID_AGENT_LIST", "")
        }
    }

    Connections {
        target: manualAgentSearch1TextField
        function onLengthChanged() {
            manualAgentSearch1Button.enabled = manualAgentSearch1TextField.length > 0
        }
    }

    Connections {
        target: manualAgentSearch1
        function onButton1Clicked(clicked_data) {
            agent_list_form.serachManual(clicked_data)
        }
    }

    Login {
        id: login
    }

    Component.onCompleted: qmlTranse.sendEvent("ACT_AGENTLIST_DSP", "SCREEN_ID_AGENT_LIST", "")
}
