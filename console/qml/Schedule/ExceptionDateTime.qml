import QtQuick 2.4
import QtQuick.Controls 1.4
import QtQuick.Layouts 1.2
import ".."
import "../CommonComponent/CustomControls/"

// The entry line under the exception table: a read-only date field filled
// from the pop-up calendar, and the Add button. The repetition block decides
// what Add does.
Rectangle {
    id: rectangle3

    property alias dateText: textField.text
    property alias calendar: calendar

    signal applyClicked
    signal cancelClicked

    color: "#00000000"
    height: 30
    border.width: 0
    anchors.right: parent ? parent.right : undefined
    anchors.leftMargin: 0

    Rectangle {
        id: rectangle1
        color: "#00000000"
        width: 84
        height: 30
        anchors.left: parent.left

        TextField {
            id: textField
            readOnly: true
            width: rectangle1.width
            anchors.verticalCenter: parent.verticalCenter
            placeholderText: qsTr("日付")
            // Read by its date, or while empty by what it asks for.
            Accessible.name: placeholderText
        }
    }

    InputCalendar {
        id: calendar
        visible: false
        anchors.top: rectangle1.top
        anchors.topMargin: 30
        anchors.left: rectangle1.left
        onSelect: textField.text = calendar.text
    }

    ToolButton {
        id: toolButton
        width: 26
        height: 26
        anchors.right: buttonApply.left
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        iconSource: "qrc:/images/resource/calendaricon.png"
        // Only a picture: named as the UPS setting page names its calendar
        // buttons.
        Accessible.name: qsTranslate("UPSSettingForm.ui", "カレンダー")
        onClicked: calendar.visible = !calendar.visible
    }

    Button {
        id: buttonApply
        width: 54
        text: qsTr("適用")
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        onClicked: rectangle3.applyClicked()
    }
}
