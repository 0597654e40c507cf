import QtQuick 2.4
import "../CommonComponent/CustomControls"

SendCommandForm {
    id: sendCommandPage

    ReadOnly {
        id: read
    }

    // The typed text goes to the chosen UPS as it stands; an answer is added
    // only when one came back for this very command.
    function sendCommand() {
        if (commandTextField.text === "")
            return
        if (select_id === "")
            return
        dataUpdate.updateData("ITEM_SEND_COMMAND_LOCALDATA", commandTextField.text)
        if (qmlTranse.sendEvent("ACT_COMMAND_SEND_APPLY", "SCREEN_ID_COMMAND_SEND", select_id))
            commandRecvTextArea.append(String(ITEM_COMMAND_SEND_RAW))
    }

    function upsUpdate() {
        var row = topPageInfoUpsListModel.getSelectRow()
        upsSelect.execDisp()
        commandSendButton.enabled = row !== -1
    }

    Connections {
        target: upsSelect
        function onSelectUPSClicked(clicked_id, clicked_port, clicked_usp_name, clicked_row) {
            select_id = clicked_id
        }
        function onSelectUPSNone() {
            select_id = ""
        }
    }

    Connections {
        target: commandSendButton
        function onClicked() {
            sendCommand()
        }
    }

    Keys.onReturnPressed: sendCommand()
    Keys.onEnterPressed: sendCommand()

    Component.onCompleted: {
        commandTextField.text = ""
        commandRecvTextArea.text = ""
        read.readOnlyCheck(readOnlyList)
    }
}
