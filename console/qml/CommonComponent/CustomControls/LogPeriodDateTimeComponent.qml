import QtQuick 2.4
import QtQuick.Controls 1.4
import QtQuick.Layouts 1.2

// The period section of the log screens: a number of recent weeks, or a From
// and a To date picked with calendars. It only collects the choice; the log
// screen checks it and asks the agent.
SectionFrame {
    id: logPeriodDateTime

    property alias textFealdFrom: textField1
    property alias textFealdTo: textField2
    property alias comboBoxWeek: comboBox1
    property alias periodDateApplyButton: button1
    property alias datetimeDropdownListModel: comboBox1.model
    property alias radioButtonWeek: radioButton1
    property alias radioButtonDate: radioButton2

    section_title: qsTr("期間設定")

    ExclusiveGroup {
        id: exclusiveGroupLogExtractType
    }

    Column {
        id: column3
        spacing: 5
        height: childrenRect.height
        anchors.top: parent.top
        anchors.topMargin: 5
        anchors.left: parent.left
        anchors.right: parent.right

        Row {
            id: row2
            height: 30
            spacing: 10
            anchors.left: parent.left
            anchors.leftMargin: 0
            anchors.right: parent.right

            RadioButton {
                id: radioButton1
                text: qsTr("日時")
                checked: true
                exclusiveGroup: exclusiveGroupLogExtractType
                anchors.verticalCenter: parent.verticalCenter
            }

            ComboBox {
                id: comboBox1
                // Read by the choice beside it; the entry chosen is its value.
                Accessible.name: radioButton1.text
                Accessible.description: currentText
                width: 150
                enabled: radioButton1.checked
                anchors.verticalCenter: parent.verticalCenter
                model: [qsTr("1週"), qsTr("2週"), qsTr("3週"), qsTr("4週"), qsTr("5週"),
                    qsTr("6週"), qsTr("7週"), qsTr("8週"), qsTr("9週"), qsTr("10週"),
                    qsTr("11週"), qsTr("12週"), qsTr("13週"), qsTr("14週"), qsTr("15週")]
            }
        }

        Row {
            id: row3
            height: 30
            spacing: 10
            anchors.left: parent.left
            anchors.leftMargin: 0
            anchors.right: parent.right

            RadioButton {
                id: radioButton2
                text: qsTr("From")
                exclusiveGroup: exclusiveGroupLogExtractType
                anchors.verticalCenter: parent.verticalCenter
            }

            Rectangle {
                id: rectangle1
                width: 130
                height: 30
                color: "#ffffff"
                enabled: radioButton2.checked

                TextField {
                    id: textField1
                    // Read by the word before it, the date being its text.
                    Accessible.name: radioButton2.text
                    readOnly: true
                    placeholderText: qsTr("日付")
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                }

                InputCalendar {
                    id: calendar1
                    z: 1
                    anchors.top: parent.top
                    anchors.topMargin: 30
                    anchors.left: parent.left
                    onSelect: textField1.text = calendar1.text
                }
            }

            ToolButton {
                id: toolButton1
                width: 28
                height: 28
                iconSource: "qrc:/images/resource/calendaricon.png"
                // Only a picture: named as the UPS setting page names its
                // calendar buttons.
                Accessible.name: qsTranslate("UPSSettingForm.ui", "カレンダー")
                enabled: radioButton2.checked
                anchors.verticalCenter: parent.verticalCenter
                onClicked: calendar1.visible = !calendar1.visible
            }

            Label {
                id: label1
                text: qsTr("To")
                anchors.verticalCenter: parent.verticalCenter
            }

            Rectangle {
                id: rectangle4
                width: 130
                height: 30
                color: "#ffffff"
                enabled: radioButton2.checked

                TextField {
                    id: textField2
                    // Read by the word before it, the date being its text.
                    Accessible.name: label1.text
                    readOnly: true
                    placeholderText: qsTr("日付")
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                }

                InputCalendar {
                    id: calendar2
                    z: 1
                    y: 30
                    anchors.left: parent.left
                    onSelect: textField2.text = calendar2.text
                }
            }

            ToolButton {
                id: toolButton2
                width: 28
                height: 28
                iconSource: "qrc:/images/resource/calendaricon.png"
                // Only a picture: named as the UPS setting page names its
                // calendar buttons.
                Accessible.name: qsTranslate("UPSSettingForm.ui", "カレンダー")
                enabled: radioButton2.checked
                anchors.verticalCenter: parent.verticalCenter
                onClicked: calendar2.visible = !calendar2.visible
            }
        }

        Item {
            width: parent.width
            height: button1.height
            Button {
                id: button1
                text: qsTr("適用")
                anchors.right: parent.right
            }
        }
    }
}
