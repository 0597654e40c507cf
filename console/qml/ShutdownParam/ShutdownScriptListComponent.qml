import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

// The agent's shutdown scripts, read-only, and "Close".
Item {
    id: shutdownScriptListComponent

    property alias tableView: tableView1

    signal closeWindow

    width: 400
    height: 300

    Component.onCompleted: shutdownParamScriptInfoModel.updateData()

    Rectangle {
        id: rectangle1
        anchors.fill: parent
        color: "#00000000"

        ExtensionTableView {
            id: tableView1
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: rectangle2.top
            model: shutdownParamScriptInfoModel
            selectionMode: SelectionMode.NoSelection
            currentRow: 9

            TableViewColumn {
                id: column_script_name
                role: "scriptName"
                title: qsTr("スクリプト名")
                width: tableView1.width - 2
            }
        }

        Rectangle {
            id: rectangle2
            color: "#00000000"
            height: 37
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 5
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 8

            Button {
                id: button_close
                objectName: "button_close"
                text: qsTr("閉じる")
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                onClicked: shutdownScriptListComponent.closeWindow()
            }
        }
    }
}
