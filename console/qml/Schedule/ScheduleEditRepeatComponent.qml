import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import "../CommonComponent/CustomControls"

// The repetition of the schedule being edited: its kind, the weekdays of a
// weekly schedule and the exception dates (at most 30, none twice).
Rectangle {
    id: rectangle4

    property alias onceChecked: onceRadioButton.checked
    property alias everyDayChecked: everyDayRadioButton.checked
    property alias everyWeekChecked: everyWeekRadioButton.checked
    property alias everyMonthChecked: everyMonthRadioButton.checked
    property alias monChecked: monCheckBox.checked
    property alias tueChecked: tueCheckBox.checked
    property alias wedChecked: wedCheckBox.checked
    property alias thuChecked: thuCheckBox.checked
    property alias friChecked: friCheckBox.checked
    property alias satChecked: satCheckBox.checked
    property alias sunChecked: sunCheckBox.checked
    property alias calendar: exceptionDateTime.calendar
    property alias exceptionTable: scheduleExceptionListTable
    property alias exceptionEntry: exceptionDateTime
    property alias dialog: dialog
    property alias exceptionFrame: rectangle30
    property alias everyMonthButton: everyMonthRadioButton

    // Monday first: the bit of box i is 1 << i.
    readonly property var weekdayBoxes: [monCheckBox, tueCheckBox, wedCheckBox, thuCheckBox,
                                         friCheckBox, satCheckBox, sunCheckBox]

    width: 700
    // Taller only where even the closer rows leave no room.
    implicitHeight: Math.max(155, groupBox1.height + 10)
    color: "#00000000"
    border.width: 1

    function dspInitializeNew() {
        for (var i = 0; i < weekdayBoxes.length; ++i)
            weekdayBoxes[i].checked = false
        onceRadioButton.checked = true
        everyDayRadioButton.checked = false
        everyWeekRadioButton.checked = false
        everyMonthRadioButton.checked = false
        scheduleExceptionDataModel.inputStringData("")
        scheduleExceptionListTable.enableList = true
    }

    function dspInitializeModify() {
        // By the code, not the caption, so that a catalogue whose captions
        // differ from the shared table's still selects the right kind.
        var buttons = [onceRadioButton, everyDayRadioButton, everyWeekRadioButton,
                       everyMonthRadioButton]
        var kind = ITEM_SCHEDULE_REGISTER_REPETITION_SETTING
        if (kind >= 0 && kind < buttons.length)
            buttons[kind].checked = true
        var mask = ITEM_SCHEDULE_REGISTER_REPETITION_DAY
        var bit = 1
        for (var i = 0; i < weekdayBoxes.length; ++i) {
            weekdayBoxes[i].checked = (mask % (bit * 2)) >= bit
            bit *= 2
        }
        scheduleExceptionDataModel.inputStringData(ITEM_SCHEDULE_REGISTER_EXCEPTION_SETTING)
        scheduleExceptionListTable.enableList = true
    }

    function applyExceptionDate() {
        var text = exceptionDateTime.dateText
        if (scheduleExceptionListTable.enableList) {
            if (scheduleExceptionDataModel.hasEntryDate(text))
                return
            if (scheduleExceptionDataModel.isFilledEntry()) {
                dialog.dialogText = qsTr("これ以上、例外設定を追加できません。")
                dialog.open()
                return
            }
            scheduleExceptionDataModel.addData(text)
            scheduleExceptionListTable.scheduleExceptionTableView.selection.clear()
        } else {
            if (scheduleExceptionDataModel.hasEntryDate(text))
                return
            scheduleExceptionDataModel.modefyData(scheduleExceptionListTable.currentRow, text)
        }
        exceptionDateTime.dateText = ""
        scheduleExceptionListTable.enableList = true
    }

    ExclusiveGroup {
        id: repeatSettingExclusiveGroup
    }

    Rectangle {
        id: row2
        color: "#00000000"
        anchors.fill: parent
        anchors.margins: 5

        GroupBox {
            id: groupBox1
            // Its contents reach up to 3 pixels short of the exception
            // frame (the flat box's own right padding is 8), which the
            // weekdays never run under.
            width: parent.width - rectangle30.width + 8 - 3
            flat: true
            title: qsTr("繰り返し設定")

            Column {
                id: column1
                anchors.fill: parent
                // Closer rows where the weekdays take a second line, so that
                // the editor keeps its height in every language.
                spacing: Math.max(1, 10 - Math.ceil((row1.height - sunCheckBox.height) / 3))

                RadioButton {
                    id: onceRadioButton
                    text: qsTr("繰り返しなし")
                    height: 20
                    exclusiveGroup: repeatSettingExclusiveGroup
                }
                RadioButton {
                    id: everyDayRadioButton
                    text: qsTr("毎日")
                    height: 20
                    exclusiveGroup: repeatSettingExclusiveGroup
                }
                Rectangle {
                    id: rectangle5
                    height: row1.height
                    color: "#00000000"
                    anchors.left: parent.left
                    anchors.right: parent.right

                    RadioButton {
                        id: everyWeekRadioButton
                        text: qsTr("毎週")
                        height: 20
                        // In line with the first line of weekdays.
                        y: (sunCheckBox.height - height) / 2
                        anchors.left: parent.left
                        exclusiveGroup: repeatSettingExclusiveGroup
                    }
                    Rectangle {
                        id: rectangle1
                        height: row1.height
                        color: "#00000000"
                        anchors.left: everyWeekRadioButton.right
                        anchors.leftMargin: 13
                        anchors.right: parent.right

                        // The weekdays wrap where a language's names need
                        // more than the width left of the exception frame.
                        Flow {
                            id: row1
                            objectName: "weekdayFlow"
                            width: parent.width
                            spacing: 5
                            CheckBox {
                                id: sunCheckBox
                                text: qsTr("日曜日")
                                enabled: everyWeekRadioButton.checked === true
                            }
                            CheckBox {
                                id: monCheckBox
                                text: qsTr("月曜日")
                                enabled: everyWeekRadioButton.checked === true
                            }
                            CheckBox {
                                id: tueCheckBox
                                text: qsTr("火曜日")
                                enabled: everyWeekRadioButton.checked === true
                            }
                            CheckBox {
                                id: wedCheckBox
                                text: qsTr("水曜日")
                                enabled: everyWeekRadioButton.checked === true
                            }
                            CheckBox {
                                id: thuCheckBox
                                text: qsTr("木曜日")
                                enabled: everyWeekRadioButton.checked === true
                            }
                            CheckBox {
                                id: friCheckBox
                                text: qsTr("金曜日")
                                enabled: everyWeekRadioButton.checked === true
                            }
                            CheckBox {
                                id: satCheckBox
                                text: qsTr("土曜日")
                                enabled: everyWeekRadioButton.checked === true
                            }
                        }
                    }
                }
                RadioButton {
                    id: everyMonthRadioButton
                    text: qsTr("毎月")
                    exclusiveGroup: repeatSettingExclusiveGroup
                }
            }
        }

        Rectangle {
            id: rectangle30
            // The date, Modify and Delete columns side by side in every language.
            width: 250
            color: "#00000000"
            border.width: 1
            z: 1
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.topMargin: -5
            anchors.bottom: parent.bottom

            Column {
                id: column5
                anchors.fill: parent
                anchors.topMargin: 7

                Rectangle {
                    id: rectangle40
                    height: 15
                    color: "#00000000"
                    border.width: 0
                    anchors.left: parent.left
                    anchors.right: parent.right
                    Label {
                        id: label1
                        text: qsTr("例外設定")
                        color: "#000000"
                        anchors.left: parent.left
                        anchors.leftMargin: 5
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Rectangle {
                    id: rectangle50
                    color: "#00000000"
                    border.width: 0
                    anchors.left: parent.left
                    anchors.leftMargin: 5
                    anchors.right: parent.right
                    anchors.rightMargin: 5
                    height: column2.height

                    Column {
                        id: column2
                        anchors.left: parent.left
                        anchors.right: parent.right
                        spacing: 2

                        ScheduleExceptionListTable {
                            id: scheduleExceptionListTable
                            height: 93
                            anchors.left: parent.left
                            anchors.right: parent.right
                            onModifyClicked: exceptionDateTime.dateText =
                                             scheduleExceptionDataModel.get(currentRow).exceptionDate
                            onDeleteClicked: scheduleExceptionDataModel.removeData(currentRow)
                        }
                        ExceptionDateTime {
                            id: exceptionDateTime
                            anchors.left: parent.left
                            anchors.right: parent.right
                            z: 1
                            border.width: 0
                            onApplyClicked: rectangle4.applyExceptionDate()
                            onCancelClicked: {
                                dateText = ""
                                scheduleExceptionListTable.enableList = true
                            }
                            Component.onCompleted: calendar.visible = false
                        }
                    }
                }
            }
        }
    }

    GeneralPurposeDialog {
        id: dialog
    }
}
