import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

Item {
    property alias versionText: label1.text

    TitleFrame {
        id: title
        label_menu_title: qsTr("バージョン情報")

        SectionFrame {
            id: versionInfo
            section_title: qsTr("バージョン情報")
            anchors.top: title.top
            anchors.bottom: title.bottom

            Rectangle {
                id: rectangle3
                anchors.left: versionInfo.left
                anchors.right: versionInfo.right
                anchors.top: versionInfo.top
                anchors.bottom: versionInfo.bottom
                anchors.bottomMargin: 10

                Label {
                    id: label1
                    anchors.centerIn: parent
                    horizontalAlignment: Text.AlignHCenter
                    font.bold: true
                    font.pointSize: 16
                    text: qsTr("Steadyline® Ruri for Mac Ver 1.0.0 (Release Date:2017-02-10) \nPart of the VYX UPS power protection suite.")
                }
            }
        }
    }
}
