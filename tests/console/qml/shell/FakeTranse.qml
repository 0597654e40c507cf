import QtQuick 2.4

// Stands in for the console's qmlTranse object.
QtObject {
    property var recorder
    // Called after each recorded call, to look at the documents at that moment.
    property var hook: null

    function sendEvent(actionID, screenID, data) {
        recorder.record(["sendEvent", actionID, screenID, data])
        if (hook)
            hook()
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
