import QtQuick 2.4

// The schedule screen with a new schedule's editor open and exception dates
// listed. The models are the ones the screen reaches by these names.
Item {
    width: 808
    height: 694

    ListModel {
        id: scheduleDataModel
        function size() { return count }
        function rowCount() { return count }
        function updateData() {}
    }

    ListModel {
        id: scheduleExceptionDataModel
        function inputStringData(text) {}
        function outputStringData() { return "" }
        function addData(date) { append({ "exceptionDate": date }) }
        function modefyData(row, date) {}
        function removeData(row) {}
        function hasEntryDate(date) { return false }
        function isFilledEntry() { return false }
    }

    QtObject {
        id: scheduleCalendarDataModel
        function updateData() {}
        function convertDateQList() { return [] }
        function convertTimeQList() { return [] }
        function convertOperateQList() { return [] }
    }

    Loader {
        anchors.fill: parent
        source: "qrc:/qml/Schedule/ScheduleList.qml"
        onLoaded: {
            item.registerNew()
            item.everyWeekChecked = true
            scheduleExceptionDataModel.addData("2030-07-01")
            scheduleExceptionDataModel.addData("2030-12-31")
        }
    }
}
