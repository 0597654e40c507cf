import QtQuick 2.4
import QtTest 1.1
import "../upsops"

// The shutdown option page: the agent's eighteen options in the boxes, sent
// back in the agent's order on Submit, and the agent's values again on Cancel.
Item {
    id: page
    width: 900
    height: 800

    UpsOpsFixture {
        id: fixture
    }

    TestCase {
        name: "ShutdownOption"
        when: windowShown

        property var screen: null
        readonly property var options: [
            "EMERGENCY_SHUTDOWN", "CANCEL_SHUTDOWN", "COM_ERROR_SHUTDOWN", "HARDWARE_ERROR",
            "OUTPUT_VOLTAGE_ERROR", "DC_BUS_ERROR", "OVERLOAD_ERROR", "OUTPUT_SHORT_ERROR",
            "BATTERY_OVERCHARGE_ERROR", "BATTERY_INSUFFICIENT_CHARGE_ERROR", "TEMP_ERROR",
            "FAN_ERROR", "TRANS_ERROR", "BATTERY_DETERIORATION", "SELF_DIAGNOSIS_BATTERY_ERROR",
            "SELF_DIAGNOSIS_HARDWARE_ERROR", "BYPASS", "CONNECTING_CAPACITY_OVER"]
        readonly property var boxTexts: [
            "Immediately shut down when the battery level becomes low.",
            "When the remaining expected operable time becomes insufficient,\ncancels the Power Failure Delay Time and performs shutdown operation.",
            "Treats a communication error as a power failure and performs shutdown operation.",
            "UPS hardware is abnormal", "Output over voltage", "DC bus voltage abnormal",
            "Over Load timeout", "Output short", "Battery over charge", "Battery undercharge",
            "Over temperature", "FAN Fail", "TX Fail", "Battery Weak",
            "Test result: NG(Battery Weak)", "Test result: NG(Hardware Abnormal)", "Bypass",
            "Over Load"]

        // The agent's values: option i is on when on(i).
        function values(on) {
            var items = {}
            for (var i = 0; i < options.length; ++i)
                items["ITEM_SHUTDOWN_OPTION_" + options[i]] = on(i)
            return items
        }
        function publish(on, auth) {
            fixture.publish(values(on))
            fixture.set({ "ITEM_USER_ACCESS_AUTH": auth === undefined ? 0 : auth })
        }
        function open(on, auth) {
            fixture.answers = {}
            fixture.effects = {}
            publish(on, auth)
            var component = Qt.createComponent("qrc:/qml/ShutdownParam/ShutdownOptionSettings.qml")
            compare(component.status, Component.Ready, component.errorString())
            screen = component.createObject(page)
            verify(screen)
            fixture.calls = []
            return screen
        }
        function cleanup() {
            if (screen)
                screen.destroy()
            screen = null
        }
        function shown() {
            var states = []
            for (var i = 0; i < screen.checkBoxes.length; ++i)
                states.push(screen.checkBoxes[i].checked)
            return states
        }
        function expected(on) {
            var states = []
            for (var i = 0; i < options.length; ++i)
                states.push(!!on(i))
            return states
        }
        // Any non-zero number is on.
        function agent(i) { return i % 3 === 0 ? 0 : i % 3 }

        function test_showsTheAgentsOptionsInOrder() {
            open(agent)
            compare(screen.checkBoxes.length, 18)
            compare(shown(), expected(agent))
            for (var i = 0; i < boxTexts.length; ++i)
                compare(screen.checkBoxes[i].text, boxTexts[i], "box " + i)
        }

        function test_submitWritesEveryOptionInOrder_data() {
            return [
                { tag: "first and last", on: [0, 17] },
                { tag: "none", on: [] },
                { tag: "all but one", on: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17] }
            ]
        }
        function test_submitWritesEveryOptionInOrder(data) {
            open(function () { return 0 })
            for (var i = 0; i < data.on.length; ++i)
                screen.checkBoxes[data.on[i]].checked = true
            var wanted = expected(function (n) { return data.on.indexOf(n) >= 0 })
            // After the apply the boxes show what the agent then holds (here
            // it also has option 6 on).
            var held = expected(function (n) { return n === 5 || data.on.indexOf(n) >= 0 })
            fixture.effects["ACT_OPTION_SETTING_APPLY"] = function () {
                fixture.set(values(function (n) { return held[n] ? 1 : 0 }))
            }
            mouseClick(screen.buttonOkCancel.buttonOk)
            var calls = fixture.calls
            compare(calls.length, 19)
            for (i = 0; i < 18; ++i) {
                compare(calls[i][0], "updateData")
                compare(calls[i][1], "ITEM_SHUTDOWN_OPTION_SET_" + options[i])
                compare(calls[i][2], wanted[i], options[i])
            }
            compare(calls[18], ["sendEvent", "ACT_OPTION_SETTING_APPLY", "SCREEN_ID_OPTION_SETTING", ""])
            compare(shown(), held)
        }

        // A refused apply leaves the agent's options as they were; the boxes
        // show those (the action has read them again), not the refused ticks.
        function test_refusedSubmitShowsTheAgentsOptions() {
            open(agent)
            var held = shown()
            fixture.answers["ACT_OPTION_SETTING_APPLY"] = false
            screen.checkBoxes[0].checked = !held[0]
            screen.checkBoxes[1].checked = !held[1]
            screen.submit()
            compare(fixture.sent(), ["ACT_OPTION_SETTING_APPLY"])
            compare(shown(), held)
        }

        function test_cancelRestoresTheAgentsValues() {
            open(agent)
            for (var i = 0; i < 18; ++i)
                screen.checkBoxes[i].checked = !screen.checkBoxes[i].checked
            mouseClick(screen.buttonOkCancel.buttonCancel)
            compare(fixture.only("sendEvent"), [["ACT_OPTION_SETTING_CANCEL", "SCREEN_ID_OPTION_SETTING", ""]])
            compare(fixture.only("updateData"), [])
            compare(shown(), expected(agent))
        }

        function test_readOnlyDisablesEverything_data() {
            return [{ tag: "read-only", auth: 1, enabled: false },
                    { tag: "administrator", auth: 0, enabled: true },
                    { tag: "custom", auth: 2, enabled: true }]
        }
        function test_readOnlyDisablesEverything(data) {
            open(agent, data.auth)
            compare(screen.readOnlyList.length, 19)
            for (var i = 0; i < screen.readOnlyList.length; ++i)
                compare(screen.readOnlyList[i].enabled, data.enabled, "element " + i)
            compare(screen.buttonOkCancel.buttonOk.enabled, data.enabled)
            compare(screen.buttonOkCancel.buttonCancel.enabled, data.enabled)
            if (!data.enabled) {
                mouseClick(screen.buttonOkCancel.buttonOk)
                compare(fixture.calls, [])
            }
        }
    }
}
