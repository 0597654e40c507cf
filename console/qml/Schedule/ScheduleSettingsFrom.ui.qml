import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

Item {
    id: root

    property alias spinBox: spinBoxComponent
    property alias okCancelButton: buttonOkCancelComponent
    property alias defaultButton: button_defaultButton
    property variant readOnlyList: [button_defaultButton, spinBoxComponent, buttonOkCancelComponent]

    TitleFrame {
        id: title
        label_menu_title: qsTr("スケジュール設定")
        height: childrenRect.height - label_menu_height

        Button {
            id: button_defaultButton
            text: qsTr("初期値")
            width: 85
            height: 26
            anchors.top: parent.top
            anchors.topMargin: 5
            anchors.right: parent.right
            anchors.rightMargin: 5
        }

        SectionFrame {
            id: scheduleSetting
            section_title: qsTr("スケジュールシャットダウン開始警告設定")
            anchors.top: button_defaultButton.bottom

            SpinBoxComponent {
                id: spinBoxComponent
                caption: qsTr("スケジュールシャットダウン開始警告")
                captionWidth: 216
                unit: qsTr("秒前")
                value: 600
                minimumValue: 0
                maximumValue: 600
                stepSize: 60
                anchors.top: scheduleSetting.rectangle_title_area.bottom
                anchors.topMargin: 5
                anchors.left: parent.left
                anchors.leftMargin: 5
            }
        }

        ButtonOKCancelComponent {
            id: buttonOkCancelComponent
            height: 30
            anchors.top: scheduleSetting.bottom
            anchors.topMargin: 5
            anchors.right: parent.right
            anchors.rightMargin: 5
        }
    }
}
