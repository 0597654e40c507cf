import QtQuick 2.4
import "../shell"
import "../controls"

// The native side of the maintenance screens as the pages see it: a
// recording qmlTranse whose answers the test scripts, a dataUpdate that
// records writes and clips with the console's own bridge, and a UPS list.
QtObject {
    id: fixture

    property Recorder recorder: Recorder {}
    property FakeUpsListModel upsModel: FakeUpsListModel {}
    // action name -> function(screen, data) returning the action's answer;
    // actions without an entry answer true.
    property var actions: ({})

    property QtObject transe: QtObject {
        function sendEvent(actionID, screenID, data) {
            fixture.recorder.record(["sendEvent", actionID, screenID, data])
            var action = fixture.actions[actionID]
            return action ? action(screenID, data) : true
        }
        function transitionScreen(screenID) {
            fixture.recorder.record(["transitionScreen", screenID])
            return true
        }
    }

    property QtObject dataUpdate: QtObject {
        function updateData(item, value) {
            fixture.recorder.record(["updateData", item, value])
        }
        function getStringByteCount(text, limit) {
            return consoleBridge.getStringByteCount(text, limit)
        }
    }

    function upsRows(count) {
        var rows = []
        for (var i = 0; i < count; ++i)
            rows.push({ id: "ups" + (i + 1), comport: "USB" + i, model: "Model " + i, upsState: 0, batteryState: 0 })
        return rows
    }

    function publish(upsCount, properties) {
        recorder.clear()
        actions = {}
        upsModel.rows = upsRows(upsCount)
        upsModel.selectRow = 0
        upsModel.updateData()
        testContext.setContextProperty("qmlTranse", transe)
        testContext.setContextProperty("dataUpdate", dataUpdate)
        testContext.setContextProperty("topPageInfoUpsListModel", upsModel)
        var defaults = {
            "ITEM_USER_ACCESS_AUTH": 0,
            "ITEM_COMMAND_SEND_RAW": "",
            "ITEM_GET_ADMIN_ADMINISTRATOR": "",
            "ITEM_GET_ADMIN_LOCATION": "",
            "ITEM_GET_ADMIN_TEL_NUMBER": ""
        }
        for (var name in defaults)
            testContext.setContextProperty(name, properties && properties[name] !== undefined
                                                 ? properties[name] : defaults[name])
    }
}
