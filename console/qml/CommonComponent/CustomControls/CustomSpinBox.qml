import QtQuick 2.4
import QtQuick.Layouts 1.2
import QtQuick.Controls 1.3
import QtQuick.Controls.Styles 1.4

// A number field with up and down buttons. Each gesture moves one step onto
// the step's grid and clamps to [min, max]; a coarse step2 applies from
// thresholdStep2 on. A typed number takes effect with Enter or when the field
// loses the focus; one outside [min, max], or a text that is no whole number
// (a sign alone), is not taken: the field keeps it as typed and outOfRange
// tells the page, which refuses to submit it, so that nothing is changed in
// silence. A typed sign stays, so that "-5" is refused and never read as 5. A
// field left empty shows the value again. Without steps (steppable false)
// the field has no buttons and neither the wheel nor the arrow keys move it.
// Assistive tools read the field by accessibleName (the label beside it)
// and its text as its value.
Item {
    id: _root

    property int value: 50
    property int min: 0
    property int max: 100
    property int step: 10
    property int step2: 0
    property int thresholdStep2: 0
    property int textHeight: 20
    property int buttonWidth: 20
    property int textWidth: 110
    property color textEnableColor: "#000000"
    property color textDisableColor: "#787878"
    property alias textFont: textField1.font
    property string accessibleName: ""
    property bool steppable: true
    // A typed number the field cannot take, kept as typed; a value the
    // screen sets is its own business.
    readonly property alias outOfRange: _root.typedOutOfRange
    property bool typedOutOfRange: false

    function decideStep(isUp) {
        if (isUp === true) {
            if (step2 === 0)
                return step
            return thresholdStep2 <= value ? step2 : step
        }
        if (step2 === 0)
            return -step
        return thresholdStep2 >= value ? -step : -step2
    }

    function updateValue(step) {
        if (!steppable)
            return
        var candidate = Math.floor((value + step) / step) * step
        if (min > candidate)
            value = min
        else if (candidate > max)
            value = max
        else
            value = candidate
        textField1.text = String(value)
        typedOutOfRange = false
    }

    // Why a typed number is refused: the field and the range it takes.
    function rangeText() {
        return qsTr("%1には%2から%3までの値を入力してください。").arg(accessibleName).arg(min).arg(max)
    }

    // The typed text as the value.
    function commitText() {
        if (textField1.text === "") {
            textField1.text = String(value)
            typedOutOfRange = false
            return
        }
        var typed = /^-?[0-9]+$/.test(textField1.text) ? parseInt(textField1.text, 10) : NaN
        if (isNaN(typed) || typed < min || typed > max) {
            typedOutOfRange = true
            return
        }
        typedOutOfRange = false
        value = typed
        textField1.text = String(value)
    }

    onValueChanged: {
        textField1.text = String(value)
        typedOutOfRange = false
    }

    width: textWidth + (steppable ? 40 : 0)
    height: textHeight

    MouseArea {
        id: mouse1
        anchors.fill: parent
        onClicked: mouse1.focus = true
        onWheel: {
            wheel.accepted = _root.steppable
            _root.updateValue(_root.decideStep(wheel.angleDelta.y > 0))
        }
    }

    Row {
        id: row_1
        anchors.fill: parent
        spacing: 0

        TextField {
            id: textField1
            width: _root.textWidth
            height: row_1.height
            Component.onCompleted: text = String(_root.value)
            horizontalAlignment: TextInput.AlignRight
            Accessible.name: _root.accessibleName
            textColor: enabled ? _root.textEnableColor : _root.textDisableColor
            focus: true
            validator: RegExpValidator {
                regExp: /-?[0-9]+/
            }
            onEditingFinished: _root.commitText()
            // An empty field is no acceptable input and finishes no editing.
            Keys.onReturnPressed: _root.commitText()
            Keys.onEnterPressed: _root.commitText()
            onActiveFocusChanged: {
                if (!activeFocus)
                    _root.commitText()
            }
            Keys.onUpPressed: {
                _root.commitText()
                _root.updateValue(_root.decideStep(true))
            }
            Keys.onDownPressed: {
                _root.commitText()
                _root.updateValue(_root.decideStep(false))
            }
        }

        Button {
            id: up_Button
            text: "▲"
            visible: _root.steppable
            width: _root.buttonWidth
            height: row_1.height
            onClicked: {
                up_Button.focus = true
                _root.updateValue(_root.decideStep(true))
            }
        }

        Button {
            id: down_Button
            text: "▼"
            visible: _root.steppable
            width: _root.buttonWidth
            height: row_1.height
            onClicked: {
                down_Button.focus = true
                _root.updateValue(_root.decideStep(false))
            }
        }
    }
}
