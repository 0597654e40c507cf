import QtQuick 2.4
import QtQuick.Controls 1.3

// The administrator's three contact texts, each kept within 100 bytes of
// UTF-8 while it is typed or pasted.
Rectangle {
    id: adminInfoArea

    property alias adminNameText: textField1.text
    property alias locationText: textField2.text
    property alias telText: textField3.text
    property alias adminNameField: textField1
    property alias locationField: textField2
    property alias telField: textField3
    readonly property int byteLimit: 100

    function clip(field) {
        var cursor = field.cursorPosition
        field.text = dataUpdate.getStringByteCount(field.text, byteLimit)
        field.cursorPosition = Math.min(cursor, field.text.length)
    }

    color: "transparent"
    height: 150
    anchors.leftMargin: 30
    anchors.rightMargin: 20
    anchors.topMargin: 20

    Column {
        id: labels
        width: parent.width / 3
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 10
        spacing: 10

        Repeater {
            model: [qsTr("管理者："), qsTr("ロケーション："), qsTr("電話番号：")]
            Item {
                width: labels.width
                height: 30
                Label {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignRight
                    text: modelData
                }
            }
        }
    }

    Column {
        id: fields
        width: parent.width / 2
        anchors.left: labels.right
        anchors.top: parent.top
        anchors.margins: 10
        spacing: 10

        Item {
            width: fields.width
            height: 30
            TextField {
                id: textField1
                height: 20
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: ""
                text: "Admin"
                // Read by its text, or while empty by its label.
                Accessible.name: qsTr("管理者：")
                onLengthChanged: adminInfoArea.clip(textField1)
            }
        }
        Item {
            width: fields.width
            height: 30
            TextField {
                id: textField2
                height: 20
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: ""
                Accessible.name: qsTr("ロケーション：")
                onLengthChanged: adminInfoArea.clip(textField2)
            }
        }
        Item {
            width: fields.width
            height: 30
            TextField {
                id: textField3
                height: 20
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: ""
                Accessible.name: qsTr("電話番号：")
                onLengthChanged: adminInfoArea.clip(textField3)
            }
        }
    }
}
