import QtQuick 2.4
import QtQuick.Layouts 1.2
import QtQuick.Controls 1.3

// Caption, spin box and unit in one row; always steps by stepSize (a field
// that is not steppable takes typed numbers only).
Item {
    id: spinBoxComponent

    property alias caption: label_SpinBoxParam.text
    property alias captionWidth: label_SpinBoxParam.width
    property alias unit: label_SpinBoxParamUnit.text
    property alias unitWidth: label_SpinBoxParamUnit.width
    property bool enabled_children: true
    property alias value: customSpinBox.value
    property alias maximumValue: customSpinBox.max
    property alias minimumValue: customSpinBox.min
    property alias stepSize: customSpinBox.step
    property alias valueFont: customSpinBox.textFont
    property alias textFieldWidth: customSpinBox.textWidth
    property alias steppable: customSpinBox.steppable
    readonly property alias outOfRange: customSpinBox.outOfRange
    // What assistive tools read the field by where it has no caption (the
    // label beside it); the caption otherwise.
    property string name: ""

    function rangeText() {
        return customSpinBox.rangeText()
    }

    height: 20
    width: childrenRect.width

    Row {
        id: row_DropdownParam
        spacing: 5
        width: childrenRect.width

        Label {
            id: label_SpinBoxParam
            width: 170
            // A text too wide for its column in some language takes a smaller size.
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: 7
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            anchors.verticalCenter: parent.verticalCenter
            enabled: spinBoxComponent.enabled_children
        }

        CustomSpinBox {
            id: customSpinBox
            textWidth: 100
            textHeight: 20
            // Named by its caption, without a closing colon.
            accessibleName: spinBoxComponent.name !== "" ? spinBoxComponent.name
                                                          : label_SpinBoxParam.text.replace(/[:\uFF1A]\s*$/, "")
        }

        Label {
            id: label_SpinBoxParamUnit
            width: 50
            // A text too wide for its column in some language takes a smaller size.
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: 7
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            anchors.verticalCenter: parent.verticalCenter
            enabled: spinBoxComponent.enabled_children
        }
    }
}
