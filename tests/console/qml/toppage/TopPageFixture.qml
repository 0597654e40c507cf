import QtQuick 2.4

// Publishes what the top page reads: the native objects as recording
// stand-ins, the UPS list and every item at its value after a reset.
QtObject {
    id: fixture

    property var calls: []
    property var upsList: FakeUpsList {}

    property var transe: QtObject {
        function sendEvent(action, screen, data) {
            fixture.calls.push(["sendEvent", action, screen, data])
            return true
        }
    }
    property var dataUpdate: QtObject {
        function updateData(item, value) {
            fixture.calls.push(["updateData", item, value])
        }
        // The line the native side builds: date, blank, the event's text.
        function fetchCmdClsToDateString(record) {
            return record.STRUCT_EVENTLOG_DATE_TOP + " EVT_MSG_" + record.STRUCT_EVENTLOG_ID_TOP
                    + "(" + record.STRUCT_EVENTLOG_CONTENT_TOP + ")"
        }
    }

    readonly property var resetItems: ({
        "ITEM_DSP_MASTER_AGENT_NAME": "",
        "ITEM_EVENTLOG_LIST_TOP": [],
        "ITEM_BATTERY_DATE": "", "ITEM_BATTERY_EXCHANGE": "",
        "ITEM_NEXT_SHUTDOWN": "", "ITEM_NEXT_STARTUP": "",
        "ITEM_UPS_INPUT_VOLTAGE": 0, "ITEM_UPS_OUTPUT_VOLUTAGE": 0,
        "ITEM_UPS_INPUT_FREQ": 0, "ITEM_UPS_OUTPUT_FREQ": 0,
        "ITEM_UPS_CONNECT_CAPACITY": 0, "ITEM_UPS_BATTERY_CAPACITY": 0,
        "ITEM_UPS_GRAPH_INPUT_VOLTAGE": 0, "ITEM_UPS_GRAPH_INPUT_VOLTAGE_LE": 0,
        "ITEM_UPS_GRAPH_INPUT_VOLTAGE_HE": 0, "ITEM_UPS_GRAPH_OUTPUT_VOLTAGE": 0,
        "ITEM_UPS_GRAPH_OUTPUT_VOLTAGE_L": 0, "ITEM_UPS_GRAPH_OUTPUT_VOLTAGE_H": 0,
        "ITEM_UPS_GRAPH_INPUT_FREQUENCY_L": 0, "ITEM_UPS_GRAPH_INPUT_FREQUENCY_H": 0,
        "ITEM_UPS_GRAPH_OUTPUT_FREQUENCY_L": 0, "ITEM_UPS_GRAPH_OUTPUT_FREQUENCY_H": 0,
        "ITEM_UPS_GRAPH_BATTERY_LEBEL_L": 0
    })

    function publish(items) {
        calls = []
        testContext.setContextProperty("qmlTranse", transe)
        testContext.setContextProperty("dataUpdate", dataUpdate)
        testContext.setContextProperty("topPageInfoUpsListModel", upsList)
        for (var name in resetItems)
            testContext.setContextProperty(name, resetItems[name])
        set(items || {})
    }
    function set(items) {
        for (var name in items)
            testContext.setContextProperty(name, items[name])
    }
    function only(kind) {
        var found = []
        for (var i = 0; i < calls.length; ++i) {
            if (calls[i][0] === kind)
                found.push(calls[i].slice(1))
        }
        return found
    }
    function ups(count) {
        var rows = []
        for (var i = 0; i < count; ++i)
            rows.push({ id: "UPS" + i, comport: "USB" + i, model: "VX-" + i, upsState: 0, batteryState: 5 })
        return rows
    }
}
