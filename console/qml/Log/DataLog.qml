import QtQuick 2.4
import "../CommonComponent/CustomControls"

// The data log screen: the measurements of a period paged 24 records at a
// time, the chosen UPS's maximum, minimum and average over it, the log saved,
// output as PDF or deleted, and the data log options.
DataLogForm {
    id: root

    property var locale: Qt.locale()
    property var errorCode: 0
    property string sendStr: ""
    property int allRecordCount: 0
    property int startRecordCount: 0
    property int pageOffset: 24
    property int logHandle: 0
    property bool haveLogHandle: false

    ReadOnly {
        id: read
    }

    GeneralPurposeDialog {
        id: dialog
    }

    function translate() {
        endSearch()
    }

    function upsUpdate() {
        var row = topPageInfoUpsListModel.getSelectRow()
        upsSelect.execDisp()
        grah1Button.enabled = row !== -1
    }

    function endSearch() {
        if (!haveLogHandle)
            return
        dataUpdate.updateData("ITEM_DATALOG_SEARCH_HANDLE_END", logHandle)
        qmlTranse.sendEvent("ACT_DATA_LOG_END", "SCREEN_ID_DATA_LOG", "")
        haveLogHandle = false
    }

    function checkPageButton() {
        if (allRecordCount <= pageOffset)
            state = "logShowOnly"
        else if (startRecordCount > 0)
            state = pageOffset >= allRecordCount - startRecordCount ? "logShowLast" : "logShowMiddle"
        else
            state = "logShow"
        tableViewData.selection.clear()
        tableViewData.focus = false
    }

    function twoDigits(n) {
        return n < 10 ? "0" + n : "" + n
    }

    function makeDateString(date, before) {
        var t = date.getTime()
        date.setTime(t - (t % 1000) - before * 86400000)
        return "%1-%2-%3".arg(date.getFullYear()).arg(twoDigits(date.getMonth() + 1)).arg(twoDigits(date.getDate()))
    }

    function makeTimeString(date, before) {
        var t = date.getTime()
        date.setTime(t - (t % 1000) - before * 3600000)
        return date.toLocaleDateString(locale, "yyyy-MM-dd ") + date.toLocaleTimeString(locale, "hh:mm:ss.zzz")
    }

    // The start of the local day that holds the moment `before` hours ago;
    // days are stepped by calendar date, not by 24 hours.
    function makeTimeStringStart(date, before) {
        var d = new Date(date.getTime())
        d.setDate(d.getDate() - Math.floor(before / 24))
        d.setHours(d.getHours() - before % 24)
        return d.toLocaleDateString(locale, "yyyy-MM-dd ") + "00:00:00.000"
    }

    function makeTimeStringEnd(date, before) {
        var d = new Date(date.getTime())
        d.setDate(d.getDate() - Math.floor(before / 24))
        d.setHours(d.getHours() - before % 24)
        d.setDate(d.getDate() + 1)
        return d.toLocaleDateString(locale, "yyyy-MM-dd ") + "00:00:00.000"
    }

    function initOptionComboBox() {
        logOption.comboBoxMaxRecordTime.showNumber(maxRecordTime)
        logOption.comboBoxRecordIntervalCom.showNumber(intervalCommercialOperation)
        logOption.comboBoxRecordIntervalBackup.showNumber(intervalBackupOperation)
    }

    function showList(list) {
        defaultButtonVisible = !list
        logOptionVisible = !list
        sectionUpsSelectVisible = list
        logPeriodDateTimeVisible = list
        dataLogListTableVisible = list
        buttonsVisible = list
    }

    function applyPeriod() {
        if (radioButtonDate.checked) {
            var to = Date.fromLocaleString(locale, textFieldTo.text, "yyyy-MM-dd")
            var from = Date.fromLocaleString(locale, textFieldFrom.text, "yyyy-MM-dd")
            if (textFieldFrom.text === "" || textFieldTo.text === "" || isNaN(to) || isNaN(from)) {
                errorCode = 2
            } else if (to - from < 0) {
                errorCode = 1
            } else {
                errorCode = 0
                var d = new Date(to.getTime())
                d.setDate(d.getDate() + 1)
                sendStr = textFieldFrom.text + " 00:00:00.000," + d.toLocaleDateString(locale, "yyyy-MM-dd") + " 00:00:00.000"
            }
        } else {
            errorCode = 0
            var now = new Date()
            sendStr = makeTimeStringStart(now, (comboBoxWeek.currentIndex + 1) * 7 * 24) + "," + makeTimeStringEnd(now, 0)
        }
        if (errorCode !== 0) {
            qmlTranse.sendEvent("ACT_DATA_LOG_PERIOD_DATE_APPLY_ERROR", "SCREEN_ID_DATA_LOG", "" + errorCode)
            return
        }
        sendStr += "," + select_id
        console.log("period", sendStr)
        endSearch()
        qmlTranse.sendEvent("ACT_DATA_LOG_PERIOD_DATE_APPLY", "SCREEN_ID_DATA_LOG", sendStr)
        // Only a handle this search produced is kept; a failed search has none.
        var handle = dataLogStatisticsModel.searchHandle()
        haveLogHandle = handle > 0
        logHandle = handle
        allRecordCount = haveLogHandle ? dataLogStatisticsModel.searchTotal() : 0
        startRecordCount = 0
        dataLogStatisticsModel.deleteData()
        dataLogModel.deleteData()
        if (allRecordCount !== 0) {
            if (select_id !== "")
                dataLogStatisticsModel.updateData()
            dataLogModel.updateData()
        }
        checkPageButton()
    }

    function showPage(start) {
        startRecordCount = start
        checkPageButton()
        qmlTranse.sendEvent("ACT_DATA_LOG_PAGE", "SCREEN_ID_DATA_LOG", pageOffset + "," + startRecordCount)
        dataLogModel.updateData()
    }

    // The input voltage chart of the chosen UPS over the last hour; its
    // window is published with the log charts.
    function openChart() {
        if (select_id === "" || typeof dataLogGraph === "undefined")
            return
        dataLogGraph.windowModality = Qt.ApplicationModal
        qmlTranse.sendEvent("ACT_DATA_LOG_GRAPH1_DSP", "SCREEN_ID_DATA_LOG", makeTimeString(new Date(), 1) + "," + select_id)
        // Shown only once it has drawn this UPS's data.
        if (dataLogGraph.showGraph(0, select_id))
            dataLogGraph.show()
    }

    Connections {
        target: upsSelect
        function onSelectUPSClicked(clicked_id, clicked_port, clicked_usp_name, clicked_row) {
            select_id = clicked_id
            select_port = clicked_port
            select_ups = clicked_usp_name
            select_row = clicked_row
            root.state = "init"
            errorCode = 0
            // The rows shown belong to the UPS chosen before.
            dataLogStatisticsModel.deleteData()
            dataLogModel.deleteData()
            read.readOnlyCheck(readOnlyList)
            endSearch()
        }
        function onSelectUPSNone() {
            select_id = ""
            select_port = ""
            select_ups = ""
            select_row = 0
            dataLogStatisticsModel.deleteData()
            dataLogModel.deleteData()
            endSearch()
            qmlTranse.sendEvent("ACT_DATA_LOG_INIT", "SCREEN_ID_DATA_LOG", "")
        }
        function onUpdateSelect(clicked_id, clicked_port, clicked_usp_name, clicked_row) {
            select_id = clicked_id
            select_port = clicked_port
            select_ups = clicked_usp_name
            select_row = clicked_row
        }
    }

    Connections {
        target: periodDateApplyButton
        function onClicked() { root.applyPeriod() }
    }
    Connections {
        target: firstPageButton
        function onClicked() { root.showPage(0) }
    }
    Connections {
        target: previosPageButton
        function onClicked() { root.showPage(startRecordCount < pageOffset ? 0 : startRecordCount - pageOffset) }
    }
    Connections {
        target: nextPageButton
        function onClicked() { root.showPage(startRecordCount + pageOffset) }
    }
    Connections {
        target: lastPageButton
        function onClicked() {
            var start = startRecordCount
            while (start < allRecordCount) {
                start += pageOffset
                console.log("while:", start, allRecordCount)
            }
            console.log("last:", start - pageOffset)
            root.showPage(start - pageOffset)
        }
    }

    Connections {
        target: dataLogButtonGroup
        function onGraph1Clicked() { root.openChart() }
        function onSaveClicked() {
            qmlTranse.sendEvent("ACT_DATA_LOG_SAVE", "SCREEN_ID_DATA_LOG", select_id)
        }
        function onPdfClicked() {
            qmlTranse.sendEvent("ACT_DATA_LOG_PDF", "SCREEN_ID_DATA_LOG", select_id)
        }
        function onDeleteClicked() {
            dialog.isCancel = true
            dialog.text = qsTr("すべてのデータログを削除します。よろしいですか？")
            dialog.open()
            dialog.isCancel = false
        }
        function onOptionClicked() {
            showList(false)
            qmlTranse.sendEvent("ACT_DATA_LOG_OPTION_DSP", "SCREEN_ID_DATA_LOG", "")
            console.log("options", ITEM_DATALOG_MAX_RECORD_TIME_GET,
                        ITEM_DATALOG_RECORD_INTERVAL_COMMERCIAL_OPERATION_GET,
                        ITEM_DATALOG_RECORD_INTERVAL_BACKUP_OPERATION_GET)
            maxRecordTime = ITEM_DATALOG_MAX_RECORD_TIME_GET
            intervalBackupOperation = ITEM_DATALOG_RECORD_INTERVAL_BACKUP_OPERATION_GET
            intervalCommercialOperation = ITEM_DATALOG_RECORD_INTERVAL_COMMERCIAL_OPERATION_GET
            initOptionComboBox()
        }
    }

    Connections {
        target: dialog
        function onAccepted() {
            qmlTranse.sendEvent("ACT_DATA_LOG_DELETE", "SCREEN_ID_DATA_LOG", select_id)
            dataLogStatisticsModel.deleteData()
            dataLogModel.deleteData()
            tableViewStatistics.selection.clear()
            tableViewData.selection.clear()
            root.state = "init"
        }
    }

    Connections {
        target: defaultButton
        function onClicked() {
            qmlTranse.sendEvent("ACT_DATA_LOG_OPTION_DEFAULT", "SCREEN_ID_DATA_LOG", "")
            maxRecordTime = ITEM_DATALOG_MAX_RECORD_TIME_DEFAULT
            intervalBackupOperation = ITEM_DATALOG_RECORD_INTERVAL_BACKUP_OPERATION_DEFAULT
            intervalCommercialOperation = ITEM_DATALOG_RECORD_INTERVAL_COMMERCIAL_OPERATION_DEFAULT
            initOptionComboBox()
        }
    }

    Connections {
        target: logOption
        function onOkClicked() {
            showList(true)
            dataUpdate.updateData("ITEM_DATALOG_MAX_RECORD_TIME_SET", parseInt(logOption.comboBoxMaxRecordTime.currentText))
            dataUpdate.updateData("ITEM_DATALOG_RECORD_INTERVAL_COMMERCIAL_OPERATION_SET",
                                  parseInt(logOption.comboBoxRecordIntervalCom.currentText))
            dataUpdate.updateData("ITEM_DATALOG_RECORD_INTERVAL_BACKUP_OPERATION_SET",
                                  parseInt(logOption.comboBoxRecordIntervalBackup.currentText))
            qmlTranse.sendEvent("ACT_DATA_LOG_OPTION_APPLY", "SCREEN_ID_DATA_LOG", "")
        }
        function onCancelClicked() {
            showList(true)
            qmlTranse.sendEvent("ACT_DATA_LOG_OPTION_CANCEL", "SCREEN_ID_DATA_LOG", "")
        }
    }

    Component.onCompleted: {
        state = "init"
        textFieldFrom.text = makeDateString(new Date(), 7)
        textFieldTo.text = makeDateString(new Date(), 0)
        errorCode = 0
        dataLogStatisticsModel.deleteData()
        dataLogModel.deleteData()
        read.readOnlyCheck(readOnlyList)
        upsUpdate()
        qmlTranse.sendEvent("ACT_DATA_LOG_INIT", "SCREEN_ID_DATA_LOG", "")
    }
}
