import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/Logo"
import "../CommonComponent/CustomControls"

// The login dialog's content: the chosen agent, the login ID and the password.
Item {
    id: loginForm

    property alias button_ok: button_ok
    property alias button_cancel: button_cancel
    property alias textField_agent: textField_agent
    property alias textField_id: textField_id
    property alias textField_pass: textField_pass
    property alias textField_id_text: textField_id.text
    property alias textField_pass_text: textField_pass.text
    property string textField_agent_auto: ""
    property string textField_agent_manual: typeof ITEM_LOGIN_SEARCH_AGENT_RSLT_NAME === "undefined"
                                            ? "" : ITEM_LOGIN_SEARCH_AGENT_RSLT_NAME
    property bool isManualSearch: false

    width: 400
    height: 195

    Rectangle {
        id: rectangle_title_app
        x: 0
        y: 0
        width: 400
        height: 60
        color: "#ffffff"
        z: -1

        KavexLogo {
            id: kavexLogo1
            y: 10
        }
    }

    // The labels are wide enough for "エージェント名：" in 11 points.
    Rectangle {
        id: rectangle_area_main
        x: 0
        y: 50
        width: 400
        height: 146
        color: "#ffffff"

        Label {
            id: label_title_agent
            x: 0
            y: 10
            width: 124
            height: 20
            font.pointSize: 11
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            text: qsTr("エージェント名：")
        }
        Label {
            id: label_title_id
            x: 0
            y: 44
            width: 124
            height: 20
            font.pointSize: 11
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            text: qsTr("ログインID：")
        }
        Label {
            id: label_title_pass
            x: 0
            y: 76
            width: 124
            height: 20
            font.pointSize: 11
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            text: qsTr("パスワード：")
        }
        Label {
            id: textField_agent
            x: 128
            y: 10
            width: 256
            height: 20
            verticalAlignment: Text.AlignVCenter
            text: loginForm.isManualSearch ? loginForm.textField_agent_manual
                                           : loginForm.textField_agent_auto
        }
        TextField {
            id: textField_id
            x: 128
            y: 44
            width: 256
            focus: true
            placeholderText: qsTr("Login ID")
            // Named as its label, without the label's colon.
            Accessible.name: label_title_id.text.replace(/[:\uFF1A]\s*$/, "")
            maximumLength: 16
            validator: RegExpValidator {
                regExp: /[\x20-\x7e]*/
            }
        }
        PasswordField {
            id: textField_pass
            x: 128
            y: 76
            width: 256
            placeholderText: qsTr("Password")
            accessibleName: label_title_pass.text.replace(/[:\uFF1A]\s*$/, "")
            maximumLength: 16
            validator: RegExpValidator {
                regExp: /[\x20-\x7e]*/
            }
        }
        Button {
            id: button_ok
            x: 219
            y: 108
            isDefault: true
            text: qsTr("OK")
        }
        Button {
            id: button_cancel
            x: 283
            y: 108
            text: qsTr("キャンセル")
        }
    }
}
