import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

Rectangle {
    property alias loginField: textField1
    property alias passField1: textField2
    property alias passField2: textField3
    property alias radioFull: radioButton_full
    property alias radioRead: radioButton_readOnly
    property alias radioCustom: radioButton_custom

    // A field is named as its label, without the label's closing colon.
    function labelName(label) {
        return label.text.replace(/[:\uFF1A]\s*$/, "")
    }

    color: "#00000000"
    height: row.height + 10

    Row {
        id: row
        anchors.left: parent.left
        anchors.leftMargin: 10
        spacing: 10

        Column {
            spacing: 10
            Label { id: loginLabel; height: 20; anchors.right: parent.right; text: qsTr("ログインID:") }
            Label { id: passLabel; height: 20; anchors.right: parent.right; text: qsTr("パスワード:") }
            Label { id: confirmLabel; height: 20; anchors.right: parent.right; text: qsTr("パスワードの確認入力:") }
            Label { height: 20; anchors.right: parent.right; text: qsTr("アクセス権限:") }
        }

        Column {
            spacing: 10
            TextField {
                id: textField1
                objectName: "userAccessLoginField"
                width: 160
                height: 20
                maximumLength: 16
                Accessible.name: labelName(loginLabel)
                // No validator: a character it would drop without a word
                // (Japanese or Chinese text) is refused with a message on
                // Submit instead.
            }
            PasswordField {
                id: textField2
                objectName: "userAccessPassField1"
                accessibleName: labelName(passLabel)
                width: 160
                height: 20
                maximumLength: 16
                validator: RegExpValidator { regExp: /[\x20-\x7E]*/ }
            }
            PasswordField {
                id: textField3
                objectName: "userAccessPassField2"
                accessibleName: labelName(confirmLabel)
                width: 160
                height: 20
                maximumLength: 16
                validator: RegExpValidator { regExp: /[\x20-\x7E]*/ }
            }
            ExclusiveGroup {
                id: selectAccessRigths
            }
            RadioButton {
                id: radioButton_full
                objectName: "userAccessRadioFull"
                text: qsTr("フルアクセス")
                checked: true
                exclusiveGroup: selectAccessRigths
            }
            RadioButton {
                id: radioButton_readOnly
                objectName: "userAccessRadioRead"
                text: qsTr("リードオンリー")
                exclusiveGroup: selectAccessRigths
            }
            RadioButton {
                id: radioButton_custom
                objectName: "userAccessRadioCustom"
                text: qsTr("カスタム")
                exclusiveGroup: selectAccessRigths
            }
        }
    }
}
