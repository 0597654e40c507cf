import QtQuick 2.4
import "../controls"

// The native side of the UPS screens as the documents meet it: qmlTranse and
// dataUpdate record their calls; an action's answer and what it republishes
// are set per test; the UPS list models are the controls' stand-in.
QtObject {
    id: fixture

    property var calls: []
    // Action name -> value sendEvent returns (true when missing).
    property var answers: ({})
    // Action name -> function run before sendEvent returns (the action's
    // effect on the published items).
    property var effects: ({})

    property QtObject transe: QtObject {
        function sendEvent(action, screen, data) {
            fixture.calls.push(["sendEvent", action, screen, data])
            if (fixture.effects[action])
                fixture.effects[action]()
            return fixture.answers[action] === undefined ? true : fixture.answers[action]
        }
        function transitionScreen(screen) {
            fixture.calls.push(["transitionScreen", screen])
            return true
        }
    }
    property QtObject dataUpdate: QtObject {
        function updateData(item, value) {
            fixture.calls.push(["updateData", item, value])
        }
    }
    property FakeUpsListModel upsList: FakeUpsListModel {}
    property QtObject voltages: ChoiceModel { role: "voltage" }
    property QtObject sensitivities: ChoiceModel { role: "sensitivity" }

    function only(kind) {
        var found = []
        for (var i = 0; i < calls.length; ++i) {
            if (calls[i][0] === kind)
                found.push(calls[i].slice(1))
        }
        return found
    }
    function sent() {
        var actions = []
        var events = only("sendEvent")
        for (var i = 0; i < events.length; ++i)
            actions.push(events[i][0])
        return actions
    }
    function stored(item) {
        var found = undefined
        var updates = only("updateData")
        for (var i = 0; i < updates.length; ++i) {
            if (updates[i][0] === item)
                found = updates[i][1]
        }
        return found
    }

    function publish(items) {
        calls = []
        testContext.setContextProperty("qmlTranse", transe)
        testContext.setContextProperty("dataUpdate", dataUpdate)
        testContext.setContextProperty("topPageInfoUpsListModel", upsList)
        testContext.setContextProperty("manualOperateUpsListModel", upsList)
        testContext.setContextProperty("upsSettingUpsListModel", upsList)
        testContext.setContextProperty("upsSettingVoltageDataModel", voltages)
        testContext.setContextProperty("upsSettingSensitivityDataModel", sensitivities)
        set(items)
    }
    function set(items) {
        for (var name in items)
            testContext.setContextProperty(name, items[name])
    }
}
