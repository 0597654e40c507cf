import QtQuick 2.4
import "../CommonComponent/CustomControls"

QZM_SystemInfoForm {
    id: systemInfoPage

    // The system-information items, emptied while no UPS can be chosen.
    readonly property var systemInfoItems: ["ITEM_SYS_PC_NAME", "ITEM_SYS_OS", "ITEM_SYS_UPS_MODEL",
        "ITEM_SYS_UPSSERIAL_NUMBER", "ITEM_SYS_BATTERY_REPLACEMENT_LAST_DATE",
        "ITEM_SYS_EXPANSION_BATTERY", "ITEM_SYS_UAS0", "ITEM_SYS_UOS", "ITEM_SYS_DIC",
        "ITEM_SYS_RRTC", "ITEM_SYS_TOT", "ITEM_SYS_TBN", "ITEM_SYS_UAS"]

    ReadOnly {
        id: read
    }

    function upsUpdate() {
        var row = topPageInfoUpsListModel.getSelectRow()
        upsSelect.execDisp()
        if (row === -1)
            saveButton.enabled = false
        else
            saveButton.enabled = typeof ITEM_USER_ACCESS_AUTH === "undefined" || ITEM_USER_ACCESS_AUTH !== 1
    }

    Connections {
        target: upsSelect
        function onSelectUPSClicked(clicked_id, clicked_port, clicked_usp_name, clicked_row) {
            select_port = clicked_port
            select_ups = clicked_usp_name
            select_ups_id = clicked_id
            qmlTranse.sendEvent("ACT_SYSTEM_INFO_UPS_SELECT", "SCREEN_ID_SYSTEM_INFO", clicked_id)
        }
        function onSelectUPSNone() {
            for (var i = 0; i < systemInfoItems.length; ++i)
                dataUpdate.updateData(systemInfoItems[i], "")
        }
    }

    Connections {
        target: saveButton
        function onClicked() {
            qmlTranse.sendEvent("ACT_SYSTEM_INFO_SAVE", "SCREEN_ID_SYSTEM_INFO", select_ups_id)
        }
    }

    Component.onCompleted: {
        read.readOnlyCheck(readOnlyList)
        qmlTranse.sendEvent("ACT_SYSTEM_INFO_UPS_SELECT", "SCREEN_ID_SYSTEM_INFO", select_port)
        upsUpdate()
    }
}
