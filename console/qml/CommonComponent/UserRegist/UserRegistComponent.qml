import QtQuick 2.4
import QtQuick.Controls 1.3

// User name and mail address fields of the user registration dialog.
Rectangle {
    id: rectangle_userRegist

    color: "white"
    height: 50

    Column {
        anchors.fill: parent
        anchors.margins: 5

        Row {
            height: 20
            spacing: 5
            Label {
                width: 80
                text: qsTr("ユーザ名：")
                horizontalAlignment: Text.AlignRight
                anchors.verticalCenter: parent.verticalCenter
            }
            TextField {
                width: 250
                placeholderText: "name"
            }
        }

        Row {
            height: 20
            spacing: 5
            Label {
                width: 80
                text: qsTr("メールアドレス：")
                horizontalAlignment: Text.AlignRight
                anchors.verticalCenter: parent.verticalCenter
            }
            TextField {
                width: 250
                placeholderText: "address"
            }
        }
    }
}
