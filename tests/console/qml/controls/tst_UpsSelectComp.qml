import QtQuick 2.4
import QtTest 1.1
import "qrc:/qml/CommonComponent/UpsSelectComp"

Item {
    id: page
    width: 900
    height: 300

    TestCase {
        name: "UpsSelectComp"
        when: windowShown

        Component {
            id: selectorComponent
            UpsSelectComp {}
        }
        Component {
            id: modelComponent
            FakeUpsListModel {}
        }
        Component {
            id: spyComponent
            SignalSpy {}
        }

        function upsRows(count) {
            var rows = []
            for (var i = 0; i < count; ++i)
                rows.push({ id: "ups" + i, comport: "USB" + i, model: "Model " + i, upsState: i % 9, batteryState: 0 })
            return rows
        }

        function make(rows, props) {
            var model = createTemporaryObject(modelComponent, page, { rows: rows })
            var properties = props || {}
            properties.model = model
            var selector = createTemporaryObject(selectorComponent, page, properties)
            verify(selector)
            return selector
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, page, { target: target, signalName: signalName })
        }

        function shownTiles(selector) {
            var shown = []
            for (var i = 0; i < selector.upsRect.length; ++i) {
                if (selector.upsRect[i].visible)
                    shown.push(selector.upsRect[i].ups_id)
            }
            return shown
        }

        function highlighted(selector) {
            var rows = []
            for (var i = 0; i < selector.upsRect.length; ++i) {
                if (String(selector.upsRect[i].color) === "#85cee3")
                    rows.push(i)
            }
            return rows
        }

        function test_rows_data() {
            return [
                { tag: "one", count: 1, shown: ["ups0"] },
                { tag: "two", count: 2, shown: ["ups0", "ups1"] },
                { tag: "eight", count: 8, shown: ["ups0", "ups1", "ups2", "ups3", "ups4", "ups5", "ups6", "ups7"] },
                { tag: "nine", count: 9, shown: ["ups0", "ups1", "ups2", "ups3", "ups4", "ups5", "ups6", "ups7"] },
            ]
        }

        // Every refresh of a non-empty list ends with a pick of the remembered row.
        function test_rows(row) {
            var selector = make(upsRows(row.count))
            var clicked = spy(selector, "selectUPSClicked")
            var states = spy(selector, "selectUPSStates")
            selector.execDisp()
            compare(shownTiles(selector), row.shown)
            compare(clicked.count, 1)
            compare(clicked.signalArguments[0][0], "ups0")
            compare(clicked.signalArguments[0][1], "USB0")
            compare(clicked.signalArguments[0][2], "Model 0")
            compare(clicked.signalArguments[0][3], 0)
            compare(states.count, 1)
            compare(highlighted(selector), [0])
            verify(selector.upsRect[0].checked)
            compare(selector.model.selectedUpsId, "ups0")
            // hidden tiles keep empty texts and ids and take no room
            for (var i = row.shown.length; i < 8; ++i) {
                compare(selector.upsRect[i].ups_id, "")
                compare(selector.upsRect[i].ups_port.text, "")
            }
            // the selector is 20 px high per shown tile
            tryCompare(selector.children[0], "height", 20 * row.shown.length)
        }

        function test_empty() {
            var selector = make([])
            var none = spy(selector, "selectUPSNone")
            var clicked = spy(selector, "selectUPSClicked")
            selector.execDisp()
            compare(none.count, 1)
            compare(clicked.count, 0)
            compare(shownTiles(selector), [])
            compare(selector.model.selectRow, 0)
        }

        // The port column of every shown tile is 20 px wider than the wider
        // of 100 px and the widest port text.
        function test_portWidth() {
            var rows = upsRows(2)
            rows[1].comport = "/dev/ttyUSB0-with-a-rather-long-port-name"
            var selector = make(rows)
            var widest = Math.max(100, selector.upsRect[0].ups_port.paintedWidth,
                                  selector.upsRect[1].ups_port.paintedWidth)
            verify(widest > 100)
            compare(selector.upsRect[0].ups_port_width, widest + 20)
            compare(selector.upsRect[1].ups_port_width, widest + 20)

            var single = make(upsRows(1))
            compare(single.upsRect[0].ups_port_width, 120)
        }

        function test_shrinkUnderSelection() {
            var selector = make(upsRows(3))
            selector.selectUPSFunction("ups2", "USB2", "Model 2", 2)
            compare(selector.model.selectRow, 2)
            var clicked = spy(selector, "selectUPSClicked")
            selector.model.rows = upsRows(2)
            selector.execDisp()
            compare(clicked.count, 1)
            compare(clicked.signalArguments[0][3], 0)
            compare(clicked.signalArguments[0][0], "ups0")
            compare(highlighted(selector), [0])
            verify(selector.upsRect[0].checked)
            verify(!selector.upsRect[2].visible)
        }

        function test_clickFourthTile() {
            var selector = make(upsRows(5))
            var clicked = spy(selector, "selectUPSClicked")
            var states = spy(selector, "selectUPSStates")
            var order = []
            selector.selectUPSClicked.connect(function () { order.push("clicked") })
            selector.selectUPSStates.connect(function () { order.push("states") })
            waitForRendering(selector)
            mouseClick(selector.upsRect[3].ups_select)
            compare(selector.model.selectRow, 3)
            compare(selector.model.selectedUpsId, "ups3")
            compare(highlighted(selector), [3])
            verify(selector.upsRect[3].checked)
            verify(!selector.upsRect[0].checked)
            compare(clicked.count, 1)
            var args = clicked.signalArguments[0]
            compare([args[0], args[1], args[2], args[3]], ["ups3", "USB3", "Model 3", 3])
            compare(states.count, 1)
            compare(states.signalArguments[0][0], 3)
            compare(order, ["clicked", "states"])
        }

        function test_topPageColumns_data() {
            return [
                { tag: "top page", state: "State_Top", shown: true },
                { tag: "other screens", state: "State_Other", shown: false },
            ]
        }

        function test_topPageColumns(row) {
            var rows = upsRows(1)
            rows[0].upsState = 7
            rows[0].batteryState = 5
            var selector = make(rows, { state: row.state })
            var tile = selector.upsRect[0]
            compare(tile.ups_status.text, "Backing up")
            compare(tile.battery_status.text, "Charging")
            compare(tile.ups_info_status.visible, row.shown)
            compare(tile.ups_info_battery_status.visible, row.shown)
        }

        // The model is asked again on every refresh.
        function test_refreshReadsTheModel() {
            var selector = make(upsRows(2))
            var updates = selector.model.updates
            selector.execDisp()
            compare(selector.model.updates, updates + 1)
        }
    }
}
