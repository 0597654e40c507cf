import QtQuick 2.4
import QtTest 1.1
import QtQuick.Controls 1.3
import "qrc:/qml/CommonComponent/CustomControls"

// The captioned input rows and the Submit/Cancel pair.
Item {
    id: page
    width: 600
    height: 200

    TestCase {
        anchors.fill: parent
        name: "InputRows"
        when: windowShown

        Component {
            id: inputComponent
            InputComponent {
                valueValidator: IntValidator { bottom: 0 }
            }
        }
        Component {
            id: dropdownComponent
            DropdownComponent {
                model: ["Yes", "No", "Maybe"]
            }
        }
        Component {
            id: okCancelComponent
            ButtonOKCancelComponent {
                height: 30
            }
        }
        Component {
            id: spinRowComponent
            SpinBoxComponent {}
        }

        function test_integerText_data() {
            return [
                { tag: "emptied", text: "", expected: "0" },
                { tag: "leading zero", text: "05", expected: "5" },
                { tag: "two zeros", text: "007", expected: "7" },
                { tag: "plain", text: "50001", expected: "50001" },
            ]
        }

        function test_integerText(row) {
            var input = createTemporaryObject(inputComponent, page, { valueString: "60" })
            input.valueString = row.text
            compare(input.valueString, row.expected)
        }

        // Deleting every digit and typing 5 gives 0, then 05, which reads 5.
        function test_typing() {
            var input = createTemporaryObject(inputComponent, page, { valueString: "12" })
            input.valueField.forceActiveFocus()
            input.valueField.cursorPosition = 2
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
            compare(input.valueString, "0")
            input.valueField.cursorPosition = 1
            keyClick(Qt.Key_5)
            compare(input.valueString, "5")
        }

        function test_inputSignals() {
            var input = createTemporaryObject(inputComponent, page, { buttonVisible: true, buttonString: "Go", valueString: "60" })
            var clicked = createTemporaryQmlObject("import QtTest 1.1; SignalSpy { signalName: \"buttonClicked\" }", this)
            clicked.target = input
            var finished = createTemporaryQmlObject("import QtTest 1.1; SignalSpy { signalName: \"textFieldEditingFinished\" }", this)
            finished.target = input
            waitForRendering(input)
            var button = input.children[0].children[3]
            mouseClick(button)
            compare(clicked.count, 1)
            input.valueField.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(finished.count, 1)
        }

        function test_select_data() {
            return [
                { tag: "known", text: "Maybe", expected: 2 },
                { tag: "unknown keeps", text: "Never", expected: 1 },
                { tag: "empty keeps", text: "", expected: 1 },
            ]
        }

        function test_select(row) {
            var dropdown = createTemporaryObject(dropdownComponent, page)
            dropdown.currentIndex = 1
            dropdown.select(row.text)
            compare(dropdown.currentIndex, row.expected)
        }

        function test_dropdownEnabledChildren() {
            var dropdown = createTemporaryObject(dropdownComponent, page, { enabled_children: false })
            verify(!dropdown.comboBox.enabled)
        }

        function test_okCancel() {
            var pair = createTemporaryObject(okCancelComponent, page, { buttonOKEnabled: false })
            var ok = createTemporaryQmlObject("import QtTest 1.1; SignalSpy { signalName: \"okClicked\" }", this)
            ok.target = pair
            var cancel = createTemporaryQmlObject("import QtTest 1.1; SignalSpy { signalName: \"cancelClicked\" }", this)
            cancel.target = pair
            waitForRendering(pair)
            compare(pair.buttonOk.text, "Submit")
            compare(pair.buttonCancel.text, "Cancel")
            verify(!pair.buttonOk.enabled)
            mouseClick(pair.buttonOk)
            mouseClick(pair.buttonCancel)
            compare(ok.count, 0)
            compare(cancel.count, 1)
            // the pair sits at the right edge of its parent
            var right = pair.buttonCancel.mapToItem(pair, pair.buttonCancel.width, 0).x
            compare(right, pair.width)
        }

        function test_spinRowAliases() {
            var row = createTemporaryObject(spinRowComponent, page,
                                            { minimumValue: 10, maximumValue: 60, stepSize: 1, value: 60 })
            var spin = row.children[0].children[1]
            compare(spin.max, 60)
            compare(spin.textWidth, 100)
            spin.updateValue(spin.decideStep(true))
            compare(row.value, 60)
            spin.updateValue(spin.decideStep(false))
            compare(row.value, 59)
        }
    }
}
