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
        name: "UPSStartup"
        when: windowShown

        property var screen: null

        function items(overrides) {
            var values = {
                "ITEM_USER_ACCESS_AUTH": 0,
                "ITEM_UPS_STARTUP_SETTING_REBOOT_GET": 1,
                "ITEM_UPS_STARTUP_SETTING_DELAY_TIME_GET": 30,
                "ITEM_UPS_STARTUP_SETTING_BATTERY_CAPACITY_GET": 40,
                "ITEM_UPS_STARTUP_SETTING_SEND_COMMAND_GET": 1,
                "ITEM_UPS_STARTUP_SETTING_OUTPUT_A_GET": 10,
                "ITEM_UPS_STARTUP_SETTING_OUTPUT_B_GET": 20,
                "ITEM_UPS_STARTUP_SETTING_OUTPUT_C_GET": 0,
                "ITEM_UPS_STARTUP_COLDSTART_GET": 0,
                "ITEM_UPS_STARTUP_SETTING_OUTPUT_A_SEC": [0, 10, 20],
                "ITEM_UPS_STARTUP_SETTING_OUTPUT_B_SEC": [0, 10, 20, 30],
                "ITEM_UPS_STARTUP_SETTING_OUTPUT_C_SEC": [0, 30],
                "ITEM_UPS_STARTUP_SETTING_REBOOT_GRAY": 1,
                "ITEM_UPS_STARTUP_SETTING_DELAY_TIME_GRAY": 1,
                "ITEM_UPS_STARTUP_SETTING_BATTERY_CAPACITY_GRAY": 1,
                "ITEM_UPS_STARTUP_SETTING_OUTPUT_A_GRAY": 1,
                "ITEM_UPS_STARTUP_SETTING_OUTPUT_B_GRAY": 1,
                "ITEM_UPS_STARTUP_SETTING_OUTPUT_C_GRAY": 0,
                "ITEM_UPS_STARTUP_COLDSTART_GRAY": 1
            }
            for (var name in overrides)
                values[name] = overrides[name]
            return values
        }

        function open(overrides, rows) {
            fixture.upsList.rows = rows !== undefined ? rows
                : [{ id: "SN1", comport: "COM1", model: "Model A", upsState: 0, batteryState: 0 }]
            fixture.upsList.selectRow = 0
            fixture.upsList.updateData()
            fixture.answers = {}
            fixture.effects = {}
            fixture.publish(items(overrides))
            var component = Qt.createComponent("qrc:/qml/UPSStartup/UPSStartupSetting.qml")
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

        function test_fillsTheControls() {
            open()
            compare(fixture.only("sendEvent")[0], ["ACT_UPS_STARTUP_SETTING_UPS_SELECT", "SCREEN_ID_UPS_STARTUP_SETTING", "SN1"])
            compare(screen.dropdownComponentUpsReboot.currentIndex, 1)
            compare(screen.spinboxBootDelayTime.value, 30)
            compare(screen.spinboxBootBattery.value, 40)
            compare(screen.spinboxOutretATime.currentText, "10")
            compare(screen.spinboxOutretBTime.currentText, "20")
            compare(screen.spinboxOutretCTime.currentText, "0")
            verify(screen.spinboxOutretATime.enabled)
            verify(!screen.spinboxOutretCTime.enabled)
            // "No" for the command turns the outlet delays off.
            screen.dropdownComponentOutretCommand.currentIndex = 0
            verify(!screen.spinboxOutretATime.enabled)
            verify(!screen.spinboxOutretBTime.enabled)
        }

        // The UPS's own start delay is shown as it is, so an untouched submit
        // writes it back unchanged.
        function test_startDelayAsTheUpsHoldsIt() {
            open({ "ITEM_UPS_STARTUP_SETTING_DELAY_TIME_GET": 90 })
            compare(screen.spinboxBootDelayTime.value, 90)
            fixture.calls = []
            screen.buttonOk.clicked()
            compare(fixture.stored("ITEM_UPS_STARTUP_SETTING_DELAY_TIME_SET"), 90)
        }

        function test_startDelaySteps_data() {
            return [
                { tag: "60 up", from: 60, up: true, to: 120 },
                { tag: "120 down", from: 120, up: false, to: 60 },
                { tag: "59 up", from: 59, up: true, to: 60 },
                { tag: "960 up", from: 960, up: true, to: 999 }
            ]
        }
        function test_startDelaySteps(data) {
            open()
            var box = screen.spinboxBootDelayTime
            box.value = data.from
            var spin = spinOf(box)
            spin.updateValue(spin.decideStep(data.up))
            compare(box.value, data.to)
        }
        function test_startDelayTypedInTheGap() {
            open()
            screen.spinboxBootDelayTime.value = 90
            compare(screen.spinboxBootDelayTime.value, 120)
        }

        function test_submitWritesEverythingThenReadsBack() {
            open()
            fixture.calls = []
            screen.buttonOk.clicked()
            var updates = fixture.only("updateData")
            compare(updates, [
                ["ITEM_UPS_STARTUP_SETTING_REBOOT_SET", 1],
                ["ITEM_UPS_STARTUP_SETTING_DELAY_TIME_SET", 30],
                ["ITEM_UPS_STARTUP_SETTING_BATTERY_CAPACITY_SET", 40],
                ["ITEM_UPS_STARTUP_SETTING_SEND_COMMAND_SET", 1],
                ["ITEM_UPS_STARTUP_SETTING_OUTPUT_A_SET", 10],
                ["ITEM_UPS_STARTUP_SETTING_OUTPUT_B_SET", 20],
                ["ITEM_UPS_STARTUP_SETTING_OUTPUT_C_SET", 0],
                ["ITEM_UPS_STARTUP_COLDSTART_SET", 0]])
            compare(fixture.sent(), ["ACT_UPS_STARTUP_SETTING_APPLY", "ACT_UPS_STARTUP_SETTING_UPS_SELECT"])
        }

        // A delay the list does not offer, or no list at all, goes back as
        // the UPS holds it: never a made-up entry, never NaN.
        function test_delayMissingFromItsList() {
            open({ "ITEM_UPS_STARTUP_SETTING_OUTPUT_A_GET": 15,
                   "ITEM_UPS_STARTUP_SETTING_OUTPUT_B_SEC": [] })
            tryCompare(screen.spinboxOutretATime, "currentIndex", -1)
            fixture.calls = []
            screen.buttonOk.clicked()
            compare(fixture.stored("ITEM_UPS_STARTUP_SETTING_OUTPUT_A_SET"), 15)
            compare(fixture.stored("ITEM_UPS_STARTUP_SETTING_OUTPUT_B_SET"), 20)
        }

        function test_defaultAndCancel() {
            open()
            fixture.calls = []
            fixture.effects["ACT_UPS_STARTUP_SETTING_DEFAULT"] = function () {
                fixture.set({ "ITEM_UPS_STARTUP_SETTING_DELAY_TIME_GET": 5 })
            }
            screen.defaultButton.clicked()
            compare(screen.spinboxBootDelayTime.value, 5)
            fixture.effects["ACT_UPS_STARTUP_SETTING_CANCEL"] = function () {
                fixture.set({ "ITEM_UPS_STARTUP_SETTING_DELAY_TIME_GET": 30 })
            }
            screen.buttonCancel.clicked()
            compare(screen.spinboxBootDelayTime.value, 30)
            compare(fixture.sent(), ["ACT_UPS_STARTUP_SETTING_DEFAULT", "ACT_UPS_STARTUP_SETTING_CANCEL"])
            compare(fixture.only("updateData"), [])
        }

        function test_readOnly() {
            open({ "ITEM_USER_ACCESS_AUTH": 1 })
            for (var i = 0; i < screen.readOnlyList.length; ++i)
                verify(!screen.readOnlyList[i].enabled, "element " + i)
            screen.upsUpdate()
            for (var j = 0; j < screen.readOnlyList.length; ++j)
                verify(!screen.readOnlyList[j].enabled, "after a UPS list change, element " + j)
        }

        function test_noUps() {
            open({}, [])
            verify(!screen.title_frame.enabled)
            verify(!screen.oKCancelButton.enabled)
            screen.buttonOk.clicked()
            screen.defaultButton.clicked()
            compare(fixture.sent(), [])
        }
    }
}
