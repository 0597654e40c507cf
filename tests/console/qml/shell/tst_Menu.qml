import QtQuick 2.4
import QtTest 1.1

Item {
    id: page
    width: 300
    height: 800

    ShellFixture {
        id: fixture
    }

    TestCase {
        name: "Menu"
        when: windowShown

        property var menu: null

        function make(properties) {
            var published = properties || {}
            if (published.contentsScreenId === undefined)
                published.contentsScreenId = "SCREEN_ID_TOP"
            fixture.publish(published)
            var component = Qt.createComponent("qrc:/qml/CommonComponent/Menu/MainMenu.qml")
            compare(component.status, Component.Ready, component.errorString())
            menu = component.createObject(page)
            verify(menu)
            waitForRendering(menu)
            fixture.recorder.clear()
            return menu
        }

        function cleanup() {
            if (menu)
                menu.destroy()
            menu = null
        }

        function comp() {
            return menu.children[1]
        }
        function list() {
            return comp().listView
        }
        function group(caption) {
            for (var i = 0; i < list().count; ++i) {
                var item = list().itemAtIndex(i)
                if (item && item.groupCaption === caption)
                    return item
            }
            fail("no group " + caption)
        }
        function header(caption) {
            return group(caption).children[0]
        }
        function sub(groupCaption, caption) {
            var g = group(groupCaption)
            for (var i = 0; i < g.repeater1.count; ++i) {
                if (g.repeater1.itemAt(i).text === caption)
                    return g.repeater1.itemAt(i)
            }
            fail("no entry " + caption)
        }
        function openGroup(caption) {
            mouseClick(header(caption))
            var g = group(caption)
            tryCompare(g, "height", 40 * (1 + g.expandedItemCount))
        }
        // The console shows the page of a screen, as it does after a
        // transition it carried out.
        function shows(screenId) {
            testContext.setContextProperty("contentsScreenId", screenId)
        }
        function showFullMenu() {
            mouseClick(header("Detail Setting"))
            compare(list().model, comp().mainModel)
            fixture.recorder.clear()
        }
        // every sub-entry of the full menu: [group, caption, enabled]
        function subEntries() {
            var found = []
            for (var i = 0; i < list().count; ++i) {
                var g = list().itemAtIndex(i)
                for (var j = 0; j < g.repeater1.count; ++j) {
                    var entry = g.repeater1.itemAt(j)
                    found.push([g.groupCaption, entry.text, entry.enabled])
                    compare(String(entry.fontColor), entry.enabled ? "#0350bb" : "#777777", entry.text)
                }
            }
            return found
        }

        function test_start() {
            make()
            compare(list().model, comp().easyModel)
            var top = list().itemAtIndex(1)
            compare(top.groupCaption, "Top")
            verify(top.expanded)
            verify(top.listItemSelected)
            compare(menu.authIDList.length, 20)
        }

        function test_greying_data() {
            return [
                { tag: "level 2 with event log only", auth: 2, screen: ["UA_EVE"], type: 1,
                  enabled: ["Event Log", "Log Off"] },
                { tag: "level 2 nothing granted, type 0", auth: 2, screen: [], type: 0,
                  enabled: ["User Access Right Setting", "Log Off"] },
                { tag: "level 2 several", auth: 2, screen: ["UA_STD", "UA_UPS_SET", "UA_VER", "UA_USE_ACC"], type: 1,
                  enabled: ["Shutdown Parameter Setting", "UPS Setting", "Log Off", "Version Information"] },
            ]
        }

        function test_greying(row) {
            make({ "ITEM_USER_ACCESS_AUTH": row.auth, "ITEM_USER_ACCESS_SCREEN": row.screen,
                   "ITEM_USER_ACCESS_ACCOUNT_TYPE": row.type })
            showFullMenu()
            var entries = subEntries()
            compare(entries.length, 22)
            var enabled = []
            for (var i = 0; i < entries.length; ++i) {
                if (entries[i][2])
                    enabled.push(entries[i][1])
            }
            compare(enabled, row.enabled)
            for (var k = 0; k < list().count; ++k)
                verify(list().itemAtIndex(k).children[0].enabled, "headers stay usable")
        }

        function test_greyingOtherLevels_data() {
            return [
                { tag: "level 0 type 0", auth: 0, type: 0, rightsEntry: true },
                { tag: "level 0 type 1", auth: 0, type: 1, rightsEntry: false },
                { tag: "read-only type 1", auth: 1, type: 1, rightsEntry: false },
                { tag: "text 2 is not level 2", auth: "2", type: 0, rightsEntry: true },
            ]
        }

        function test_greyingOtherLevels(row) {
            make({ "ITEM_USER_ACCESS_AUTH": row.auth, "ITEM_USER_ACCESS_SCREEN": [],
                   "ITEM_USER_ACCESS_ACCOUNT_TYPE": row.type })
            showFullMenu()
            var entries = subEntries()
            for (var i = 0; i < entries.length; ++i) {
                var expected = entries[i][1] === "User Access Right Setting" ? row.rightsEntry : true
                compare(entries[i][2], expected, entries[i][1])
            }
        }

        // A greyed entry takes no click.
        function test_greyedEntryTakesNoClick() {
            make({ "ITEM_USER_ACCESS_AUTH": 2, "ITEM_USER_ACCESS_SCREEN": ["UA_EVE"] })
            showFullMenu()
            openGroup("Log")
            mouseClick(sub("Log", "Data Log"))
            compare(fixture.recorder.only("transitionScreen"), [])
            mouseClick(sub("Log", "Event Log"))
            compare(fixture.recorder.only("transitionScreen"), [["SCREEN_ID_EVENT_LOG"]])
        }

        // The greying follows a change of the rights.
        function test_rightsChange() {
            make({ "ITEM_USER_ACCESS_AUTH": 2, "ITEM_USER_ACCESS_SCREEN": [] })
            showFullMenu()
            verify(!sub("Log", "Data Log").enabled)
            testContext.setContextProperty("ITEM_USER_ACCESS_SCREEN", ["UA_DAT"])
            verify(sub("Log", "Data Log").enabled)
            testContext.setContextProperty("ITEM_USER_ACCESS_AUTH", 0)
            verify(sub("Log", "Event Log").enabled)
        }

        // Assistive tools find every heading and entry by its caption, and
        // their press does what a click does; a greyed entry takes none.
        function test_accessibleEntries() {
            make({ "ITEM_USER_ACCESS_AUTH": 2, "ITEM_USER_ACCESS_SCREEN": ["UA_EVE"] })
            showFullMenu()
            var named = []
            var nodes = testContext.accessibleNodes(menu)
            for (var n = 0; n < nodes.length; ++n) {
                if (nodes[n].role === "MenuItem")
                    named.push(nodes[n].name)
            }
            var captions = []
            for (var i = 0; i < list().count; ++i) {
                var g = list().itemAtIndex(i)
                captions.push(g.groupCaption)
                for (var j = 0; j < g.repeater1.count; ++j)
                    captions.push(g.repeater1.itemAt(j).text)
            }
            compare(named, captions)
            openGroup("Log")
            verify(testContext.pressAccessible(sub("Log", "Data Log")))
            compare(fixture.recorder.only("transitionScreen"), [])
            verify(testContext.pressAccessible(sub("Log", "Event Log")))
            compare(fixture.recorder.only("transitionScreen"), [["SCREEN_ID_EVENT_LOG"]])
            shows("SCREEN_ID_EVENT_LOG")
            verify(sub("Log", "Event Log").selected)
            verify(testContext.pressAccessible(header("Schedule")))
            tryCompare(group("Schedule"), "height", 40 * (1 + group("Schedule").expandedItemCount))
            verify(!group("Log").expanded)
        }

        function selectedTold() {
            return testContext.accessibleNodes(menu).filter(function (n) {
                return n.role === "MenuItem" && n.selected
            }).map(function (n) { return n.name })
        }

        // What shows chosen is what a screen reader is told selected: the
        // page shown's entry and its group's heading, never a group only
        // opened.
        function test_shownPageToldSelected() {
            make()
            compare(selectedTold(), ["Top"])
            showFullMenu()
            openGroup("Log")
            compare(selectedTold(), ["Top"])
            mouseClick(sub("Log", "Event Log"))
            shows("SCREEN_ID_EVENT_LOG")
            tryCompare(sub("Log", "Event Log"), "selected", true)
            compare(selectedTold(), ["Log", "Event Log"])
            openGroup("Schedule")
            compare(selectedTold(), ["Log", "Event Log"])
        }

        function test_switchMenus() {
            make()
            mouseClick(header("Detail Setting"))
            compare(list().model, comp().mainModel)
            compare(fixture.recorder.only("transitionScreen"), [["SCREEN_ID_TOP"]])
            var top = list().itemAtIndex(1)
            compare(top.groupCaption, "Top")
            verify(top.expanded)
            verify(top.listItemSelected)
            fixture.recorder.clear()
            mouseClick(header("Easy Setting"))
            compare(list().model, comp().easyModel)
            compare(fixture.recorder.only("transitionScreen"), [["SCREEN_ID_TOP"]])
            verify(list().itemAtIndex(1).listItemSelected)
        }

        function test_logOff() {
            make()
            mouseClick(header("Log Off"))
            tryCompare(group("Log Off"), "height", 80)
            mouseClick(sub("Log Off", "Log Off"))
            compare(fixture.recorder.only("transitionScreen"), [["SCREEN_ID_LOGOFF"], ["SCREEN_ID_LOGOFF"]])
        }

        function test_headers() {
            make()
            showFullMenu()
            var clicks = []
            var record = function (caption, screenId) { clicks.push(screenId) }
            comp().itemClicked.connect(record)
            openGroup("Schedule")
            compare(clicks, [])
            // An opened group is not the page shown: the top page stays chosen.
            verify(!group("Schedule").listItemSelected)
            verify(group("Top").listItemSelected)
            openGroup("Script Setting")
            compare(clicks, ["SCREEN_ID_SCRIPT_SETTING"])
            verify(!group("Schedule").expanded)
            verify(!group("Schedule").listItemSelected)
            mouseClick(header("Top"))
            compare(clicks, ["SCREEN_ID_SCRIPT_SETTING", "SCREEN_ID_TOP"])
            compare(fixture.recorder.only("transitionScreen"), [["SCREEN_ID_TOP"]])
            comp().itemClicked.disconnect(record)
        }

        function test_subEntries() {
            make()
            showFullMenu()
            openGroup("Log")
            mouseClick(sub("Log", "Event Log"))
            // Chosen once its page shows, not on the click.
            verify(!sub("Log", "Event Log").selected)
            verify(!group("Log").listItemSelected)
            shows("SCREEN_ID_EVENT_LOG")
            verify(sub("Log", "Event Log").selected)
            verify(group("Log").listItemSelected)
            verify(!group("Top").listItemSelected)
            mouseClick(sub("Log", "Data Log"))
            shows("SCREEN_ID_DATA_LOG")
            verify(!sub("Log", "Event Log").selected)
            verify(sub("Log", "Data Log").selected)
            verify(group("Log").listItemSelected)
            compare(fixture.recorder.only("transitionScreen"), [["SCREEN_ID_EVENT_LOG"], ["SCREEN_ID_DATA_LOG"]])
            // Opening another group leaves the page shown chosen, and the
            // opened group's heading not.
            openGroup("Schedule")
            verify(group("Log").listItemSelected)
            verify(!group("Schedule").listItemSelected)
            verify(!group("Log").expanded)
            tryCompare(sub("Log", "Data Log"), "activeFocusOnTab", false)
        }

        function test_returnKey() {
            make()
            showFullMenu()
            openGroup("Log")
            var entry = sub("Log", "Event Log")
            entry.forceActiveFocus()
            keyClick(Qt.Key_Enter)
            compare(fixture.recorder.only("transitionScreen"), [])
            keyClick(Qt.Key_Return)
            compare(fixture.recorder.only("transitionScreen"), [["SCREEN_ID_EVENT_LOG"]])
        }

        function test_webPages_data() {
            return [
                { tag: "online manual", entry: "Online Manual", url: "https://example.com/help", opened: ["https://example.com/help"] },
                { tag: "product page", entry: "Product Home Page", url: "https://example.com/product", opened: ["https://example.com/product"] },
                { tag: "plain http", entry: "User Registry Page", url: "http://example.com/register", opened: ["http://example.com/register"] },
                { tag: "file refused", entry: "Online Manual", url: "file:///etc/passwd", opened: [] },
                { tag: "other scheme refused", entry: "Product Home Page", url: "ftp://example.com/x", opened: [] },
                { tag: "empty refused", entry: "User Registry Page", url: "", opened: [] },
            ]
        }

        function test_webPages(row) {
            var urls = { "URL_HELP_PAGE": "https://example.com/help", "URL_PRODUCT_PAGE": "https://example.com/product",
                         "URL_REGISTER_PAGE": "https://example.com/register" }
            var key = row.entry === "Online Manual" ? "URL_HELP_PAGE"
                    : (row.entry === "Product Home Page" ? "URL_PRODUCT_PAGE" : "URL_REGISTER_PAGE")
            urls[key] = row.url
            make(urls)
            testContext.recordOpenedUrls()
            var before = testContext.openedUrls().length
            openGroup("Help")
            mouseClick(sub("Help", row.entry))
            compare(testContext.openedUrls().slice(before), row.opened)
            compare(fixture.recorder.only("transitionScreen"), [])
        }
    }
}
