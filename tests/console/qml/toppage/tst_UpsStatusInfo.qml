import QtQuick 2.4
import QtTest 1.1
import "qrc:/qml/TopPage"
import "../AccessibleChecks.js" as AccessibleChecks

Item {
    id: page
    width: 820
    height: 260

    TopPageFixture {
        id: fixture
    }

    TestCase {
        name: "UpsStatusInfo"
        when: windowShown

        property var panel: null

        Component {
            id: panelComponent
            UpsStatusInfo {}
        }
        Component {
            id: datesComponent
            UpsBatteryDate {}
        }

        function init() {
            fixture.publish()
            panel = createTemporaryObject(panelComponent, page)
            verify(panel)
        }

        function fillColour(row) {
            return String(panel.bars[row].children[2].color)
        }

        function test_insertComma_data() {
            return [
                { tag: "1005", value: 1005, text: "100.5" },
                { tag: "500", value: 500, text: "50.0" },
                { tag: "5", value: 5, text: "0.5" },
                { tag: "-5", value: -5, text: "-0.5" },
                { tag: "-12", value: -12, text: "-1.2" },
                // Zero reads as the other readings do, beside "100.0".
                { tag: "0", value: 0, text: "0.0" },
            ]
        }

        // The four decimal fields show tenths; load and battery show the
        // percent as it came.
        function test_insertComma(row) {
            compare(panel.insertComma(row.value), row.text)
            fixture.set({ "ITEM_UPS_INPUT_VOLTAGE": row.value, "ITEM_UPS_OUTPUT_FREQ": row.value,
                          "ITEM_UPS_CONNECT_CAPACITY": row.value })
            compare(panel.valueFields[0].text, row.text)
            compare(panel.valueFields[3].text, row.text)
            compare(panel.valueFields[4].text, String(row.value))
        }

        function test_voltageScale_data() {
            return [
                { tag: "24.0 V reference", reference: 240, reading: 0, num: 0, offset: 10 },
                { tag: "reference of exactly 10.0 V", reference: 100, reading: 0, num: 40, offset: 20 },
                { tag: "reference of exactly 40.0 V", reference: 400, reading: 0, num: 40, offset: 20 },
                { tag: "reading above 180 V", reference: 1000, reading: 1805, num: 80, offset: 40 },
                { tag: "reference above 180 V", reference: 2300, reading: 0, num: 80, offset: 40 },
                { tag: "exactly 180 V", reference: 1800, reading: 1800, num: 40, offset: 20 },
                { tag: "no data", reference: 0, reading: 0, num: 40, offset: 20 },
            ]
        }

        function test_voltageScale(row) {
            fixture.set({ "ITEM_UPS_GRAPH_INPUT_VOLTAGE": row.reference, "ITEM_UPS_INPUT_VOLTAGE": row.reading })
            compare(panel.powerInScaleNum, row.num)
            compare(panel.powerInScaleOffset, row.offset)
            // The output bar follows its own items alone.
            compare(panel.powerOutScaleNum, 40)
            fixture.set({ "ITEM_UPS_GRAPH_OUTPUT_VOLTAGE": row.reference, "ITEM_UPS_OUTPUT_VOLUTAGE": row.reading })
            compare(panel.powerOutScaleNum, row.num)
            compare(panel.powerOutScaleOffset, row.offset)
        }

        function test_barColours_data() {
            var borders = { "ITEM_UPS_GRAPH_INPUT_VOLTAGE": 1000, "ITEM_UPS_GRAPH_INPUT_VOLTAGE_LE": 900,
                            "ITEM_UPS_GRAPH_INPUT_VOLTAGE_HE": 1100, "ITEM_UPS_GRAPH_OUTPUT_FREQUENCY_L": 470,
                            "ITEM_UPS_GRAPH_OUTPUT_FREQUENCY_H": 530, "ITEM_UPS_GRAPH_BATTERY_LEBEL_L": 20 }
            function withBorders(items) {
                var all = {}
                for (var b in borders)
                    all[b] = borders[b]
                for (var i in items)
                    all[i] = items[i]
                return all
            }
            var blue = "#3987f3", red = "#ff0000"
            return [
                { tag: "input at the lower limit", items: withBorders({ "ITEM_UPS_INPUT_VOLTAGE": 900 }), bar: 0, colour: blue },
                { tag: "input below the lower limit", items: withBorders({ "ITEM_UPS_INPUT_VOLTAGE": 899 }), bar: 0, colour: red },
                { tag: "input at the upper limit", items: withBorders({ "ITEM_UPS_INPUT_VOLTAGE": 1100 }), bar: 0, colour: blue },
                { tag: "input above the upper limit", items: withBorders({ "ITEM_UPS_INPUT_VOLTAGE": 1101 }), bar: 0, colour: red },
                { tag: "output frequency within", items: withBorders({ "ITEM_UPS_OUTPUT_FREQ": 500 }), bar: 3, colour: blue },
                { tag: "output frequency above", items: withBorders({ "ITEM_UPS_OUTPUT_FREQ": 531 }), bar: 3, colour: red },
                { tag: "load of 99 %", items: withBorders({ "ITEM_UPS_CONNECT_CAPACITY": 99 }), bar: 4, colour: blue },
                { tag: "load of 100 %", items: withBorders({ "ITEM_UPS_CONNECT_CAPACITY": 100 }), bar: 4, colour: red },
                { tag: "battery at its limit", items: withBorders({ "ITEM_UPS_BATTERY_CAPACITY": 20 }), bar: 5, colour: blue },
                { tag: "battery below its limit", items: withBorders({ "ITEM_UPS_BATTERY_CAPACITY": 19 }), bar: 5, colour: red },
                { tag: "battery full", items: withBorders({ "ITEM_UPS_BATTERY_CAPACITY": 100 }), bar: 5, colour: blue },
            ]
        }

        // Blue at a limit, red beyond it.
        function test_barColours(row) {
            fixture.set(row.items)
            compare(fillColour(row.bar), row.colour)
        }

        // After a reset: zeros, empty and blue bars, the 40-140 V scales, the
        // load bar's limit at 0 and no limit markers.
        function test_noUpsData() {
            var texts = []
            for (var i = 0; i < 6; ++i) {
                texts.push(panel.valueFields[i].text)
                compare(fillColour(i), "#3987f3")
                verify(panel.bars[i].children[2].width <= 0)
                verify(!panel.bars[i].children[0].visible)
                verify(!panel.bars[i].children[1].visible)
            }
            compare(texts, ["0.0", "0.0", "0.0", "0.0", "0", "0"])
            compare([panel.powerInScaleNum, panel.powerOutScaleNum], [40, 40])
            compare(panel.connectCapaUpperLimit, 0)
            compare([panel.periodicityInScaleNum, panel.periodicityInScaleOffset], [40, 5])
            compare([panel.batteryCapaScaleOffset, panel.batteryCapaUpperLimit], [25, 999])
        }

        // A screen reader reads each value by its row's title, the reading
        // being its text.
        function test_valuesNamedByTheirTitles() {
            fixture.set({ "ITEM_UPS_INPUT_VOLTAGE": 1000, "ITEM_UPS_OUTPUT_VOLUTAGE": 1005,
                          "ITEM_UPS_INPUT_FREQ": 600, "ITEM_UPS_OUTPUT_FREQ": 599,
                          "ITEM_UPS_CONNECT_CAPACITY": 25, "ITEM_UPS_BATTERY_CAPACITY": 100 })
            waitForRendering(panel)
            var read = panel.valueFields.map(function (field) {
                var node = AccessibleChecks.nodeFor(testContext, field)
                return node.name + "=" + node.text
            })
            compare(read, ["Input Voltage=100.0", "Output Voltage=100.5", "Input Frequency=60.0",
                           "Output Frequency=59.9", "Connection Load=25", "Battery Level=100"])
        }

        function test_units() {
            compare(panel.valueFields[0].width, Qt.platform.os === "osx" ? 45 : 42)
            verify(panel.valueFields[0].readOnly)
        }

        function test_dates() {
            fixture.set({ "ITEM_BATTERY_DATE": "2025-04-01", "ITEM_BATTERY_EXCHANGE": "--------",
                          "ITEM_NEXT_SHUTDOWN": "2026-12-24 18:05", "ITEM_NEXT_STARTUP": "" })
            var dates = createTemporaryObject(datesComponent, page)
            compare([dates.batteryDate.text, dates.batteryExchange.text, dates.nextShutdown.text,
                     dates.nextStartup.text], ["2025-04-01", "--------", "2026-12-24 18:05", ""])
        }
    }
}
