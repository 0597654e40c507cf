import QtQuick 2.4
import QtQuick.Window 2.2

// The window of the script list; it reads the list from the agent each time
// it is shown.
Window {
    id: shutdownScriptListDialog

    property string screenID: ""
    property alias listComponent: shutdownScriptListComponent1

    title: qsTr("スクリプト実行リスト")
    width: 400
    height: 300
    minimumWidth: 400
    maximumWidth: 400
    minimumHeight: 300
    maximumHeight: 300
    modality: Qt.ApplicationModal
    flags: Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint

    onVisibleChanged: {
        if (!visible)
            return
        qmlTranse.sendEvent("ACT_SHUTDOWN_PARAMETER_SETTING_SCRIPT_LIST", screenID, "")
        shutdownParamScriptInfoModel.updateData()
    }

    Rectangle {
        id: rectangle3
        anchors.fill: parent
        color: "#ffffff"

        ShutdownScriptListComponent {
            id: shutdownScriptListComponent1
            anchors.fill: parent
            onCloseWindow: {
                console.debug("ShutdownScriptListComponent onCloseWindow")
                shutdownScriptListDialog.hide()
            }
        }
    }
}
