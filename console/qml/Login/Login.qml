import QtQuick 2.4
import QtQuick.Window 2.2
import "../CommonComponent/CustomControls"

// The login dialog for the agent chosen in the agent list. It writes the
// chosen agent and the entries through dataUpdate and starts the login; the
// password is handed on only through dataUpdate and never logged.
Window {
    id: _login_dialog

    property int agentType_auto: 0
    property string ipAddress: ""
    property int port: 0
    property bool isManualSearch: false
    property alias text_id: loginForm.textField_id_text
    property alias text_pass: loginForm.textField_pass_text

    function setAgentName(_agentName) {
        loginForm.textField_agent_auto = _agentName
    }

    function submit() {
        var name, type, address, portNo
        if (isManualSearch) {
            name = loginForm.textField_agent_manual
            type = ITEM_LOGIN_SEARCH_AGENT_RSLT_TYPE
            address = ITEM_LOGIN_SEARCH_AGENT_RSLT_IP_ADDRESS
            portNo = ITEM_LOGIN_SEARCH_AGENT_RSLT_PORT_NO
        } else {
            name = loginForm.textField_agent_auto
            type = agentType_auto
            address = ipAddress
            portNo = port
        }
        console.debug("Login", name, type, address, portNo, loginForm.textField_id_text)
        dataUpdate.updateData("ITEM_DSP_MASTER_AGENT_NAME", name)
        dataUpdate.updateData("ITEM_DSP_MASTER_AGENT_TYPE", type)
        dataUpdate.updateData("ITEM_LOGIN_AGENT_IPADDRESS", address)
        dataUpdate.updateData("ITEM_LOGIN_AGENT_PORT", portNo)
        dataUpdate.updateData("ITEM_LOGIN_ID", loginForm.textField_id_text)
        dataUpdate.updateData("ITEM_LOGIN_INPUT_PASS", loginForm.textField_pass_text)
        // The login has been answered when this returns: whatever the answer,
        // the typed password must not stay here to be sent again.
        qmlTranse.sendEvent("ACT_LOGIN", "SCREEN_ID_BASIC_SCREEN", "")
        loginForm.textField_pass_text = ""
    }

    // Hidden by close(), which keeps the binding of `visible` to the
    // console's item, so that the next choice of an agent shows it again.
    function cancel() {
        console.debug("Login Cancel")
        _login_dialog.close()
    }

    title: qsTr("ログイン")
    width: 400
    minimumWidth: 400
    maximumWidth: 400
    height: 195
    minimumHeight: 195
    maximumHeight: 195
    modality: Qt.ApplicationModal
    flags: Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    visible: typeof ITEM_LOGIN_SCREEN_VISIBLE === "undefined" ? false : ITEM_LOGIN_SCREEN_VISIBLE

    onVisibleChanged: {
        dataUpdate.updateData("ITEM_LOGIN_SCREEN_VISIBLE", visible)
        loginForm.textField_id.forceActiveFocus()
    }

    LoginForm {
        id: loginForm
        anchors.fill: parent
        isManualSearch: _login_dialog.isManualSearch

        // Escape closes the dialog as Cancel does, from whichever field or
        // button has the keys.
        Keys.onEscapePressed: _login_dialog.cancel()
        Keys.onReturnPressed: {
            if (button_cancel.activeFocus)
                _login_dialog.cancel()
            else
                _login_dialog.submit()
        }
    }

    Connections {
        target: loginForm.button_ok
        function onClicked() {
            _login_dialog.submit()
        }
    }

    Connections {
        target: loginForm.button_cancel
        function onClicked() {
            _login_dialog.cancel()
        }
    }

    TimeOutDialog {
        id: timeOutDialog
    }
}
