import QtQuick 2.4
import "../CommonComponent/CustomControls"

QZM_AdminInfoForm {
    id: adminInfoPage

    ReadOnly {
        id: read
    }

    function refreshParam() {
        adminNameText = ITEM_GET_ADMIN_ADMINISTRATOR
        locationText = ITEM_GET_ADMIN_LOCATION
        telText = ITEM_GET_ADMIN_TEL_NUMBER
    }

    Connections {
        target: buttonSettingsOk
        function onClicked() {
            dataUpdate.updateData("ITEM_SET_ADMIN_ADMINISTRATOR", adminNameText)
            dataUpdate.updateData("ITEM_SET_ADMIN_LOCATION", locationText)
            dataUpdate.updateData("ITEM_SET_ADMIN_TEL_NUMBER", telText)
            qmlTranse.sendEvent("ACT_ADMINISTRATOR_INFO_APPLY", "SCREEN_ID_ADMINISTRATOR_INFO", "")
            qmlTranse.sendEvent("ACT_ADMINISTRATOR_INFO_DSP", "SCREEN_ID_ADMINISTRATOR_INFO", "")
            refreshParam()
        }
    }

    Connections {
        target: buttonSettingsCancel
        function onClicked() {
            qmlTranse.sendEvent("ACT_ADMINISTRATOR_INFO_CANCEL", "SCREEN_ID_ADMINISTRATOR_INFO", "")
            refreshParam()
        }
    }

    Component.onCompleted: {
        refreshParam()
        read.readOnlyCheck(readOnlyList)
    }
}
