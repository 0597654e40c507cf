import QtQuick 2.4

// Stands in for the console's qmlTranse object.
QtObject {
    property var recorder

    function sendEvent(actionID, screenID, data) {
        recorder.record(["sendEvent", actionID, screenID, data])
        return true
    }
    function transitionScreen(screenID) {
        recorder.record(["transitionScreen", screenID])
        return true
    }
    function replaceListEvent(screenID, id, row) {
        recorder.record(["replaceListEvent", screenID, id, row])
        return true
    }
}
