import QtQuick 2.4
import QtTest 1.1

Item {
    id: page
    width: 900
    height: 800

    UpsOpsFixture {
        id: fixture
    }

    TestCase {
        name: "UPSSetting"
        when: windowShown

        property var screen: null

        function items(overrides) {
            var values = {
                "ITEM_USER_ACCESS_AUTH": 0,
                "ITEM_UPS_SETTING_AUTO_TEST_SELECT_GRAY": 1,
                "ITEM_UPS_SETTING_AUTO_BATTERY_TEST": 1,
                "ITEM_UPS_SETTING_VOLTAGE_LIST": "100,110,120",
                "ITEM_UPS_SETTING_SENSITIVITY_LIST": "1,2,3",
                "ITEM_UPS_SETTING_SELECTED_VOLTAGE": 110,
                "ITEM_UPS_SETTING_SELECTED_SENSITIVITY": 2,
                "ITEM_UPS_SETTING_USE_START_DATE": "2020-01-01",
                "ITEM_UPS_SETTING_BATTERY_REPLACEMENT_DATE": "2021-02-02",
                "ITEM_UPS_SETTING_BATTERY_REPLACEMENT_LAST_DATE": "2019-03-03",
                "ITEM_UPS_SETTING_BATTERY_REPLACEMENT_NEXT_DATE": "2024-02-02"
            }
            for (var name in overrides)
                values[name] = overrides[name]
            return values
        }

        // The selected UPS runs on battery unless a test says otherwise, so
        // the voltage and sensitivity rows are usable.
        function open(overrides, rows) {
            fixture.upsList.rows = rows !== undefined ? rows
                : [{ id: "SN1", comport: "COM1", model: "Model A", upsState: 7, batteryState: 0 },
                   { id: "SN2", comport: "COM2", model: "Model B", upsState: 0, batteryState: 0 }]
            fixture.upsList.selectRow = 0
            fixture.upsList.updateData()
            fixture.answers = {}
            fixture.effects = {}
            fixture.publish(items(overrides))
            var component = Qt.createComponent("qrc:/qml/UPSSetting/UPSSetting.qml")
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

        function texts(model) {
            var found = []
            for (var i = 0; i < model.count; ++i)
                found.push(model.get(i).text)
            return found
        }

        function test_loadsTheSelectedUps() {
            open()
            compare(fixture.sent(), ["ACT_UPS_SETTING_UPS_SELECT"])
            compare(fixture.only("sendEvent")[0], ["ACT_UPS_SETTING_UPS_SELECT", "SCREEN_ID_UPS_SETTING", "SN1"])
            compare(texts(screen.voltageListModel), ["100", "110", "120"])
            compare(screen.voltage.currentIndex, 1)
            compare(texts(screen.sensitivityListModel), ["Standard Sensitivity", "Low Sensitivity", "High Sensitivity"])
            compare(screen.sensitivity.currentText, "Low Sensitivity")
            compare(screen.batteryAutoTest.currentIndex, 1)
            compare(screen.textFieldUseUpsDate.text, "2020-01-01")
            compare(screen.labelbatteryexChange.text, "2019-03-03")
            // The shown UPS again: nothing to load.
            fixture.calls = []
            screen.upsSelect.selectUPSFunction("SN1", "COM1", "Model A", 0)
            compare(fixture.sent(), [])
        }

        function test_enabling_data() {
            return [
                { tag: "settable, on battery", gray: 1, state: 7, test: true, sens: true },
                { tag: "not settable", gray: 0, state: 7, test: false, sens: true },
                { tag: "on mains", gray: 1, state: 0, test: true, sens: false }
            ]
        }
        function test_enabling(data) {
            open({ "ITEM_UPS_SETTING_AUTO_TEST_SELECT_GRAY": data.gray },
                 [{ id: "SN1", comport: "COM1", model: "Model A", upsState: data.state, batteryState: 0 }])
            compare(screen.batteryAutoTest.enabled, data.test)
            compare(screen.buttonBatteryAutoTestApply.enabled, data.test)
            compare(screen.rectangleInputSensitivity.enabled, data.sens)
            compare(screen.rectangleOutputVoltage.enabled, data.sens)
        }

        function test_readOnlyDisablesTheSections() {
            open({ "ITEM_USER_ACCESS_AUTH": 1 })
            for (var i = 0; i < screen.readOnlyList.length; ++i)
                verify(!screen.readOnlyList[i].enabled, "element " + i)
            screen.upsUpdate()
            for (var j = 0; j < screen.readOnlyList.length; ++j)
                verify(!screen.readOnlyList[j].enabled, "after a UPS list change, element " + j)
        }

        // A UPS without choices: both lists stay empty and the boxes off.
        function test_noChoices() {
            open()
            fixture.effects["ACT_UPS_SETTING_UPS_SELECT"] = function () {
                screen.checkSensData()
                fixture.set({ "ITEM_UPS_SETTING_VOLTAGE_LIST": "", "ITEM_UPS_SETTING_SENSITIVITY_LIST": "" })
            }
            screen.upsSelect.selectUPSFunction("SN2", "COM2", "Model B", 1)
            compare(screen.voltageListModel.count, 0)
            compare(screen.sensitivityListModel.count, 0)
            verify(!screen.voltage.enabled)
            verify(!screen.sensitivity.enabled)
        }

        function test_submitSensitivity() {
            open()
            screen.sensitivity.currentIndex = 2
            fixture.calls = []
            screen.buttonSensitivityApply.clicked()
            compare(fixture.stored("ITEM_UPS_SETTING_SET_SELECTED_VOLTAGE"), 110)
            compare(fixture.stored("ITEM_UPS_SETTING_SET_SELECTED_SENSITIVITY"), 3)
            compare(fixture.sent(), ["ACT_UPS_SETTING_SENSITIVITY_APPLY"])
        }

        // An empty box keeps what the UPS holds instead of writing 0.
        function test_submitWithAnEmptyBox() {
            open({ "ITEM_UPS_SETTING_SELECTED_VOLTAGE": 230, "ITEM_UPS_SETTING_SELECTED_SENSITIVITY": 1 })
            compare(screen.voltage.currentIndex, -1)
            screen.sensitivity.currentIndex = -1
            fixture.calls = []
            screen.buttonSensitivityApply.clicked()
            compare(fixture.stored("ITEM_UPS_SETTING_SET_SELECTED_VOLTAGE"), 230)
            compare(fixture.stored("ITEM_UPS_SETTING_SET_SELECTED_SENSITIVITY"), 1)
        }

        // A UPS that reports only one of the two: the box it does not report,
        // left empty, has no value to send, so nothing is sent.
        function test_nothingUnsetIsSent_data() {
            return [
                { tag: "no voltage", volts: "", sens: 1 },
                { tag: "no sensitivity", volts: 230, sens: "" },
                { tag: "voltage 0", volts: 0, sens: 2 },
            ]
        }
        function test_nothingUnsetIsSent(data) {
            open({ "ITEM_UPS_SETTING_SELECTED_VOLTAGE": data.volts,
                   "ITEM_UPS_SETTING_SELECTED_SENSITIVITY": data.sens })
            screen.voltage.currentIndex = -1
            screen.sensitivity.currentIndex = -1
            verify(!screen.buttonSensitivityApply.enabled)
            fixture.calls = []
            screen.buttonSensitivityApply.clicked()
            compare(fixture.sent(), [])
            // A choice in the box without a value offers Submit again.
            if (data.volts === 230) {
                screen.sensitivity.currentIndex = 0
                verify(screen.buttonSensitivityApply.enabled)
            }
        }

        // After a refused submit the box shows what the UPS kept.
        function test_submitShowsWhatTheUpsHolds() {
            open()
            screen.batteryAutoTest.currentIndex = 0
            fixture.answers["ACT_UPS_SETTING_BATTERY_TEST_APPLY"] = false
            screen.buttonBatteryAutoTestApply.clicked()
            compare(fixture.stored("ITEM_UPS_SETTING_SET_AUTO_BATTERY_TEST"), 0)
            compare(screen.batteryAutoTest.currentIndex, 1)
        }

        function test_dates() {
            open()
            screen.toolButtonChangeBattery.clicked()
            verify(screen.calendarChangeBattery.visible)
            screen.toolButtonUseUpsDate.clicked()
            verify(screen.calendarUseUpsDate.visible)
            verify(!screen.calendarChangeBattery.visible)
            screen.calendarUseUpsDate.text = "2022-06-07"
            screen.calendarUseUpsDate.select()
            compare(screen.textFieldUseUpsDate.text, "2022-06-07")
            compare(fixture.only("updateData"), [])
            fixture.calls = []
            screen.buttonBatteryChangeDateOk.clicked()
            compare(fixture.calls, [
                ["updateData", "ITEM_UPS_SETTING_LOCALDATA_USE_START_DATE", "2022-06-07"],
                ["updateData", "ITEM_UPS_SETTING_LOCALDATA_BATTERY_REPLACEMENT_DATE", "2021-02-02"],
                ["updateData", "ITEM_UPS_SETTING_LOCALDATA_BATTERY_REPLACEMENT_NEXT_DATE", "2024-02-02"],
                ["sendEvent", "ACT_UPS_SETTING_BATTERY_CHANGE_DATE_APPLY", "SCREEN_ID_UPS_SETTING", "SN1"]])
            // Cancel puts back what the agent holds.
            screen.textFieldChangeBattery.text = "2030-01-01"
            screen.buttonBatteryChangeDateCancel.clicked()
            compare(screen.textFieldChangeBattery.text, "2021-02-02")
        }

        function test_noUps() {
            open({}, [])
            verify(!screen.secBatteryAutoTest)
            verify(!screen.secSensitivity)
            verify(!screen.secBatteryChangeDate)
            compare(screen.textFieldUseUpsDate.text, "")
            compare(screen.labelbatteryexChange.text, "")
            fixture.calls = []
            screen.buttonBatteryAutoTestApply.clicked()
            compare(fixture.sent(), [])
        }
    }
}
