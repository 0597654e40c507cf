import QtQuick 2.4
import QtTest 1.1

Item {
    id: page
    width: 800
    height: 680

    MaintenanceFixture {
        id: fixture
    }

    TestCase {
        name: "SystemInfo"
        when: windowShown

        function open(upsCount, properties) {
            fixture.publish(upsCount, properties)
            var screen = createTemporaryObject(Qt.createComponent("qrc:/qml/SystemInfo/QZM_SystemInfo.qml"), page)
            verify(screen)
            return screen
        }

        function selects() {
            return fixture.recorder.only("sendEvent").filter(function (call) {
                return call[0] === "ACT_SYSTEM_INFO_UPS_SELECT"
            }).map(function (call) {
                compare(call[1], "SCREEN_ID_SYSTEM_INFO")
                return call[2]
            })
        }

        function test_startWithUpses() {
            var screen = open(2)
            var sent = selects()
            // The empty one is sent at start, the last one carries the chosen UPS.
            verify(sent.indexOf("") >= 0)
            compare(sent[sent.length - 1], "ups1")
            verify(screen.saveButton.enabled)
            compare(screen.select_ups_id, "ups1")
            compare(screen.select_port, "USB0")
            compare(screen.select_ups, "Model 0")
            verify(!screen.importButton.visible)
            verify(!screen.exportButton.visible)

            fixture.recorder.clear()
            mouseClick(screen.saveButton)
            compare(fixture.recorder.calls, [["sendEvent", "ACT_SYSTEM_INFO_SAVE", "SCREEN_ID_SYSTEM_INFO", "ups1"]])
        }

        function test_otherTileIsSaved() {
            var screen = open(3)
            waitForRendering(screen)
            mouseClick(screen.upsSelect.upsRect[1].ups_select)
            compare(selects()[selects().length - 1], "ups2")
            fixture.recorder.clear()
            mouseClick(screen.saveButton)
            compare(fixture.recorder.calls, [["sendEvent", "ACT_SYSTEM_INFO_SAVE", "SCREEN_ID_SYSTEM_INFO", "ups2"]])
        }

        function test_noUps() {
            var screen = open(0)
            verify(!screen.saveButton.enabled)
            compare(selects(), [""])
            var emptied = fixture.recorder.only("updateData").filter(function (call) { return call[1] === "" })
                                                             .map(function (call) { return call[0] })
            var items = ["ITEM_SYS_PC_NAME", "ITEM_SYS_OS", "ITEM_SYS_UPS_MODEL",
                         "ITEM_SYS_UPSSERIAL_NUMBER", "ITEM_SYS_BATTERY_REPLACEMENT_LAST_DATE",
                         "ITEM_SYS_EXPANSION_BATTERY", "ITEM_SYS_UAS0", "ITEM_SYS_UOS", "ITEM_SYS_DIC",
                         "ITEM_SYS_RRTC", "ITEM_SYS_TOT", "ITEM_SYS_TBN", "ITEM_SYS_UAS"]
            // Once per refresh of the empty list, in the items' order.
            verify(emptied.length > 0 && emptied.length % 13 === 0)
            compare(emptied.slice(0, 13), items)
        }

        function test_readOnly_data() {
            return [ { tag: "with a UPS", ups: 1 }, { tag: "without", ups: 0 } ]
        }

        function test_readOnly(row) {
            var screen = open(row.ups, { "ITEM_USER_ACCESS_AUTH": 1 })
            verify(!screen.saveButton.enabled)
            screen.upsUpdate()
            verify(!screen.saveButton.enabled)
        }
    }
}
