import QtQuick 2.4
import "../CommonComponent/CustomControls"

// The event log screen: a period search paged 24 records at a time, the
// whole log saved, output as PDF or deleted, and the agent's record time.
EventLogForm {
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
        topPageInfoUpsListModel.getSelectRow()
    }

    function endSearch() {
        if (!haveLogHandle)
            return
        dataUpdate.updateData("ITEM_EVENTLOG_SEARCH_HANDLE_END", logHandle)
        qmlTranse.sendEvent("ACT_EVENT_LOG_END", "SCREEN_ID_EVENT_LOG", "")
        haveLogHandle = false
    }

    function checkPageButton() {
        console.log("paging", allRecordCount, pageOffset, startRecordCount)
        if (allRecordCount <= pageOffset)
            state = "logShowOnly"
        else if (startRecordCount > 0)
            state = pageOffset >= allRecordCount - startRecordCount ? "logShowLast" : "logShowMiddle"
        else
            state = "logShow"
        tableViewEventLog.selection.clear()
        tableViewEventLog.focus = false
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
        logOption.comboBoxRecordTime.showNumber(term)
    }

    function showList(list) {
        defaultButtonVisible = !list
        logOptionVisible = !list
        logPeriodDateTimeVisible = list
        eventLogListTableVisible = list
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
        console.log("period", sendStr)
        if (errorCode !== 0) {
            qmlTranse.sendEvent("ACT_EVENT_LOG_PERIOD_DATE_APPLY_ERROR", "SCREEN_ID_EVENT_LOG", "" + errorCode)
            return
        }
        endSearch()
        qmlTranse.sendEvent("ACT_EVENT_LOG_PERIOD_DATE_APPLY", "SCREEN_ID_EVENT_LOG", sendStr)
        eventLogmodel.deleteData()
        eventLogmodel.updateData()
        // Only a handle this search produced is kept; a failed search has none.
        var handle = eventLogmodel.searchHandle()
        haveLogHandle = handle > 0
        logHandle = handle
        allRecordCount = haveLogHandle ? eventLogmodel.searchTotal() : 0
        startRecordCount = 0
        checkPageButton()
    }

    function showPage(start) {
        startRecordCount = start
        checkPageButton()
        qmlTranse.sendEvent("ACT_EVENTLOG_PAGE", "SCREEN_ID_EVENT_LOG", pageOffset + "," + startRecordCount)
        eventLogmodel.deleteData()
        eventLogmodel.updateData()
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
            while (start < allRecordCount)
                start += pageOffset
            root.showPage(start - pageOffset)
        }
    }

    // The charts open on one week of all six power-event types, and only
    // once the agent has counted them.
    function showChart(action, chart, draw) {
        chart.windowModality = Qt.ApplicationModal
        var logGetType = logTypes.overLoad | logTypes.commError | logTypes.batteryLow
                | logTypes.batteryDeterioration | logTypes.inputPowerSupplyError | logTypes.tempExceeded
        if (!qmlTranse.sendEvent(action, "SCREEN_ID_EVENT_LOG", "1," + logGetType))
            return
        chart[draw](0, 0)
        chart.show()
    }

    QtObject {
        id: logTypes
        readonly property int overLoad: 1
        readonly property int commError: 2
        readonly property int batteryLow: 4
        readonly property int batteryDeterioration: 8
        readonly property int inputPowerSupplyError: 16
        readonly property int tempExceeded: 32
    }

    Connections {
        target: eventLogButtonGroup
        function onGraph1Clicked() {
            console.log("eventLogButtonGroup.onGraph1Clicked")
            root.showChart("ACT_EVENT_LOG_GRAPH1_DSP", eventLogGraphEvent, "showGraph1")
        }
        function onGraph2Clicked() {
            console.log("eventLogButtonGroup.onGraph2Clicked")
            root.showChart("ACT_EVENT_LOG_GRAPH2_DSP", eventLogGraphWeek, "showGraph2")
        }
        function onSaveClicked() {
            console.log("eventLogButtonGroup.onSaveClicked")
            qmlTranse.sendEvent("ACT_EVENT_LOG_SAVE", "SCREEN_ID_EVENT_LOG", "")
        }
        function onPdfClicked() {
            console.log("eventLogButtonGroup.onPdfClicked")
            qmlTranse.sendEvent("ACT_EVENT_LOG_PDF", "SCREEN_ID_EVENT_LOG", "")
        }
        function onDeleteClicked() {
            dialog.isCancel = true
            dialog.text = qsTr("すべてのイベントログを削除します。よろしいですか？")
            dialog.open()
            dialog.isCancel = false
        }
        function onOptionClicked() {
            console.log("eventLogButtonGroup.onOptionClicked")
            qmlTranse.sendEvent("ACT_EVENT_LOG_OPTION_DSP", "SCREEN_ID_EVENT_LOG", "")
            term = ITEM_EVENTLOG_TERM_GET
            initOptionComboBox()
            showList(false)
        }
    }

    Connections {
        target: dialog
        function onAccepted() {
            console.log("eventLogButtonGroup.onDeleteClicked")
            qmlTranse.sendEvent("ACT_EVENT_LOG_DELETE", "SCREEN_ID_EVENT_LOG", "")
            eventLogmodel.deleteData()
            tableViewEventLog.selection.clear()
            root.state = "init"
        }
    }

    Connections {
        target: defaultButton
        function onClicked() {
            qmlTranse.sendEvent("ACT_EVENT_LOG_OPTION_DEFAULT", "SCREEN_ID_EVENT_LOG", "")
            term = ITEM_EVENTLOG_DEFAULT_TERM
            initOptionComboBox()
        }
    }

    Connections {
        target: logOption
        function onOkClicked() {
            showList(true)
            dataUpdate.updateData("ITEM_EVENTLOG_TERM_SET", parseInt(logOption.comboBoxRecordTime.currentText))
            qmlTranse.sendEvent("ACT_EVENT_LOG_OPTION_APPLY", "SCREEN_ID_EVENT_LOG", "")
        }
        function onCancelClicked() {
            showList(true)
            qmlTranse.sendEvent("ACT_EVENT_LOG_OPTION_CANCEL", "SCREEN_ID_EVENT_LOG", "")
        }
    }

    Component.onCompleted: {
        textFieldFrom.text = makeDateString(new Date(), 7)
        textFieldTo.text = makeDateString(new Date(), 0)
        state = "init"
        errorCode = 0
        eventLogmodel.deleteData()
        read.readOnlyCheck(readOnlyList)
        allRecordCount = 0
        startRecordCount = 0
        qmlTranse.sendEvent("ACT_EVENT_LOG_INIT", "SCREEN_ID_EVENT_LOG", "")
    }
}
