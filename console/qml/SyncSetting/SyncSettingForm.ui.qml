import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

Item {
    id: syncSettingForm

    property alias buttonSettingsOk: buttonOKCancelComponent.buttonOk
    property alias buttonSettingsCancel: buttonOKCancelComponent.buttonCancel
    property alias dropdownRebootSetting: dropdownRebootSettingComponent
    property var readOnlyList: [sectionUpsReboot]
    property var priorityModel

    TitleFrame {
        id: rectangle_title_frame
        label_menu_title: qsTr("同期設定")

        SectionFrame {
            id: sectionUpsReboot
            section_title: qsTr("同期設定")
            anchors.top: rectangle_title_frame.top

            Column {
                anchors.left: parent.left
                anchors.right: parent.right

                Rectangle {
                    id: rectangle12
                    width: parent.width
                    height: 40
                    color: "#00000000"

                    DropdownComponent {
                        id: dropdownRebootSettingComponent
                        anchors.top: parent.top
                        anchors.topMargin: 10
                        caption: qsTr("優先度")
                        unit: ""
                        enabled_children: true
                        comboBox.width: 300
                        model: syncSettingForm.priorityModel
                    }
                }

                ButtonOKCancelComponent {
                    id: buttonOKCancelComponent
                    height: 30
                    anchors.right: parent.right
                    anchors.leftMargin: 5
                }
            }
        }
    }
}
