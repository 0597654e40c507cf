import QtQuick 2.4
import QtQuick.Layouts 1.2
import QtQuick.Controls 1.3

// The manual agent search bar: an address field and the search button. The
// field takes only the characters of IPv4 and IPv6 address texts; the agent
// still parses what it receives as an address.
Item {
    id: topContent

    property alias button1: button1
    property alias textField1: textField1

    signal button1Clicked(string clicked_data)

    width: 640
    height: 30
    Layout.alignment: Qt.AlignHCenter | Qt.AlignVCenter

    RowLayout {
        id: rowLayout1
        anchors.fill: parent
        spacing: 0

        Row {
            id: row1
            width: 640
            height: 20
            layoutDirection: Qt.RightToLeft
            Layout.fillWidth: true
            Layout.fillHeight: true

            Button {
                id: button1
                text: qsTr("設定")
                anchors.verticalCenter: parent.verticalCenter
                onClicked: topContent.button1Clicked(textField1.text)
                Keys.onReturnPressed: {
                    if (enabled)
                        topContent.button1Clicked(textField1.text)
                }
            }

            TextField {
                id: textField1
                placeholderText: qsTr("IP Address")
                // Read by what was typed, or while empty by its label.
                Accessible.name: label1.text
                maximumLength: 39
                validator: RegExpValidator {
                    regExp: /[a-fA-F0-9:\.]*/
                }
                anchors.verticalCenter: parent.verticalCenter
            }

            Image {
                id: image2
                source: "qrc:/images/resource/searchIcon.png"
                width: 20
                height: 20
                sourceSize.width: 20
                sourceSize.height: 20
                fillMode: Image.PreserveAspectCrop
                anchors.verticalCenter: parent.verticalCenter
            }

            Label {
                id: label1
                text: qsTr("手動エージェント検索：")
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
