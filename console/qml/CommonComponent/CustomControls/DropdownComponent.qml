import QtQuick 2.4
import QtQuick.Layouts 1.2
import QtQuick.Controls 1.3

// Caption, combo box and unit in one row.
Item {
    id: dropdownComponent

    property alias caption: label_DropdownParam.text
    property alias unit: label_DropdownParamUnit.text
    property alias unitWidth: label_DropdownParamUnit.width
    property alias model: comboBox_DorpdownParam.model
    property bool enabled_children: true
    property alias currentIndex: comboBox_DorpdownParam.currentIndex
    property alias currentText: comboBox_DorpdownParam.currentText
    property alias comboBox: comboBox_DorpdownParam

    // Shows the entry with this text; an unknown text leaves the selection.
    function select(text) {
        if (comboBox_DorpdownParam.find(text) >= 0)
            comboBox_DorpdownParam.currentIndex = comboBox_DorpdownParam.find(text)
    }

    height: 20
    width: childrenRect.width

    Row {
        id: row_DropdownParam
        spacing: 5
        width: childrenRect.width

        Label {
            id: label_DropdownParam
            width: 168
            // A text too wide for its column in some language takes a smaller size.
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: 7
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            anchors.verticalCenter: parent.verticalCenter
            enabled: dropdownComponent.enabled_children
        }

        ComboBox {
            id: comboBox_DorpdownParam
            width: 225
            anchors.verticalCenter: parent.verticalCenter
            enabled: dropdownComponent.enabled_children
        }

        Label {
            id: label_DropdownParamUnit
            width: 50
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            anchors.verticalCenter: parent.verticalCenter
            enabled: dropdownComponent.enabled_children
        }
    }
}
