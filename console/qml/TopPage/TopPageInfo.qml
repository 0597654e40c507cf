import QtQuick 2.4

// The top page's behaviour: the three functions the native view calls and
// the record of the picked UPS, which the refresh asks the agent about.
TopPageInfoForm {
    id: topPageInfo
    objectName: "OBJECT_NAME_TOP"

    // The agent's number of UPSes changed: redraw the tiles, then refresh.
    function upsUpdate() {
        upsSelect.execDisp()
        qmlTranse.sendEvent("ACT_TOPPAGEINFO_UPDATE_DSP", "SCREEN_ID_TOP", "")
    }

    // Rebuilt from the records each time, never added to.
    function updateEventLog() {
        var lines = ""
        var records = ITEM_EVENTLOG_LIST_TOP
        for (var i = 0; i < records.length; ++i)
            lines += dataUpdate.fetchCmdClsToDateString(records[i]) + "\n"
        eventLogArea.eventLogText = lines
    }

    function updateUpsList() {
        upsSelect.execDisp()
    }

    Connections {
        target: upsSelect
        function onSelectUPSClicked(clicked_id, clicked_port, clicked_usp_name, clicked_row) {
            dataUpdate.updateData("ITEM_UPS_TOP_SELECT_LOCALDATA", clicked_id)
        }
        function onSelectUPSNone() {
            dataUpdate.updateData("ITEM_UPS_TOP_SELECT_LOCALDATA", "")
        }
    }
}
