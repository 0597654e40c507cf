import QtQuick 2.4
import QtTest 1.1

Item {
    id: page
    width: 800
    height: 900

    UpsOpsFixture {
        id: fixture
    }

    TestCase {
        name: "ManualOperate"
        when: windowShown

        property var screen: null

        function items(overrides) {
            var values = {
                "ITEM_USER_ACCESS_AUTH": 0,
                "ITEM_BUZZER_ONOFF": "012",
                "ITEM_GET_BUZZER_ONOFF": 2,
                "ITEM_OUTPUT_B_STATE": 0,
                "ITEM_OUTPUT_C_STATE": 1,
                "ITEM_MANUAL_OPERATE_OUTPUT_B_START": 0,
                "ITEM_MANUAL_OPERATE_OUTPUT_B_STOP": 0,
                "ITEM_MANUAL_OPERATE_OUTPUT_C_START": 0,
                "ITEM_MANUAL_OPERATE_OUTPUT_C_STOP": 0,
                "ITEM_MANUAL_OPERATE_SELF_TEST": 0,
                "ITEM_MANUAL_OPERATE_RESULT_SELF_TEST": 99,
                "ITEM_MANUAL_OPERATE_RESULT_SELF_TEST_DATE": "",
                "ITEM_SHUTDOWN_DELAYTIME": 0
            }
            for (var name in overrides)
                values[name] = overrides[name]
            return values
        }

        function open(overrides, rows) {
            fixture.upsList.rows = rows !== undefined ? rows
                : [{ id: "SN1", comport: "COM1", model: "Model A", upsState: 0, batteryState: 0 },
                   { id: "SN2", comport: "COM2", model: "Model B", upsState: 7, batteryState: 0 }]
            fixture.upsList.selectRow = 0
            // The view keeps the models current before a screen loads.
            fixture.upsList.updateData()
            fixture.answers = {}
            fixture.effects = {}
            fixture.publish(items(overrides))
            var component = Qt.createComponent("qrc:/qml/ManualOperate/ManualOperate.qml")
            compare(component.status, Component.Ready, component.errorString())
            screen = component.createObject(page)
            verify(screen)
            return screen
        }

        function cleanup() {
            if (screen)
                screen.destroy()
            screen = null
        }

        // The spin box inside a control: the item with the stepping functions.
        function spinOf(item) {
            if (item.updateValue !== undefined && item.decideStep !== undefined)
                return item
            for (var i = 0; i < item.children.length; ++i) {
                var found = spinOf(item.children[i])
                if (found)
                    return found
            }
            return null
        }

        function test_selfTestText_data() {
            return [
                { tag: "success", started: 0, result: 0, date: "2020-01-01 10:00", text: "Success (2020-01-01 10:00)" },
                { tag: "success without date", started: 0, result: 0, date: "", text: "Success ()" },
                { tag: "testing", started: 0, result: 1, date: "x", text: "Testing" },
                { tag: "battery weak", started: 0, result: 2, date: "2020-01-02", text: "Test result: NG(\"Battery Weak\") 2020-01-02" },
                { tag: "hardware", started: 0, result: 3, date: "2020-01-03", text: "Test result: NG(\"Hardware Abnormal\") 2020-01-03" },
                { tag: "no result", started: 0, result: 99, date: "", text: "" },
                { tag: "start refused", started: -1, result: 0, date: "2020-01-01", text: "Failure" }
            ]
        }
        function test_selfTestText(data) {
            open({ "ITEM_MANUAL_OPERATE_SELF_TEST": data.started,
                   "ITEM_MANUAL_OPERATE_RESULT_SELF_TEST": data.result,
                   "ITEM_MANUAL_OPERATE_RESULT_SELF_TEST_DATE": data.date })
            compare(screen.textFieldSelfTestResult.text, data.text)
        }

        // The result field follows every republication.
        function test_selfTestTextFollowsTheItems() {
            open({ "ITEM_MANUAL_OPERATE_RESULT_SELF_TEST": 1 })
            compare(screen.textFieldSelfTestResult.text, "Testing")
            fixture.set({ "ITEM_MANUAL_OPERATE_RESULT_SELF_TEST": 0,
                          "ITEM_MANUAL_OPERATE_RESULT_SELF_TEST_DATE": "2021-05-05" })
            compare(screen.textFieldSelfTestResult.text, "Success (2021-05-05)")
        }

        function test_outletRules_data() {
            return [
                { tag: "unknown", state: -1, start: false, stop: false },
                { tag: "stopped", state: 0, start: true, stop: false },
                { tag: "running", state: 1, start: false, stop: true },
                { tag: "other", state: 5, start: false, stop: false }
            ]
        }
        function test_outletRules(data) {
            open({ "ITEM_OUTPUT_B_STATE": data.state, "ITEM_OUTPUT_C_STATE": data.state })
            compare(screen.buttonOutretBStart.enabled, data.start)
            compare(screen.buttonOutretBStop.enabled, data.stop)
            compare(screen.buttonOutretCStart.enabled, data.start)
            compare(screen.buttonOutretCStop.enabled, data.stop)
        }

        // The buttons stay with the state the agent reports after the order,
        // not with what was asked; the log tells this request's outcome.
        function test_outletOrderFollowsTheAgent() {
            open({ "ITEM_OUTPUT_B_STATE": 0 })
            fixture.effects["ACT_MANUAL_OPERATE_OUTPUT_B_STERT"] = function () {
                fixture.set({ "ITEM_MANUAL_OPERATE_OUTPUT_B_START": 0, "ITEM_OUTPUT_B_STATE": 1 })
            }
            screen.buttonOutretBStart.clicked()
            compare(screen.textFieldOutretBLog.text, "Output from Outlet B started")
            verify(!screen.buttonOutretBStart.enabled)
            verify(screen.buttonOutretBStop.enabled)

            // Refused: the UPS still runs the outlet, and the log says so.
            fixture.answers["ACT_MANUAL_OPERATE_OUTPUT_B_STOP"] = false
            fixture.effects["ACT_MANUAL_OPERATE_OUTPUT_B_STOP"] = function () {
                fixture.set({ "ITEM_MANUAL_OPERATE_OUTPUT_B_STOP": -1 })
            }
            screen.buttonOutretBStop.clicked()
            compare(screen.textFieldOutretBLog.text, "Failure")
            verify(screen.buttonOutretBStop.enabled)
            verify(!screen.buttonOutretBStart.enabled)
        }

        function test_delayDialogStepping_data() {
            return [
                { tag: "60 up", from: 60, up: true, to: 120 },
                { tag: "120 down", from: 120, up: false, to: 60 },
                { tag: "50 up", from: 50, up: true, to: 60 },
                { tag: "540 up", from: 540, up: true, to: 600 },
                { tag: "600 up", from: 600, up: true, to: 600 },
                { tag: "0 down", from: 0, up: false, to: 0 }
            ]
        }
        function test_delayDialogStepping(data) {
            open()
            var dialog = screen.children.length >= 0 ? findDialog() : null
            var box = dialog.delayTimeSpinbox
            box.value = data.from
            var spin = spinOf(box)
            verify(spin)
            spin.updateValue(spin.decideStep(data.up))
            compare(box.value, data.to)
        }
        function test_delayDialogRaisesTheGapToTwoMinutes() {
            open()
            var box = findDialog().delayTimeSpinbox
            compare(box.value, 60)
            box.value = 90
            compare(box.value, 120)
            box.value = 150
            compare(box.value, 150)
        }
        function findDialog() {
            for (var i = 0; i < screen.resources.length; ++i) {
                if (screen.resources[i].delayTimeSpinbox !== undefined)
                    return screen.resources[i]
            }
            for (var j = 0; j < screen.data.length; ++j) {
                if (screen.data[j].delayTimeSpinbox !== undefined)
                    return screen.data[j]
            }
            return null
        }

        function test_immediateShutdownSendsTheWait() {
            open()
            var dialog = findDialog()
            verify(dialog)
            dialog.delayTimeSpinbox.value = 0
            fixture.calls = []
            dialog.okButton.clicked()
            compare(fixture.calls, [["updateData", "ITEM_SHUTDOWN_DELAYTIME_SET", 0],
                                    ["sendEvent", "ACT_MANUAL_OPERATE_SHUTDOWN_DELAY", "SCREEN_ID_MANUAL_OPERATE", "SN1"]])
        }

        function test_readOnlyDisablesTheSections() {
            open({ "ITEM_USER_ACCESS_AUTH": 1 })
            for (var i = 0; i < screen.readOnlyList.length; ++i)
                verify(!screen.readOnlyList[i].enabled, "section " + i)
            // The selector stays usable and a choice still reads the UPS.
            fixture.calls = []
            screen.upsSelect.selectUPSFunction("SN2", "COM2", "Model B", 1)
            compare(fixture.sent(), ["ACT_MANUAL_OPERATE_UPS_SELECT"])
            verify(!screen.sectionSelfTest.enabled)
        }

        function test_choosingAUpsReadsIt() {
            open()
            compare(screen.select_id, "SN1")
            fixture.calls = []
            screen.upsSelect.selectUPSFunction("SN2", "COM2", "Model B", 1)
            compare(fixture.calls, [["updateData", "ITEM_MANUAL_OPERATE_UPS_SELECT_LOCALDATA", "SN2"],
                                    ["sendEvent", "ACT_MANUAL_OPERATE_UPS_SELECT", "SCREEN_ID_MANUAL_OPERATE", "SN2"]])
            // Not on mains: no self test.
            verify(!screen.buttonSelfTest.enabled)
        }

        function test_buzzer() {
            open({ "ITEM_BUZZER_ONOFF": "0,2", "ITEM_GET_BUZZER_ONOFF": 2 })
            var box = screen.buzzerSettingDropdown
            compare(box.count, 2)
            compare(box.currentIndex, 1)
            compare(box.currentText, "Enable Buzzer")
            fixture.calls = []
            box.activated(1)
            compare(fixture.stored("ITEM_SET_BUZZER_ONOFF"), 2)
            compare(fixture.stored("ITEM_SET_BUZZER_ONOFF_PORT"), "SN1")
            compare(fixture.sent(), ["ACT_MANUAL_OPERATE_SET_BUZZER"])

            // The test sounds the chosen UPS's buzzer.
            screen.upsSelect.selectUPSFunction("SN2", "COM2", "Model B", 1)
            fixture.calls = []
            screen.buttonBuzzerTest.clicked()
            compare(fixture.calls, [["updateData", "ITEM_EXEC_BUZZER_PORT", "SN2"],
                                    ["sendEvent", "ACT_MANUAL_OPERATE_BUZZER_TEST", "SCREEN_ID_MANUAL_OPERATE", "SN2"]])
        }

        function test_currentBuzzerModeNotOffered() {
            open({ "ITEM_BUZZER_ONOFF": "01", "ITEM_GET_BUZZER_ONOFF": 2 })
            compare(screen.buzzerSettingDropdown.count, 2)
            compare(screen.buzzerSettingDropdown.currentIndex, -1)
        }

        function test_noUpsDisablesTheUpsSections() {
            open({}, [])
            verify(!screen.sectionUpsBuzzer.enabled)
            verify(!screen.sectionSelfTest.enabled)
            verify(!screen.sectionOutretB.enabled)
            verify(!screen.sectionOutretC.enabled)
            verify(screen.sectionShutdown.enabled)
            compare(fixture.stored("ITEM_MANUAL_OPERATE_UPS_SELECT_LOCALDATA"), "")
        }
    }
}
