import QtQuick 2.4
import QtTest 1.1

Item {
    id: page
    width: 820
    height: 720

    TopPageFixture {
        id: fixture
    }

    TestCase {
        name: "TopPage"
        when: windowShown

        property var screen: null

        function make(upsCount, items) {
            fixture.upsList.rows = fixture.ups(upsCount)
            fixture.upsList.current = []
            fixture.upsList.selectRow = 0
            fixture.publish(items)
            var component = Qt.createComponent("qrc:/qml/TopPage/TopPageInfo.qml")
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

        function record(date, id, detail) {
            return { STRUCT_EVENTLOG_DATE_TOP: date, STRUCT_EVENTLOG_ID_TOP: id, STRUCT_EVENTLOG_CONTENT_TOP: detail }
        }

        function test_loads() {
            make(2, { "ITEM_DSP_MASTER_AGENT_NAME": "agent-a" })
            compare(screen.objectName, "OBJECT_NAME_TOP")
            compare(screen.upsSelect.state, "State_Top")
            // The selector picks the first UPS as it appears.
            compare(fixture.only("updateData"), [["ITEM_UPS_TOP_SELECT_LOCALDATA", "UPS0"]])
            compare(fixture.only("sendEvent"), [])
            verify(findText(screen, "agent-a"))
            // The English catalogue reaches all three documents' texts.
            for (var text of ["Top", "Select UPS", "UPS Status", "Event Log", "Input Voltage:",
                              "Battery Level:", "Next UPS Start Date (Time and Date):"])
                verify(findText(screen, text), text)
            compare(screen.eventLogArea.eventLogText, "")
        }

        function test_eventLog_data() {
            return [
                { tag: "two records", records: [record("2026-12-17 08:00:01", 2001, "USB"),
                                                record("2026-12-17 07:59:00", 1003, "")],
                  text: "2026-12-17 08:00:01 EVT_MSG_2001(USB)\n2026-12-17 07:59:00 EVT_MSG_1003()\n" },
                { tag: "one record", records: [record("2026-12-17 08:00:01", 2001, "")],
                  text: "2026-12-17 08:00:01 EVT_MSG_2001()\n" },
                { tag: "none", records: [], text: "" },
            ]
        }

        // Each reflect rebuilds the text from the records, never adds to it.
        function test_eventLog(row) {
            make(1, { "ITEM_EVENTLOG_LIST_TOP": [record("2026-12-16 23:00:00", 1001, "old"),
                                                 record("2026-12-16 22:00:00", 1003, "older")] })
            screen.updateEventLog()
            fixture.set({ "ITEM_EVENTLOG_LIST_TOP": row.records })
            screen.updateEventLog()
            compare(screen.eventLogArea.eventLogText, row.text)
            screen.updateEventLog()
            compare(screen.eventLogArea.eventLogText, row.text)
        }

        // A detail text from the agent is shown as it is, never as markup.
        function test_eventLogIsPlainText() {
            make(1, { "ITEM_EVENTLOG_LIST_TOP": [record("2026-12-17 08:00:01", 2001, "<img src=\"http://192.0.2.1/x.png\"><b>x</b>")] })
            screen.updateEventLog()
            var shown = findText(screen.eventLogArea, "<b>x</b>")
            verify(shown)
            compare(shown.textFormat, Text.PlainText)
        }

        function test_upsUpdate_data() {
            return [
                { tag: "with UPS", count: 2, picked: "UPS0" },
                { tag: "no UPS", count: 0, picked: "" },
            ]
        }

        // The pick is stored before the refresh is asked for, also without UPS.
        function test_upsUpdate(row) {
            make(row.count)
            fixture.calls = []
            screen.upsUpdate()
            compare(fixture.calls, [["updateData", "ITEM_UPS_TOP_SELECT_LOCALDATA", row.picked],
                                    ["sendEvent", "ACT_TOPPAGEINFO_UPDATE_DSP", "SCREEN_ID_TOP", ""]])
        }

        // A click stores the UPS at once and asks the agent nothing.
        function test_tileClick() {
            make(3)
            waitForRendering(screen)
            fixture.calls = []
            mouseClick(screen.upsSelect.upsRect[2].ups_select)
            compare(fixture.calls, [["updateData", "ITEM_UPS_TOP_SELECT_LOCALDATA", "UPS2"]])
            compare(fixture.upsList.selectRow, 2)

            // The pick survives a reflect.
            fixture.calls = []
            screen.updateUpsList()
            compare(fixture.calls, [["updateData", "ITEM_UPS_TOP_SELECT_LOCALDATA", "UPS2"]])

            // A list that shrinks below the pick falls back to the first UPS.
            fixture.upsList.rows = fixture.ups(2)
            fixture.calls = []
            screen.updateUpsList()
            compare(fixture.calls, [["updateData", "ITEM_UPS_TOP_SELECT_LOCALDATA", "UPS0"]])

            // An empty list leaves no UPS picked.
            fixture.upsList.rows = []
            fixture.calls = []
            screen.updateUpsList()
            compare(fixture.calls, [["updateData", "ITEM_UPS_TOP_SELECT_LOCALDATA", ""]])
        }

        function findText(item, text) {
            if (item.hasOwnProperty("text") && String(item.text).indexOf(text) >= 0)
                return item
            for (var i = 0; i < item.children.length; ++i) {
                var found = findText(item.children[i], text)
                if (found)
                    return found
            }
            return null
        }
    }
}
