import QtQuick 2.4
import QtQuick.Layouts 1.2
import QtQuick.Controls 1.3

// Caption, a text field that keeps an integer text, unit and an optional
// button in one row.
Item {
    id: inputComponent

    property alias caption: label_InputParam.text
    property alias captionVisible: label_InputParam.visible
    property alias captionWidth: label_InputParam.width
    property alias unit: label_InputParamUnit.text
    property alias unitVisible: label_InputParamUnit.visible
    property alias textWidth: textField_InputParam.width
    property alias textFieldWidth: textField_InputParam.width
    property alias valueField: textField_InputParam
    property alias valueString: textField_InputParam.text
    property alias valueValidator: textField_InputParam.validator
    property alias maximumLength: textField_InputParam.maximumLength
    property alias buttonString: button.text
    property alias buttonVisible: button.visible
    // What assistive tools read the field by where its caption is hidden
    // (the label beside it); the caption otherwise.
    property string accessibleName: ""

    signal buttonClicked
    signal textFieldEditingFinished

    // An emptied field reads 0 and leading zeros go; the validator that the
    // screen supplies keeps typed text to integers. Any other text (a typed
    // sign) stays as typed, for the screen to refuse: "-5" is never read as 5.
    onValueStringChanged: {
        if (valueString === "")
            valueString = 0
        else if (/^[0-9]+$/.test(valueString))
            valueString = parseInt(valueString, 10)
    }

    width: 360
    height: 20

    Row {
        id: row_InputParam
        spacing: 5
        anchors.fill: parent
        anchors.leftMargin: 60
        anchors.rightMargin: -60
        anchors.topMargin: 0
        anchors.bottomMargin: 0

        Label {
            id: label_InputParam
            text: ""
            width: 130
            // A text too wide for its column in some language takes a smaller size.
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: 7
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            anchors.verticalCenter: parent.verticalCenter
        }

        TextField {
            id: textField_InputParam
            width: 170
            anchors.verticalCenter: parent.verticalCenter
            onEditingFinished: inputComponent.textFieldEditingFinished()
            Accessible.name: inputComponent.accessibleName !== ""
                             ? inputComponent.accessibleName
                             : label_InputParam.text.replace(/[:\uFF1A]\s*$/, "")
        }

        Label {
            id: label_InputParamUnit
            text: ""
            visible: false
            anchors.verticalCenter: parent.verticalCenter
        }

        Button {
            id: button
            text: ""
            visible: false
            anchors.verticalCenter: parent.verticalCenter
            onClicked: inputComponent.buttonClicked()
        }
    }
}
