import QtQuick 2.4
import QtQuick.Controls 1.3

// The command field, the Send button and the UPS's answers.
Item {
    id: commandArea

    property alias commandTextField: textField4
    property alias commandSendButton: button4
    property alias commandRecvTextArea: textArea1

    Label {
        id: label10
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.topMargin: 20
        text: qsTr("メンテナンスまたはカスタマーサポートが使用する機能です。")
    }

    Label {
        id: label8
        anchors.left: parent.left
        anchors.top: label10.bottom
        anchors.topMargin: 40
        text: qsTr("コマンド入力")
    }

    TextField {
        id: textField4
        height: 20
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: label8.bottom
        anchors.topMargin: 10
        placeholderText: ""
        // Read by what was typed, or while empty by its label.
        Accessible.name: label8.text
    }

    Item {
        id: sendStrip
        height: 30
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.top: textField4.bottom
        anchors.topMargin: 10

        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter

            Button {
                id: button4
                text: qsTr("送信")
            }
        }
    }

    Label {
        id: label12
        anchors.left: parent.left
        anchors.top: sendStrip.bottom
        anchors.topMargin: 10
        text: qsTr("UPSからの応答")
    }

    TextArea {
        id: textArea1
        readOnly: true
        // Named by its label; the answers are its text.
        Accessible.name: label12.text
        // A UPS answer is shown as it came, never as markup.
        textFormat: TextEdit.PlainText
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: label12.bottom
        anchors.topMargin: 10
        anchors.bottom: parent.bottom
    }
}
