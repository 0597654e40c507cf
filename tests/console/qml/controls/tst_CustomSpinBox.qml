import QtQuick 2.4
import QtTest 1.1
import "qrc:/qml/CommonComponent/CustomControls"

Item {
    id: page
    width: 300
    height: 100

    TestCase {
        anchors.fill: parent
        name: "CustomSpinBox"
        when: windowShown

        Component {
            id: spinBoxComponent
            CustomSpinBox {}
        }

        function make(props) {
            var box = createTemporaryObject(spinBoxComponent, page, props)
            verify(box)
            return box
        }

        // One step from `value` in the direction `up`.
        function test_step_data() {
            return [
                { tag: "9 up clamps to max", value: 9, min: 0, max: 9, step: 1, up: true, expected: 9 },
                { tag: "0 down clamps to min", value: 0, min: 0, max: 9, step: 1, up: false, expected: 0 },
                { tag: "55 up snaps", value: 55, step: 10, up: true, expected: 60 },
                { tag: "55 down snaps", value: 55, step: 10, up: false, expected: 50 },
                { tag: "60 up", value: 60, step: 10, up: true, expected: 70 },
                { tag: "60 down", value: 60, step: 10, up: false, expected: 50 },
                { tag: "65 down", value: 65, step: 10, up: false, expected: 60 },
                { tag: "coarse 50 up", value: 50, step: 10, step2: 60, threshold: 60, up: true, expected: 60 },
                { tag: "coarse 60 up", value: 60, step: 10, step2: 60, threshold: 60, up: true, expected: 120, max: 200 },
                { tag: "coarse 120 down", value: 120, step: 10, step2: 60, threshold: 60, up: false, expected: 60, max: 200 },
                { tag: "coarse 60 down", value: 60, step: 10, step2: 60, threshold: 60, up: false, expected: 50 },
                { tag: "coarse 90 up", value: 90, step: 10, step2: 60, threshold: 60, up: true, expected: 120, max: 200 },
                { tag: "coarse 90 down", value: 90, step: 10, step2: 60, threshold: 60, up: false, expected: 60 },
                { tag: "threshold without step2", value: 60, step: 10, step2: 0, threshold: 30, up: true, expected: 70 },
                { tag: "above max steps down to max", value: 100, min: 0, max: 60, step: 1, up: false, expected: 60 },
                { tag: "below min steps up to min", value: -20, min: 0, max: 60, step: 1, up: true, expected: 0 },
            ]
        }

        function test_step(row) {
            var box = make({
                value: row.value,
                min: row.min !== undefined ? row.min : 0,
                max: row.max !== undefined ? row.max : 100,
                step: row.step,
                step2: row.step2 !== undefined ? row.step2 : 0,
                thresholdStep2: row.threshold !== undefined ? row.threshold : 0
            })
            box.updateValue(box.decideStep(row.up))
            compare(box.value, row.expected)
        }

        function test_coarseSequence() {
            var box = make({ value: 0, max: 36000, step: 10, step2: 60, thresholdStep2: 60 })
            var up = []
            for (var i = 0; i < 8; ++i) {
                box.updateValue(box.decideStep(true))
                up.push(box.value)
            }
            compare(up, [10, 20, 30, 40, 50, 60, 120, 180])
            var down = []
            for (i = 0; i < 4; ++i) {
                box.updateValue(box.decideStep(false))
                down.push(box.value)
            }
            compare(down, [120, 60, 50, 40])
        }

        // Only a step clamps: a value set by the screen is shown as it is.
        function test_setValueIsNotClamped() {
            var box = make({ value: 100, max: 60, step: 1 })
            compare(box.value, 100)
            compare(box.children[1].children[0].text, "100")
        }

        function test_gestures() {
            var box = make({ value: 50, step: 10 })
            waitForRendering(box)
            var field = box.children[1].children[0]
            var upButton = box.children[1].children[1]
            var downButton = box.children[1].children[2]
            field.forceActiveFocus()
            keyClick(Qt.Key_Up)
            compare(box.value, 60)
            keyClick(Qt.Key_Down)
            compare(box.value, 50)
            mouseClick(upButton)
            compare(box.value, 60)
            mouseClick(downButton)
            mouseClick(downButton)
            compare(box.value, 40)
            // the arrow keys no longer reach the field once a button has the focus
            keyClick(Qt.Key_Up)
            compare(box.value, 40)
            mouseWheel(box, 5, 5, 0, 120)
            compare(box.value, 50)
            mouseWheel(box, 5, 5, 0, -120)
            compare(box.value, 40)
            // a horizontal movement steps down
            mouseWheel(box, 5, 5, 120, 0)
            compare(box.value, 30)
        }

        // A number typed into the field takes effect; one outside the range
        // is not taken: the field keeps it as typed and tells it is out of
        // range, and the message names the field and its range. Anything
        // else brings the value back.
        function test_typing_data() {
            return [
                { tag: "in range", typed: "35", key: Qt.Key_Return, expected: 35, shown: "35", outOfRange: false },
                { tag: "above max", typed: "250", key: Qt.Key_Return, expected: 50, shown: "250", outOfRange: true },
                { tag: "below min", typed: "3", key: Qt.Key_Return, expected: 50, shown: "3", outOfRange: true },
                { tag: "empty", typed: "", key: Qt.Key_Return, expected: 50, shown: "50", outOfRange: false },
                { tag: "on leaving", typed: "42", key: Qt.Key_Tab, expected: 42, shown: "42", outOfRange: false },
                { tag: "out of range on leaving", typed: "99999", key: Qt.Key_Tab, expected: 50, shown: "99999", outOfRange: true },
                // A sign is kept, so that "-5" is refused and never read as 5.
                { tag: "sign kept", typed: "-5", key: Qt.Key_Return, expected: 50, shown: "-5", outOfRange: true },
                { tag: "sign alone on leaving", typed: "-", key: Qt.Key_Tab, expected: 50, shown: "-", outOfRange: true },
            ]
        }
        function test_typing(row) {
            var box = make({ value: 50, min: 5, max: 100, step: 10, accessibleName: "Delay" })
            waitForRendering(box)
            var field = box.children[1].children[0]
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (var i = 0; i < row.typed.length; ++i)
                keyClick(row.typed.charAt(i))
            keyClick(row.key)
            if (row.key === Qt.Key_Tab)
                box.forceActiveFocus()
            compare(box.value, row.expected)
            compare(field.text, row.shown)
            compare(box.outOfRange, row.outOfRange)
            compare(box.rangeText(), "Enter a value from 5 to 100 for Delay.")
            // A later value from the screen still shows.
            box.value = 70
            compare(field.text, "70")
            verify(!box.outOfRange)
        }

        // The field is read by its label, its text is the value.
        function test_accessibleName() {
            var box = make({ value: 60, accessibleName: "Power Failure Delay Time" })
            var nodes = testContext.accessibleNodes(box)
            var named = []
            for (var n = 0; n < nodes.length; ++n) {
                if (nodes[n].role === "EditableText")
                    named.push(nodes[n].name)
            }
            compare(named, ["Power Failure Delay Time"])
            compare(box.children[1].children[0].text, "60")
        }

        // Without steps the field has no buttons, and neither the arrow
        // keys nor the wheel move the value: only what is typed counts.
        function test_withoutSteps() {
            var box = make({ value: 50, step: 1, steppable: false })
            waitForRendering(box)
            var field = box.children[1].children[0]
            verify(!box.children[1].children[1].visible)
            verify(!box.children[1].children[2].visible)
            compare(box.width, field.width)
            field.forceActiveFocus()
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            mouseWheel(box, 5, 5, 0, 120)
            compare(box.value, 50)
            field.selectAll()
            keyClick(Qt.Key_4)
            keyClick(Qt.Key_Return)
            compare(box.value, 4)
        }

        function test_disabledColour() {
            var box = make({ enabled: false })
            compare(box.children[1].children[0].textColor, "#787878")
        }
    }
}
