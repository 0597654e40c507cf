import QtQuick 2.4
import QtTest 1.1
import QtQuick.Controls 1.4
import "qrc:/qml/CommonComponent/CustomControls"
import "../AccessibleChecks.js" as AccessibleChecks

Item {
    id: page
    width: 400
    height: 400

    TestCase {
        name: "TableAndTooltip"
        when: windowShown

        ListModel {
            id: rows
            Component.onCompleted: {
                for (var i = 0; i < 30; ++i)
                    append({ name: "row " + i })
            }
        }

        Component {
            id: tableComponent
            ExtensionTableView {
                width: 200
                height: 120
                model: rows
                TableViewColumn { role: "name"; title: "Name"; width: 180 }
            }
        }
        ListModel {
            id: entries
        }
        // A list as the console's pages lay theirs out: fewer entries than
        // the view has room for, so that blank rows fill it below them.
        Component {
            id: entryTableComponent
            ExtensionTableView {
                id: entryTable
                width: 300
                height: 160
                model: entries
                rowDelegate: EntryRow {
                    table: entryTable
                    row: styleData.row
                    selected: styleData.selected
                    alternate: styleData.alternate
                    name: typeof styleData.row === "number" && styleData.row >= 0
                          && styleData.row < entries.count ? entries.get(styleData.row).name : ""
                }
                TableViewColumn { role: "name"; title: "Name"; width: 120 }
                TableViewColumn { role: "name"; title: "Again"; width: 120 }
            }
        }
        Component {
            id: tooltipComponent
            ToolTip {
                x: 100
                y: 200
                width: 80
                height: 30
                text: "explains"
            }
        }
        Component {
            id: spyComponent
            SignalSpy {}
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, page, { target: target, signalName: signalName })
        }

        function table(props) {
            var view = createTemporaryObject(tableComponent, page, props)
            waitForRendering(view)
            view.forceActiveFocus()
            return view
        }

        function selectedRows(view) {
            var result = []
            view.selection.forEach(function (row) { result.push(row) })
            return result
        }

        function test_keys_data() {
            return [
                { tag: "down from 3", start: 3, key: Qt.Key_Down, row: 4 },
                { tag: "up from 3", start: 3, key: Qt.Key_Up, row: 2 },
                { tag: "up on first", start: 0, key: Qt.Key_Up, row: 0 },
                { tag: "down on last", start: 29, key: Qt.Key_Down, row: 29 },
            ]
        }

        function test_keys(row) {
            var view = table()
            view.currentRow = row.start
            var up = spy(view, "upKeyPressed")
            var down = spy(view, "downKeyPressed")
            keyClick(row.key)
            compare(view.currentRow, row.row)
            compare(selectedRows(view), [row.row])
            compare(up.count, row.key === Qt.Key_Up ? 1 : 0)
            compare(down.count, row.key === Qt.Key_Down ? 1 : 0)
        }

        function test_noSelection() {
            var view = table({ selectionMode: SelectionMode.NoSelection })
            view.currentRow = 3
            keyClick(Qt.Key_Down)
            compare(view.currentRow, 4)
            compare(selectedRows(view), [])
        }

        // Moving up keeps `upperSideNum` rows above the current one in view.
        function test_scrollUp() {
            var view = table({ upperSideNum: 2 })
            view.currentRow = 20
            view.positionViewAtRow(20, ListView.Beginning)
            var list = view.__listView
            keyClick(Qt.Key_Up)
            compare(view.currentRow, 19)
            tryVerify(function () { return list.indexAt(1, list.contentY + 1) <= 17 })
        }

        function test_scrollDown() {
            var view = table()
            view.currentRow = 0
            for (var i = 0; i < 15; ++i)
                keyClick(Qt.Key_Down)
            compare(view.currentRow, 15)
            var list = view.__listView
            var lastVisible = list.indexAt(1, list.contentY + list.height - 2)
            verify(lastVisible >= 15, "row 15 in view, last visible " + lastVisible)
        }

        function rowNodes(view) {
            return testContext.accessibleNodes(view).filter(function (n) { return n.role === "Row" })
        }

        function test_onlyEntriesAreRows_data() {
            return [{ tag: "empty", names: [] },
                    { tag: "one", names: ["alpha"] },
                    { tag: "three", names: ["alpha", "beta", "gamma"] }]
        }

        // A screen reader finds a row for each entry, named by it and drawn
        // inside the table, and none for the blank rows below the last one;
        // its press chooses the entry.
        function test_onlyEntriesAreRows(data) {
            entries.clear()
            for (var i = 0; i < data.names.length; ++i)
                entries.append({ name: data.names[i] })
            var view = createTemporaryObject(entryTableComponent, page)
            waitForRendering(view)
            var rows = rowNodes(view)
            compare(rows.map(function (n) { return n.name }), data.names)
            var table = AccessibleChecks.nodeFor(testContext, view).rect
            for (var r = 0; r < rows.length; ++r) {
                var at = rows[r].rect
                verify(at.width > 0 && at.height > 0, rows[r].name)
                verify(at.x >= table.x && at.x + at.width <= table.x + table.width,
                       rows[r].name + " at " + at + " in a table at " + table)
                verify(rows[r].selectable && !rows[r].selected, rows[r].name)
            }
            if (rows.length < 2)
                return
            verify(testContext.pressAccessible(rows[1].item))
            compare(view.currentRow, 1)
            compare(selectedRows(view), [1])
            verify(rowNodes(view)[1].selected)
        }

        function test_tooltip() {
            var tip = createTemporaryObject(tooltipComponent, page)
            waitForRendering(tip)
            verify(!tip.rectLabel.visible)
            mouseMove(tip, 10, 10)
            tryVerify(function () { return tip.rectLabel.visible })
            compare(tip.rectLabel.width, tip.rectLabel.children[0].width + 4)
            compare(tip.rectLabel.height, tip.rectLabel.children[0].height + 4)
            compare(tip.rectLabel.y + tip.rectLabel.height, 0)
            mouseMove(page, 5, 5)
            tryVerify(function () { return !tip.rectLabel.visible })
        }
    }
}
