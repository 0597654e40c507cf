import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

Item {
    id: adminInfoForm

    property alias adminNameText: adminInfoArea.adminNameText
    property alias locationText: adminInfoArea.locationText
    property alias telText: adminInfoArea.telText
    property alias adminArea: adminInfoArea
    property alias buttonSettingsOk: button1
    property alias buttonSettingsCancel: button2
    property var readOnlyList: [adminInfo, button1, button2]

    TitleFrame {
        id: title
        label_menu_title: qsTr("管理者情報")

        SectionFrame {
            id: adminInfo
            section_title: qsTr("管理者情報")
            anchors.top: title.top

            QZM_AdminInfoArea {
                id: adminInfoArea
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: adminInfo.top
            }
        }

        Row {
            anchors.top: adminInfo.bottom
            anchors.right: parent.right
            anchors.margins: 5
            spacing: 5

            Button {
                id: button1
                text: qsTr("設定")
            }
            Button {
                id: button2
                text: qsTr("キャンセル")
            }
        }
    }
}
