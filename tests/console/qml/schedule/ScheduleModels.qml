import QtQuick 2.4

// The schedule screens' context models as the documents meet them: the list,
// the exception dates (at most 30, only "yyyy-MM-dd", none twice) and the
// month's calendar entries.
QtObject {
    id: models

    property ListModel schedules: ListModel {
        property int updates: 0
        function size() { return count }
        function rowCount() { return count }
        function updateData() { updates += 1 }
    }

    property ListModel exceptions: ListModel {
        function inputStringData(text) {
            clear()
            var dates = ("" + text).split(",")
            for (var i = 0; i < dates.length; ++i)
                addData(dates[i])
        }
        function outputStringData() {
            var dates = []
            for (var i = 0; i < count; ++i)
                dates.push(get(i).exceptionDate)
            return dates.join(",")
        }
        function valid(date) { return /^\d{4}-\d{2}-\d{2}$/.test(date) }
        function addData(date) {
            if (valid(date) && !hasEntryDate(date) && count < 30)
                append({ "exceptionDate": date })
        }
        function modefyData(row, date) {
            if (valid(date) && row >= 0 && row < count)
                setProperty(row, "exceptionDate", date)
        }
        function removeData(row) {
            if (row >= 0 && row < count)
                remove(row)
        }
        function hasEntryDate(date) {
            for (var i = 0; i < count; ++i) {
                if (get(i).exceptionDate === date)
                    return true
            }
            return false
        }
        function isFilledEntry() { return count >= 30 }
    }

    property QtObject calendar: QtObject {
        property var dates: []
        property var times: []
        property var operates: []
        property int updates: 0
        function updateData() { updates += 1 }
        function convertDateQList() { return dates }
        function convertTimeQList() { return times }
        function convertOperateQList() { return operates }
    }

    function publish() {
        testContext.setContextProperty("scheduleDataModel", schedules)
        testContext.setContextProperty("scheduleExceptionDataModel", exceptions)
        testContext.setContextProperty("scheduleCalendarDataModel", calendar)
    }

    function addSchedules(n) {
        for (var i = n; i > 0; --i)
            schedules.append({ "id": i, "operate": 0, "repeat": 0, "repeatDay": 0,
                               "stopDay": "2030-01-01", "stopTime": "10:00",
                               "stopDayEveryMonth": "01", "startupEnabled": 0,
                               "startupTime": "00:00" })
    }
}
