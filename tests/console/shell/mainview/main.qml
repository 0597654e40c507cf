import QtQuick 2.4
import QtQuick.Window 2.2

// Stands in for the console's main window: records what the native side
// calls and what the context held when the document was loaded.
Window {
    id: root
    visible: false
    objectName: "recordingMain"

    property var calls: []
    property var atLoad: ({})

    function record(what) {
        var list = calls
        list.push(what)
        calls = list
    }
    function showErrorPopup(msgID, args) { record("showErrorPopup:" + msgID + (args.length ? ":" + args.join("|") : "")) }
    function showToast(msgID) { record("showToast:" + msgID) }

    Component.onCompleted: atLoad = {
        "fullDisplayAreaPath": fullDisplayAreaPath,
        "contentsAreaPath": contentsAreaPath,
        "easyMode": easyMode,
        "isLogin": isLogin,
        "loginVisible": ITEM_LOGIN_SCREEN_VISIBLE,
        "transe": typeof qmlTranse.transitionScreen
    }

    RecordingScreen { tag: "screen"; onCalled: root.record(what) }
    RecordingScreen {
        objectName: "OBJECT_NAME_TOP"
        tag: "TOP"
        onCalled: root.record(what)
        function updateEventLog() { root.record("TOP.updateEventLog") }
        function updateUpsList() { root.record("TOP.updateUpsList") }
    }
    RecordingScreen {
        objectName: "OBJECT_NAME_UPS_SETTING"
        tag: "UPS_SETTING"
        onCalled: root.record(what)
        function updateUpsList() { root.record("UPS_SETTING.updateUpsList") }
        function checkSensData() { root.record("UPS_SETTING.checkSensData") }
    }
    Item {
        objectName: "OBJECT_NAME_SHUTDOWN_PARAM"
        function reflectParameter() { root.record("SHUTDOWN.reflectParameter") }
        // Not a type of a document: broadcasts pass it by.
        function translate() { root.record("plain.translate") }
    }
    Item {
        objectName: "OBJECT_NAME_SCHDULE_LIST"
        function showConfirm() { root.record("SCHEDULE.showConfirm") }
        function showConfirmOk() { root.record("SCHEDULE.showConfirmOk") }
    }
}
