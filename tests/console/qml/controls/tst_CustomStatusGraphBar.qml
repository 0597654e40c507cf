import QtQuick 2.5
import QtTest 1.1
import "qrc:/qml/CommonComponent/CustomControls"

Item {
    id: page
    width: 600
    height: 100

    TestCase {
        name: "CustomStatusGraphBar"
        when: windowShown

        Component {
            id: barComponent
            CustomStatusGraphBar {}
        }

        // children of the bar: upper line, lower line, fill (with the six scale labels)
        function parts(bar) {
            return { upper: bar.children[0], lower: bar.children[1], fill: bar.children[2] }
        }

        function test_bar_data() {
            return [
                { tag: "defaults 125", props: { progValue: 125 },
                  fill: 50, colour: "#ff0000", upperShown: false, lowerShown: false,
                  scale: ["0", "50", "100", "150", "200", "250"] },
                { tag: "frequency in limits", props: { progWidth: 530, scaleNum: 40, scaleOffset: 5, progValue: 50, lowerLimit: 45, upperLimit: 55 },
                  fill: 212, colour: "#3987f3", upperX: 318, lowerX: 106, upperShown: true, lowerShown: true,
                  scale: ["40", "45", "50", "55", "60", "65"] },
                { tag: "frequency above upper", props: { progWidth: 530, scaleNum: 40, scaleOffset: 5, progValue: 56, lowerLimit: 45, upperLimit: 55 },
                  fill: 318 + 21.2, colour: "#ff0000", upperShown: true, lowerShown: true },
                { tag: "capacity limit past end", props: { progWidth: 530, scaleNum: 0, scaleOffset: 25, progValue: 100, lowerLimit: 0, upperLimit: 999 },
                  fill: 424, colour: "#3987f3", upperShown: false, lowerShown: false },
                { tag: "capacity at 999", props: { progWidth: 530, scaleNum: 0, scaleOffset: 25, progValue: 999, lowerLimit: 0, upperLimit: 999 },
                  fill: 530, colour: "#3987f3" },
                { tag: "offset 0 spans 100", props: { scaleNum: 20, scaleOffset: 0, progValue: 70 },
                  fill: 50, scale: ["20", "20", "20", "20", "20", "20"] },
                { tag: "above the end", props: { progValue: 1000 }, fill: 100 },
                { tag: "below the start", props: { scaleNum: 40, scaleOffset: 5, progValue: 30 }, fill: -40 },
                { tag: "limit at scale start hidden", props: { scaleNum: 40, scaleOffset: 5, lowerLimit: 40, upperLimit: 65 },
                  lowerShown: false, upperShown: true, upperX: 100 },
                { tag: "limit just past end hidden", props: { scaleNum: 40, scaleOffset: 5, lowerLimit: 41, upperLimit: 66 },
                  lowerShown: true, lowerX: 4, upperShown: false },
            ]
        }

        function test_bar(row) {
            var bar = createTemporaryObject(barComponent, page, row.props)
            var p = parts(bar)
            if (row.fill !== undefined) {
                if (row.fill > 0)
                    fuzzyCompare(p.fill.width, row.fill, 0.001)
                else
                    verify(p.fill.width <= 0)
            }
            if (row.colour !== undefined)
                compare(String(p.fill.color), row.colour)
            if (row.upperShown !== undefined)
                compare(p.upper.visible, row.upperShown, "upper line")
            if (row.lowerShown !== undefined)
                compare(p.lower.visible, row.lowerShown, "lower line")
            if (row.upperX !== undefined)
                fuzzyCompare(p.upper.x, row.upperX, 0.001)
            if (row.lowerX !== undefined)
                fuzzyCompare(p.lower.x, row.lowerX, 0.001)
            if (row.scale !== undefined) {
                for (var k = 0; k < 6; ++k)
                    compare(p.fill.children[k].text, row.scale[k], "scale " + (k + 1))
            }
        }

        function test_scalePositions() {
            var bar = createTemporaryObject(barComponent, page, { progWidth: 530, progValue: 0 })
            var fill = parts(bar).fill
            for (var k = 0; k < 6; ++k)
                fuzzyCompare(fill.children[k].x, 530 * k / 5 - 8, 0.001)
        }
    }
}
