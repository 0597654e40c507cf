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

    // Shows a stored number. A number the list lacks gets an entry of its
    // own, in numeric order, so that a Submit without a change sends back
    // what is stored rather than the first entry. The model is a ListModel
    // of "text" entries used by this box alone.
    function showNumber(value) {
        var number = Number(value)
        var list = comboBox_DorpdownParam.model
        if (!isFinite(number) || !list || list.insert === undefined)
            return
        var at = list.count
        for (var i = 0; i < list.count; ++i) {
            var entry = Number(list.get(i).text)
            if (entry === number) {
                comboBox_DorpdownParam.currentIndex = i
                return
            }
            if (entry > number && at === list.count)
                at = i
        }
        list.insert(at, { "text": String(number) })
        comboBox_DorpdownParam.currentIndex = at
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
            // Read by its caption; the chosen entry is its value.
            Accessible.name: label_DropdownParam.text.replace(/[:\uFF1A]\s*$/, "")
            Accessible.description: currentText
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
