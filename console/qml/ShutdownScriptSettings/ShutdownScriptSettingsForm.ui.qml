import QtQuick 2.4
import QtQuick.Layouts 1.2
import QtQuick.Controls 1.4
import "../CommonComponent/CustomControls"

// The script settings layout: the scripts with ▲, ▼ and new above, the
// editor with Submit and Cancel below; the screen adds the behaviour.
Item {
    id: item1
    width: 780
    height: 640

    property alias scriptList: shutdownScriptSettingsList.tableView_script_setup_area
    property alias scriptListArea: shutdownScriptSettingsList
    property alias sectionFrameUpButton: scriptSettingInfo.sectionFrameUpButton
    property alias sectionFrameDownButton: scriptSettingInfo.sectionFrameDownButton
    property alias buttonNew: scriptSettingInfo.sectionFrameNewButton
    property alias buttonApply: buttonOkCancelComponent.buttonOk
    property alias buttonCancel: buttonOkCancelComponent.buttonCancel
    property alias scriptSettingForm: scriptSettingForm
    property alias shutdownScriptSettingsArea: shutdownScriptSettingsArea

    property alias comboBoxCommandType: shutdownScriptSettingsArea.comboBox_command_value
    property alias comboBox_command_value: shutdownScriptSettingsArea.comboBox_command_value
    property alias comboBoxOSType: shutdownScriptSettingsArea.comboBox_os_value
    property alias comboBox_os_value: shutdownScriptSettingsArea.comboBox_os_value
    property alias comboBoxCharCodeType: shutdownScriptSettingsArea.comboBox_textCodec_value
    property var comboBox_textCodec_value: shutdownScriptSettingsArea.comboBox_textCodec_value
    property alias comboBoxShutdownType: shutdownScriptSettingsArea.comboBox_use_shutdown_value
    property alias comboBox_use_shutdown_value: shutdownScriptSettingsArea.comboBox_use_shutdown_value
    property alias comboBoxScriptFilePath: shutdownScriptSettingsArea.comboBoxScriptFilePath
    property alias textField_value_script_name: shutdownScriptSettingsArea.textField_value_script_name
    property alias textField_value_ip_name: shutdownScriptSettingsArea.textField_value_ip_name
    property alias textField_value_user_id_name: shutdownScriptSettingsArea.textField_value_user_id_name
    property alias textField_value_adm_id_name: shutdownScriptSettingsArea.textField_value_adm_id_name
    property alias textField_value_user_pass_name: shutdownScriptSettingsArea.textField_value_user_pass_name
    property alias textField_value_adm_pass_name: shutdownScriptSettingsArea.textField_value_adm_pass_name
    property var customSpinBox_connect_retry: shutdownScriptSettingsArea.customSpinBox_connect_retry
    property var customSpinBox_connect_timeout: shutdownScriptSettingsArea.customSpinBox_connect_timeout
    property var customSpinBox_command_exec_time: shutdownScriptSettingsArea.customSpinBox_command_exec_time
    property alias button_script_sim: shutdownScriptSettingsArea.button_script_sim

    property var readOnlyList: [scriptSettingInfo.sectionFrameDownButton,
        scriptSettingInfo.sectionFrameUpButton, scriptSettingInfo.sectionFrameNewButton,
        buttonOkCancelComponent.buttonOk,
        shutdownScriptSettingsArea.textField_value_script_name,
        shutdownScriptSettingsArea.comboBox_command_value,
        shutdownScriptSettingsArea.textField_value_ip_name,
        shutdownScriptSettingsArea.comboBox_os_value,
        shutdownScriptSettingsArea.comboBox_textCodec_value,
        shutdownScriptSettingsArea.customSpinBox_connect_retry,
        shutdownScriptSettingsArea.customSpinBox_connect_timeout,
        shutdownScriptSettingsArea.textField_value_user_id_name,
        shutdownScriptSettingsArea.textField_value_adm_id_name,
        shutdownScriptSettingsArea.textField_value_user_pass_name,
        shutdownScriptSettingsArea.textField_value_adm_pass_name,
        shutdownScriptSettingsArea.comboBoxScriptFilePath,
        shutdownScriptSettingsArea.comboBox_use_shutdown_value,
        shutdownScriptSettingsArea.customSpinBox_command_exec_time,
        shutdownScriptSettingsArea.button_script_sim]

    // How much taller the editor is for its Test result's lines than it
    // would be with two of them.
    readonly property int editorGrowth: shutdownScriptSettingsArea.height
        - Math.max(shutdownScriptSettingsArea.itemHeight * 9,
                   shutdownScriptSettingsArea.implicitHeight - shutdownScriptSettingsArea.resultGrowth)

    TitleFrame {
        id: title
        label_menu_title: qsTr("スクリプト設定")
        height: childrenRect.height - label_menu_height

        SectionFrame {
            id: scriptSettingInfo
            objectName: "scriptSettingInfo"
            section_title: qsTr("スクリプト設定情報")
            anchors.top: parent.top
            sectionFrameUpButton.visible: true
            sectionFrameUpButton.enabled: false
            sectionFrameDownButton.visible: true
            sectionFrameDownButton.enabled: false
            sectionFrameNewButton.visible: true

            ShutdownScriptSettingsList {
                id: shutdownScriptSettingsList
                anchors.top: scriptSettingInfo.rectangle_title_area.bottom
                anchors.topMargin: 5
                tableView_script_setup_area.width: scriptSettingInfo.rectangle_title_area.width
                // The Test's result grows into the list's room, so that the
                // editor's buttons stay in the window.
                tableView_script_setup_area.height: 222 - editorGrowth
            }
        }

        SectionFrame {
            id: scriptSettingForm
            objectName: "scriptSettingForm"
            section_title: qsTr("スクリプト設定")
            anchors.top: scriptSettingInfo.bottom
            visible: false

            ShutdownScriptSettingsArea {
                id: shutdownScriptSettingsArea
                objectName: "shutdownScriptSettingsArea"
                anchors.top: scriptSettingForm.rectangle_title_area.bottom
                anchors.topMargin: 5
                width: 750
                itemHeight: 30
                // The list keeps four of its rows in view.
                resultRoom: 110
                height: Math.max(itemHeight * 9, implicitHeight)
                visible: false
            }
        }

        ButtonOKCancelComponent {
            id: buttonOkCancelComponent
            objectName: "buttonOkCancelComponent"
            height: 30
            anchors.top: scriptSettingForm.bottom
            anchors.topMargin: 5
            anchors.right: parent.right
            anchors.rightMargin: 5
            visible: false
        }
    }

    states: [
        State {
            name: "SelectList"
            PropertyChanges {
                target: scriptSettingInfo.sectionFrameUpButton
                enabled: typeof ITEM_USER_ACCESS_AUTH === "undefined" || ITEM_USER_ACCESS_AUTH !== 1
            }
            PropertyChanges {
                target: scriptSettingInfo.sectionFrameDownButton
                enabled: typeof ITEM_USER_ACCESS_AUTH === "undefined" || ITEM_USER_ACCESS_AUTH !== 1
            }
        },
        State {
            name: "AddComponent"
            PropertyChanges { target: scriptSettingForm; visible: true }
            PropertyChanges { target: shutdownScriptSettingsArea; visible: true }
            PropertyChanges { target: buttonOkCancelComponent; visible: true }
            PropertyChanges { target: scriptSettingInfo; enabled: false }
        }
    ]
}
