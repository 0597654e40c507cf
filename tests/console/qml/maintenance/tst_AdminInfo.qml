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
        name: "AdminInfo"
        when: windowShown

        readonly property string stored: "Ann"

        function open(properties) {
            fixture.publish(0, properties || {
                "ITEM_GET_ADMIN_ADMINISTRATOR": "Ann",
                "ITEM_GET_ADMIN_LOCATION": "ann@example.org",
                "ITEM_GET_ADMIN_TEL_NUMBER": "123"
            })
            var screen = createTemporaryObject(Qt.createComponent("qrc:/qml/AdminInfo/QZM_AdminInfo.qml"), page)
            verify(screen)
            fixture.recorder.clear()
            return screen
        }

        function repeat(text, count) {
            var out = ""
            for (var i = 0; i < count; ++i)
                out += text
            return out
        }

        function utf8Length(text) {
            return unescape(encodeURIComponent(text)).length
        }

        function test_startShowsStoredTexts() {
            var screen = open()
            compare(screen.adminNameText, "Ann")
            compare(screen.locationText, "ann@example.org")
            compare(screen.telText, "123")
        }

        // Every field keeps its text within 100 bytes of UTF-8, whole
        // characters only.
        function test_clip_data() {
            var field = ["adminNameField", "locationField", "telField"]
            return [
                { tag: "100 ASCII, one more typed at the end", field: field[0], start: repeat("a", 100),
                  cursor: 100, typed: "b", text: repeat("a", 100), cursorAfter: 100 },
                { tag: "100 ASCII, one typed in the middle", field: field[1], start: repeat("a", 100),
                  cursor: 50, typed: "b", text: repeat("a", 50) + "b" + repeat("a", 49), cursorAfter: 51 },
                { tag: "33 three-byte characters fit", field: field[2], start: repeat("日", 32),
                  cursor: 32, pasted: "日", text: repeat("日", 33), cursorAfter: 33 },
                { tag: "a 34th three-byte character is cut", field: field[0], start: repeat("日", 33),
                  cursor: 33, pasted: "日", text: repeat("日", 33), cursorAfter: 33 },
                { tag: "150 ASCII pasted into an empty field", field: field[1], start: "",
                  cursor: 0, pasted: repeat("x", 150), text: repeat("x", 100), cursorAfter: 100 },
                { tag: "a four-byte character that fits", field: field[2], start: repeat("a", 96),
                  cursor: 96, pasted: "😀", text: repeat("a", 96) + "😀", cursorAfter: 98 },
                { tag: "a four-byte character is never split", field: field[0], start: repeat("a", 98),
                  cursor: 98, pasted: "😀", text: repeat("a", 98), cursorAfter: 98 },
                { tag: "a four-byte character one byte over is not split", field: field[1], start: repeat("a", 97),
                  cursor: 97, pasted: "😀", text: repeat("a", 97), cursorAfter: 97 },
                { tag: "a two-byte character over the limit", field: field[1], start: repeat("a", 99),
                  cursor: 99, pasted: "é", text: repeat("a", 99), cursorAfter: 99 },
            ]
        }

        function test_clip(row) {
            var screen = open()
            var field = screen.adminArea[row.field]
            field.text = row.start
            field.forceActiveFocus()
            field.cursorPosition = row.cursor
            if (row.typed)
                keyClick(row.typed)
            else
                field.insert(field.cursorPosition, row.pasted)
            compare(field.text, row.text)
            compare(field.cursorPosition, row.cursorAfter)
            verify(utf8Length(field.text) <= 100)
        }

        function test_set_data() {
            return [
                { tag: "edited texts", name: "Bob", location: "bob@example.org", tel: "+1 555 0100" },
                { tag: "all three empty", name: "", location: "", tel: "" },
            ]
        }

        function test_set(row) {
            var screen = open()
            fixture.actions["ACT_ADMINISTRATOR_INFO_DSP"] = function () {
                // What the agent now holds, as the display action publishes it.
                testContext.setContextProperty("ITEM_GET_ADMIN_ADMINISTRATOR", row.name + " (stored)")
                testContext.setContextProperty("ITEM_GET_ADMIN_LOCATION", row.location)
                testContext.setContextProperty("ITEM_GET_ADMIN_TEL_NUMBER", row.tel)
                return false
            }
            screen.adminNameText = row.name
            screen.locationText = row.location
            screen.telText = row.tel
            mouseClick(screen.buttonSettingsOk)
            var calls = fixture.recorder.calls.map(function (call) { return call.join("|") })
            compare(calls, ["updateData|ITEM_SET_ADMIN_ADMINISTRATOR|" + row.name,
                            "updateData|ITEM_SET_ADMIN_LOCATION|" + row.location,
                            "updateData|ITEM_SET_ADMIN_TEL_NUMBER|" + row.tel,
                            "sendEvent|ACT_ADMINISTRATOR_INFO_APPLY|SCREEN_ID_ADMINISTRATOR_INFO|",
                            "sendEvent|ACT_ADMINISTRATOR_INFO_DSP|SCREEN_ID_ADMINISTRATOR_INFO|"])
            compare(screen.adminNameText, row.name + " (stored)")
            compare(screen.locationText, row.location)
            compare(screen.telText, row.tel)
        }

        function test_cancelRestoresStoredTexts() {
            var screen = open()
            screen.adminNameText = "edited"
            screen.locationText = "edited"
            screen.telText = "edited"
            mouseClick(screen.buttonSettingsCancel)
            compare(fixture.recorder.calls, [["sendEvent", "ACT_ADMINISTRATOR_INFO_CANCEL", "SCREEN_ID_ADMINISTRATOR_INFO", ""]])
            compare([screen.adminNameText, screen.locationText, screen.telText], ["Ann", "ann@example.org", "123"])
        }

        function test_readOnly() {
            var screen = open({ "ITEM_USER_ACCESS_AUTH": 1, "ITEM_GET_ADMIN_ADMINISTRATOR": "Ann",
                                "ITEM_GET_ADMIN_LOCATION": "", "ITEM_GET_ADMIN_TEL_NUMBER": "" })
            compare(screen.adminNameText, "Ann")
            for (var i = 0; i < screen.readOnlyList.length; ++i)
                verify(!screen.readOnlyList[i].enabled)
            mouseClick(screen.buttonSettingsOk)
            mouseClick(screen.buttonSettingsCancel)
            compare(fixture.recorder.calls.length, 0)
        }
    }
}
