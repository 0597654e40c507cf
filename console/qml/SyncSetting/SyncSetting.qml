import QtQuick 2.4
import "../CommonComponent/CustomControls"

SyncSettingForm {
    id: root

    priorityModel: proprity

    ListModel {
        id: proprity
        ListElement {
            text: qsTr("UPS内部の設定を優先する")
        }
        ListElement {
            text: qsTr("VYXの設定を優先する")
        }
    }

    ReadOnly {
        id: read
    }

    function refreshParam() {
        dropdownRebootSetting.currentIndex = parseInt(ITEM_SETTING_SYNC_PRIORITY_GET)
    }

    Connections {
        target: buttonSettingsOk
        function onClicked() {
            dataUpdate.updateData("ITEM_SETTING_SYNC_PRIORITY_SET",
                                  dropdownRebootSetting.comboBox.currentIndex)
            qmlTranse.sendEvent("ACT_SYNCHRONIZATION_SETTING_APPLY",
                                "SCREEN_ID_SYNCHRONIZATION_SETTING", "")
            qmlTranse.sendEvent("ACT_SYNCHRONIZATION_SETTING_DSP",
                                "SCREEN_ID_SYNCHRONIZATION_SETTING", "")
            refreshParam()
        }
    }

    Connections {
        target: buttonSettingsCancel
        function onClicked() {
            qmlTranse.sendEvent("ACT_SYNCHRONIZATION_SETTING_CANCEL",
                                "SCREEN_ID_SYNCHRONIZATION_SETTING", "")
            refreshParam()
        }
    }

    Component.onCompleted: {
        refreshParam()
        read.readOnlyCheck(readOnlyList)
    }
}
