import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

Item {
    id: item1
    width: 780
    height: 640

    property alias shutdownParamSettings: shutdownParamSettingsComponent
    property alias shutdownParamDisplay: shutdownParamDisplayComponent
    property alias shutdownParamDeviceSettings: shutdownParamDeviceSettingsComponent
    property alias buttonOKCancel: buttonOKCancelComponent
    property alias shutdownScriptList: shutdownScriptListDialog

    property alias master_wait: shutdownParamSettingsComponent.master_wait_time
    property alias master_delay: shutdownParamSettingsComponent.master_delay_time
    property alias master_execCmd: shutdownParamSettingsComponent.master_execCmd_time
    property alias master_osShutdown: shutdownParamSettingsComponent.master_osShutdown_time
    property bool masterA: shutdownParamSettingsComponent.masterA_visible
    property bool masterB: shutdownParamSettingsComponent.masterB_visible
    property bool masterC: shutdownParamSettingsComponent.masterC_visible
    property bool upsShutdownBar: shutdownParamSettingsComponent.upsShutdownBar_visible

    property alias spinBoxWait: shutdownParamSettingsComponent.spnBoxWait
    property alias masterDelaySpinbox: shutdownParamSettingsComponent.masterDelaySpinbox
    property alias scriptExecutionSpinbox: shutdownParamSettingsComponent.scriptExecutionSpinbox
    property alias masterOsShutdownSpinbox: shutdownParamSettingsComponent.masterOsShutdownSpinbox
    property alias upsAutoStop: shutdownParamSettingsComponent.upsAutoStop
    property alias outletSelect: shutdownParamSettingsComponent.outletSelect
    property alias externalCommand: shutdownParamSettingsComponent.externalCommand

    property alias other_deviceA: shutdownParamDeviceSettingsComponent.other_deviceA_time
    property alias other_deviceB: shutdownParamDeviceSettingsComponent.other_deviceB_time
    property alias other_deviceC: shutdownParamDeviceSettingsComponent.other_deviceC_time
    property alias other_deviceA_req: shutdownParamDeviceSettingsComponent.other_deviceA_reuest_time
    property alias other_deviceB_req: shutdownParamDeviceSettingsComponent.other_deviceB_reuest_time
    property alias other_deviceC_req: shutdownParamDeviceSettingsComponent.other_deviceC_reuest_time
    property alias max_backup: shutdownParamDeviceSettingsComponent.max_backup_minute
    property alias electricalOutletA: shutdownParamDeviceSettingsComponent.electricalOutletA
    property alias electricalOutletB: shutdownParamDeviceSettingsComponent.electricalOutletB
    property alias electricalOutletC: shutdownParamDeviceSettingsComponent.electricalOutletC
    property alias maxBackupTime: shutdownParamDeviceSettingsComponent.maxBackupTime

    property alias buttonDefaultLong: button_defaultLong
    property alias buttonDefaultStandard: button_defaultStandard
    property alias buttonDefaultShort: button_defaultShort

    property var readOnlyList: [upsAutoStop, outletSelect, button_defaultLong,
        button_defaultStandard, button_defaultShort, masterOsShutdownSpinbox,
        masterDelaySpinbox, scriptExecutionSpinbox, spinBoxWait, externalCommand,
        electricalOutletA, electricalOutletB, electricalOutletC, maxBackupTime,
        buttonOKCancelComponent.buttonOk, buttonOKCancelComponent.buttonCancel]

    TitleFrame {
        id: rectangle_title_frame
        label_menu_title: qsTr("シャットダウンパラメータ設定")
        height: childrenRect.height - label_menu_height

        Row {
            id: row_defaultButton
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 5
            spacing: 10
            z: 1

            Label {
                text: qsTr("初期値に戻します。")
                anchors.verticalCenter: parent.verticalCenter
            }
            Button {
                id: button_defaultLong
                objectName: "button_defaultLong"
                text: qsTr("初期値長め")
                anchors.verticalCenter: parent.verticalCenter
            }
            Button {
                id: button_defaultStandard
                objectName: "button_defaultStandard"
                text: qsTr("初期値標準")
                anchors.verticalCenter: parent.verticalCenter
            }
            Button {
                id: button_defaultShort
                objectName: "button_defaultShort"
                text: qsTr("初期値短め")
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        ShutdownParamDisplayComponent {
            id: shutdownParamDisplayComponent
            anchors.top: row_defaultButton.bottom
            master_waittime: master_wait
            master_delaytime: master_delay
            master_execCmdtime: master_execCmd
            master_osShutdowntime: master_osShutdown
            masterA_visible: masterA
            masterB_visible: masterB
            masterC_visible: masterC
            upsShutdownBar_visible: upsShutdownBar
            other_deviceA_time: other_deviceA
            other_deviceB_time: other_deviceB
            other_deviceC_time: other_deviceC
            max_backup_minute: max_backup
        }

        SectionFrame {
            id: sectionParam
            section_title: qsTr("パラメータ")
            anchors.top: shutdownParamDisplayComponent.bottom

            ShutdownParamSettingsComponent {
                id: shutdownParamSettingsComponent
                anchors.top: sectionParam.rectangle_title_area.bottom
                anchors.left: parent.left
                anchors.right: parent.right
            }
        }

        SectionFrame {
            id: sectionOtherDevice
            section_title: qsTr("出力停止までの時間")
            anchors.top: sectionParam.bottom

            ShutdownParamDeviceSettingsComponent {
                id: shutdownParamDeviceSettingsComponent
                anchors.top: sectionOtherDevice.rectangle_title_area.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                height: 64
            }
        }

        ButtonOKCancelComponent {
            id: buttonOKCancelComponent
            objectName: "buttonOKCancelComponent"
            height: 30
            anchors.top: sectionOtherDevice.bottom
            anchors.topMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: 5
        }
    }

    ShutdownScriptListDialog {
        id: shutdownScriptListDialog
    }
}
