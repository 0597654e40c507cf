import QtQuick 2.5
import QtTest 1.1
import QtQuick.Controls 1.4
import QtQml.Models 2.2
import "../upsops"

Item {
    id: page
    width: 900
    height: 800

    UpsOpsFixture {
        id: fixture
    }

    ListModel {
        id: actions
        // "id" cannot be a ListElement role.
        Component.onCompleted: {
            append({ "no": "1", "id": 3, "scriptName": "A" })
            append({ "no": "2", "id": 1, "scriptName": "B" })
        }
        function updateData() {}
    }

    TestCase {
        name: "EventExecSettings"
        when: windowShown

        property var screen: null
        readonly property var warnings: ["2001", "2002", "2003", "2004", "2005", "2006", "2007",
                                         "2008", "2009", "2010", "2011"]

        function open(items) {
            fixture.answers = {}
            fixture.effects = {}
            var values = { "ITEM_USER_ACCESS_AUTH": 0, "ITEM_EVENT_ACTION_EVENT_ID": "" }
            for (var name in items)
                values[name] = items[name]
            fixture.publish(values)
            testContext.setContextProperty("eventActionModel", actions)
            var component = Qt.createComponent("qrc:/qml/EventExecSettings/EventExecSettings.qml")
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

        function branch(k) { return eventInfoModel.getModel(k, 0) }
        function eventIndex(id) {
            var parent = branch(Number(id.charAt(0)) - 1)
            for (var row = 0; row < eventInfoModel.rowCount(parent); ++row) {
                var index = eventInfoModel.index(row, 0, parent)
                if (eventInfoModel.data(index, 258) === id)
                    return index
            }
            return null
        }
        // What the tree view does with a click in multi-selection mode.
        function click(index) {
            var selection = screen.treeView.selection
            selection.setCurrentIndex(index, ItemSelectionModel.NoUpdate)
            selection.select(index, ItemSelectionModel.Toggle)
        }
        function selected(index) { return screen.treeView.selection.isSelected(index) }
        function modify(scriptId, events) {
            fixture.effects["ACT_EVENT_ACTION_MODIFY"] = function() {
                testContext.setContextProperty("ITEM_EVENT_ACTION_EVENT_ID", events)
            }
            return screen.modify(scriptId)
        }

        function test_groupClickSelectsAndClears() {
            open()
            verify(modify(1, ""))
            compare(screen.state, "NotEdit")
            click(branch(1))
            verify(selected(branch(1)))
            compare(screen.eventInfo.getSelectState(), warnings.join(","))
            click(branch(1))
            verify(!selected(branch(1)))
            compare(screen.eventInfo.getSelectState(), "")
        }

        function test_untickingOneEventUnticksItsGroup() {
            open()
            verify(modify(1, warnings.join(",")))
            verify(selected(branch(1)))
            click(eventIndex("2005"))
            verify(!selected(branch(1)))
            compare(screen.eventInfo.getSelectState(),
                    warnings.filter(function(id) { return id !== "2005" }).join(","))
            // Ticking it again does not tick the group again.
            click(eventIndex("2005"))
            verify(!selected(branch(1)))
            compare(screen.eventInfo.getSelectState(), warnings.join(","))
        }

        function test_loadShowsExactlyTheStoredEvents() {
            open()
            verify(modify(1, "3001,,2001,9999"))
            compare(screen.eventInfo.getSelectState(), "2001,3001")
            for (var k = 0; k < 3; ++k)
                verify(!selected(branch(k)))
            compare(fixture.only("sendEvent")[0],
                    ["ACT_EVENT_ACTION_MODIFY", "SCREEN_ID_ACTION_SETTING", "1"])
        }

        function test_submitStoresTheScriptsTicks() {
            open()
            verify(modify(3, "1001"))
            click(eventIndex("2001"))
            verify(screen.buttonOKCancel.buttonOk.enabled)
            fixture.calls = []
            screen.buttonOKCancel.okClicked()
            compare(fixture.stored("ITEM_EVENT_ACTION_SET_SCRIPT_ID"), 3)
            compare(fixture.stored("ITEM_EVENT_ACTION_SET_EVENT_ID"), "1001,2001")
            compare(fixture.sent(), ["ACT_EVENT_ACTION_APPLY"])
            compare(screen.state, "")
        }

        // A failed read must not leave the last script's events for this one.
        function test_failedModifyLoadsNothing() {
            open()
            verify(modify(1, "2001"))
            screen.cancel()
            fixture.answers["ACT_EVENT_ACTION_MODIFY"] = false
            fixture.effects["ACT_EVENT_ACTION_MODIFY"] = undefined
            verify(!screen.modify(3))
            compare(screen.state, "")
            compare(screen.eventInfo.getSelectState(), "")
            verify(!screen.buttonOKCancel.buttonOk.enabled)
            fixture.calls = []
            verify(!screen.submit())
            compare(fixture.sent(), [])
        }

        function test_readOnlyDisablesTreeAndSubmit() {
            open({ "ITEM_USER_ACCESS_AUTH": 1 })
            verify(modify(1, "2001"))
            compare(screen.state, "NotEdit")
            compare(screen.eventInfo.getSelectState(), "2001")
            verify(!screen.treeView.contentItem.enabled)
            verify(!screen.buttonOKCancel.buttonOk.enabled)
            verify(screen.buttonOKCancel.buttonCancel.enabled)
            fixture.calls = []
            screen.buttonOKCancel.cancelClicked()
            compare(fixture.sent(), ["ACT_EVENT_ACTION_CANCEL"])
            compare(screen.state, "")
        }

        // The ticks as a screen reader finds them in the tree.
        function expandAll() {
            for (var k = 0; k < 3; ++k)
                screen.treeView.expand(branch(k))
        }
        function ticks() {
            var found = []
            var nodes = testContext.accessibleNodes(screen)
            for (var i = 0; i < nodes.length; ++i) {
                if (nodes[i].role !== "CheckBox")
                    continue
                for (var o = nodes[i].item; o; o = o.parent) {
                    if (o === screen.treeView) {
                        found.push(nodes[i])
                        break
                    }
                }
            }
            return found
        }

        function test_tickReadsAsItWorks_data() {
            return [
                { tag: "editable", auth: 0, usable: true },
                { tag: "read-only account", auth: 1, usable: false },
            ]
        }

        // A tick is enabled exactly when its row can be ticked (the row
        // takes the click), and reads the row's selection.
        function test_tickReadsAsItWorks(data) {
            open({ "ITEM_USER_ACCESS_AUTH": data.auth })
            verify(modify(1, ""))
            expandAll()
            var shown = ticks().filter(function(n) { return !n.offscreen && !n.invisible })
            verify(shown.length > 0)
            // The first row is the information group.
            var tick = shown[0]
            compare(tick.disabled, !data.usable)
            verify(!tick.checked)
            click(branch(0))
            var after = ticks().filter(function(n) { return n.item === tick.item })
            compare(after.length, 1)
            verify(after[0].checked)
        }

        // Each script keeps the groups its editor left open.
        function test_expandStatePerScript() {
            open()
            verify(modify(5, ""))
            for (var k = 0; k < 3; ++k)
                verify(screen.treeView.isExpanded(branch(k)))
            screen.treeView.collapse(branch(0))
            screen.cancel()
            verify(modify(7, ""))
            verify(screen.treeView.isExpanded(branch(0)))
            screen.cancel()
            verify(modify(5, ""))
            verify(!screen.treeView.isExpanded(branch(0)))
            verify(screen.treeView.isExpanded(branch(1)))
        }

        // Where the tree's rows can be seen, on the screen: its viewport
        // below the column titles, which stay over the rows.
        function rowBand() {
            var view = screen.treeView
            var titles = view.__listView.headerItem
            var top = titles.mapToGlobal(0, titles.height).y
            var corner = view.viewport.mapToGlobal(0, 0)
            return Qt.rect(corner.x, top, view.viewport.width,
                           corner.y + view.viewport.height - top)
        }
        function meets(a, b) {
            return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height
                   && b.y < a.y + a.height
        }
        function ticksByName() {
            var found = {}
            var nodes = ticks()
            for (var i = 0; i < nodes.length; ++i)
                found[nodes[i].name] = nodes[i]
            return found
        }

        function test_ticksFollowTheScrolling_data() {
            return [
                { tag: "down a few rows", rows: 4, right: 0, kept: true, shown: 5 },
                { tag: "a row under the column titles", rows: 2.5, right: 0, kept: true,
                  shown: 5 },
                { tag: "to the end", rows: 1000, right: 0, kept: false, shown: 5 },
                { tag: "a little to the right", rows: 0, right: 20, kept: true, shown: 5 },
                { tag: "the ticks out to the left", rows: 3, right: 300, kept: true, shown: 0 },
            ]
        }

        // After the tree scrolls, each tick is reported where it is drawn
        // now, and shown exactly when some of it lies in the rows' band.
        function test_ticksFollowTheScrolling(data) {
            open()
            verify(modify(1, ""))
            expandAll()
            var view = screen.treeView.flickableItem
            tryVerify(function() { return view.contentHeight > view.height * 2 })
            waitForRendering(screen)
            var before = ticksByName()
            var startY = view.contentY
            var rowHeight = before["Information"].item.parent.height
            verify(rowHeight > 0)
            view.contentY = Math.min(startY + data.rows * rowHeight,
                                     view.contentHeight + view.originY - view.height)
            view.contentX = Math.min(data.right, view.contentWidth - view.width)
            waitForRendering(screen)
            var dy = view.contentY - startY
            var dx = view.contentX
            verify(dx > 0 || dy > 0)
            var band = rowBand()
            var after = ticks()
            var shown = 0
            var moved = 0
            for (var i = 0; i < after.length; ++i) {
                var tick = after[i]
                var at = tick.item.mapToGlobal(0, 0)
                compare(Qt.point(tick.rect.x, tick.rect.y), at, tick.name)
                var old = before[tick.name]
                if (old) {
                    compare(tick.rect.y, old.rect.y - dy, tick.name)
                    compare(tick.rect.x, old.rect.x - dx, tick.name)
                    ++moved
                }
                compare(tick.offscreen, !meets(tick.rect, band), tick.name + " at " + tick.rect)
                if (!tick.offscreen)
                    ++shown
            }
            verify(moved > 0 || !data.kept)
            verify(shown >= data.shown, shown)
            // Nothing under the column titles reads as shown.
            var titles = screen.treeView.__listView.headerItem
            var titleTop = titles.mapToGlobal(0, 0).y
            for (var k = 0; k < after.length; ++k) {
                var r = after[k].rect
                if (r.y >= titleTop && r.y + r.height <= band.y)
                    verify(after[k].offscreen, after[k].name)
            }
        }
    }
}
