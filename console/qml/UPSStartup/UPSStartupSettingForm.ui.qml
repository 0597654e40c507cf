import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

Item {
    id: item1
    width: 800
    height: 660

    property var readOnlyList: [rectangle_title_frame, sectionUpsReboot, sectionUpsOutretTime,
        sectionUpsColdStart, buttonOKCancelComponent]

    property alias yesNoModel: yesNoModel
    property alias delayA: delayA
    property alias delayB: delayB
    property alias delayC: delayC
    property alias buttonOk: buttonOKCancelComponent.buttonOk
    property alias buttonCancel: buttonOKCancelComponent.buttonCancel
    property alias spinboxBootDelayTime: spinboxComponentBootDelayTime
    property alias spinboxBootBattery: spinboxComponentBootBattery
    property alias spinboxOutretATime: spinboxComponentOutretATime
    property alias spinboxOutretBTime: spinboxComponentOutretBTime
    property alias spinboxOutretCTime: spinboxComponentOutretCTime
    property alias dropdownComponentUpsReboot: dropdownComponentUpsReboot
    property alias dropdownComponentOutretCommand: dropdownComponentOutretCommand
    property alias dropdownComponentColdStart: dropdownComponentColdStart
    property alias defaultButton: defaultButton
    property alias title_frame: rectangle_title_frame
    property alias upsReboot: sectionUpsReboot
    property alias upsOutretTime: sectionUpsOutretTime
    property alias upsColdStart: sectionUpsColdStart
    property alias oKCancelButton: buttonOKCancelComponent

    ListModel {
        id: yesNoModel
        ListElement { text: qsTr("しない") }
        ListElement { text: qsTr("する") }
    }
    ListModel { id: delayA }
    ListModel { id: delayB }
    ListModel { id: delayC }

    TitleFrame {
        id: rectangle_title_frame
        label_menu_title: qsTr("UPS起動設定")
        height: 620

        Button {
            id: defaultButton
            text: qsTr("初期値")
            anchors.top: parent.top
            anchors.topMargin: 5
            anchors.right: parent.right
            anchors.rightMargin: 5
            z: 1
        }

        SectionFrame {
            id: sectionUpsReboot
            section_title: qsTr("UPS再起動設定")
            anchors.top: defaultButton.bottom
            anchors.topMargin: 5

            Item {
                anchors.top: sectionUpsReboot.rectangle_title_area.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                height: 90
                Column {
                    anchors.centerIn: parent
                    spacing: 10
                    DropdownComponent {
                        id: dropdownComponentUpsReboot
                        anchors.horizontalCenter: parent.horizontalCenter
                        caption: qsTr("UPS自動再起動")
                        model: yesNoModel
                        enabled: ITEM_UPS_STARTUP_SETTING_REBOOT_GRAY != 0
                    }
                    SpinBoxComponent {
                        id: spinboxComponentBootDelayTime
                        anchors.horizontalCenter: parent.horizontalCenter
                        caption: qsTr("UPS起動遅延時間")
                        unit: qsTr("秒")
                        minimumValue: 0
                        maximumValue: 999
                        stepSize: 1
                        value: 0
                        enabled: ITEM_UPS_STARTUP_SETTING_DELAY_TIME_GRAY != 0
                    }
                    SpinBoxComponent {
                        id: spinboxComponentBootBattery
                        anchors.horizontalCenter: parent.horizontalCenter
                        caption: qsTr("バッテリ容量")
                        unit: qsTr("%")
                        minimumValue: 0
                        maximumValue: 100
                        stepSize: 10
                        value: 0
                        enabled: ITEM_UPS_STARTUP_SETTING_BATTERY_CAPACITY_GRAY != 0
                    }
                }
            }
        }

        SectionFrame {
            id: sectionUpsOutretTime
            section_title: qsTr("UPS起動時の出力開始遅延時間")
            anchors.top: sectionUpsReboot.bottom

            Item {
                anchors.top: sectionUpsOutretTime.rectangle_title_area.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                height: 120
                Column {
                    anchors.centerIn: parent
                    spacing: 10
                    DropdownComponent {
                        id: dropdownComponentOutretCommand
                        anchors.horizontalCenter: parent.horizontalCenter
                        caption: qsTr("出力開始遅延コマンド送信")
                        model: yesNoModel
                        enabled: ITEM_UPS_STARTUP_SETTING_OUTPUT_A_GRAY == 1
                                 || ITEM_UPS_STARTUP_SETTING_OUTPUT_B_GRAY == 1
                                 || ITEM_UPS_STARTUP_SETTING_OUTPUT_C_GRAY == 1
                    }
                    DropdownComponent {
                        id: spinboxComponentOutretATime
                        anchors.horizontalCenter: parent.horizontalCenter
                        caption: qsTr("出力コンセントA(制御なし)")
                        unit: qsTr("秒")
                        model: delayA
                        enabled: ITEM_UPS_STARTUP_SETTING_OUTPUT_A_GRAY != 0
                                 && dropdownComponentOutretCommand.currentIndex === 1
                    }
                    DropdownComponent {
                        id: spinboxComponentOutretBTime
                        anchors.horizontalCenter: parent.horizontalCenter
                        caption: qsTr("出力コンセントB(制御あり)")
                        unit: qsTr("秒")
                        model: delayB
                        enabled: ITEM_UPS_STARTUP_SETTING_OUTPUT_B_GRAY != 0
                                 && dropdownComponentOutretCommand.currentIndex === 1
                    }
                    DropdownComponent {
                        id: spinboxComponentOutretCTime
                        anchors.horizontalCenter: parent.horizontalCenter
                        caption: qsTr("出力コンセントC(制御あり)")
                        unit: qsTr("秒")
                        model: delayC
                        enabled: ITEM_UPS_STARTUP_SETTING_OUTPUT_C_GRAY != 0
                                 && dropdownComponentOutretCommand.currentIndex === 1
                    }
                }
            }
        }

        SectionFrame {
            id: sectionUpsColdStart
            section_title: qsTr("UPSコールドスタート")
            anchors.top: sectionUpsOutretTime.bottom

            Item {
                anchors.top: sectionUpsColdStart.rectangle_title_area.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                height: 40
                DropdownComponent {
                    id: dropdownComponentColdStart
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: parent.top
                    anchors.topMargin: 10
                    caption: qsTr("UPSコールドスタート機能")
                    model: yesNoModel
                    enabled: ITEM_UPS_STARTUP_COLDSTART_GRAY != 0
                }
            }
        }

        ButtonOKCancelComponent {
            id: buttonOKCancelComponent
            height: 30
            anchors.top: sectionUpsColdStart.bottom
            anchors.topMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: 5
        }
    }
}
