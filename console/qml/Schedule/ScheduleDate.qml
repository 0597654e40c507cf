import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import "../CommonComponent/CustomControls"

// The stop date and time, the start-up delay with its check box, the notes
// and the button that shows the editor's month calendar. Checks nothing: the
// check action judges the entry.
Rectangle {
    id: rectangle4

    property alias stopScheduleEditYear: stopScheduleEditDateTimeComponent.year
    property alias stopScheduleEditMonth: stopScheduleEditDateTimeComponent.month
    property alias stopScheduleEditDay: stopScheduleEditDateTimeComponent.day
    property alias stopScheduleEditHour: stopScheduleEditDateTimeComponent.hour
    property alias stopScheduleEditMinute: stopScheduleEditDateTimeComponent.minute
    property alias startupScheduleEditHour: startupScheduleEditTimeComponent.hour
    property alias startupScheduleEditMinute: startupScheduleEditTimeComponent.minute
    property alias enableScheduleOperationChecked: enableScheduleOperationCheckBox.checked
    property alias stopComponent: stopRectangle
    property alias startComponent: startRectangle
    property alias startupComponent: startupScheduleEditTimeComponent
    property alias scheduleDateEdit: column6
    property alias calendarButton: toolButton1
    property int item_schedule_register_statup_minute: typeof ITEM_SCHEDULE_REGISTER_STARTUP_MINUTE
                                                       === "undefined" ? 0 : ITEM_SCHEDULE_REGISTER_STARTUP_MINUTE

    signal visibleCalender

    color: "#ffffff"
    border.width: 1
    anchors.left: parent ? parent.left : undefined
    anchors.leftMargin: 0
    anchors.right: parent ? parent.right : undefined
    height: column6.height + 10

    function dspInitializeNew() {
        stopScheduleEditYear.value = ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_YEAR
        stopScheduleEditMonth.value = ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_MONTH
        stopScheduleEditDay.value = ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_DAY
        stopScheduleEditHour.value = ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_HOUR
        stopScheduleEditMinute.value = ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_MINUTE
        startupScheduleEditHour.value = 0
        startupScheduleEditMinute.value = 0
        enableScheduleOperationCheckBox.checked = false
    }

    function dspInitializeModify(isEveryMonth) {
        var today = new Date()
        stopScheduleEditYear.value = ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_YEAR
        stopScheduleEditMonth.value = isEveryMonth === true
                ? today.getMonth() + 1 : ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_MONTH
        stopScheduleEditDay.value = ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_DAY
        stopScheduleEditHour.value = ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_HOUR
        stopScheduleEditMinute.value = ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_MINUTE
        startupScheduleEditHour.value = Math.floor(item_schedule_register_statup_minute / 60)
        startupScheduleEditMinute.value = item_schedule_register_statup_minute % 60
        enableScheduleOperationCheckBox.checked = ITEM_SCHEDULE_REGISTER_ENABLE_SCHEDULE_OPERATION !== 0
    }

    Column {
        id: column6
        anchors.top: parent.top
        anchors.topMargin: 5
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 5
        spacing: 5

        Label {
            id: label2
            text: qsTr("スケジュール内容")
            anchors.left: parent.left
            anchors.leftMargin: 5
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
        }

        Rectangle {
            id: rectangle6
            color: "#ffffff"
            anchors.left: parent.left
            anchors.leftMargin: 5
            anchors.right: parent.right
            anchors.rightMargin: 5
            height: row4.height + 5

            Row {
                id: row4
                spacing: 5
                width: parent.width

                Rectangle {
                    id: stopRectangle
                    color: "#ffffff"
                    border.width: 1
                    height: 85
                    width: (row4.width - row4.spacing) * 0.55

                    Column {
                        id: column4
                        anchors.fill: parent
                        anchors.topMargin: 5
                        anchors.leftMargin: 5
                        anchors.rightMargin: 5
                        spacing: 4

                        Label {
                            id: label3
                            text: qsTr("停止/実施日")
                            horizontalAlignment: Text.AlignLeft
                            verticalAlignment: Text.AlignVCenter
                        }
                        ScheduleEditDateTimeComponent {
                            id: stopScheduleEditDateTimeComponent
                            anchors.leftMargin: 10
                        }
                    }
                }

                Rectangle {
                    id: startRectangle
                    color: "#ffffff"
                    border.width: 1
                    height: 85
                    width: (row4.width - row4.spacing) * 0.45

                    Column {
                        id: column5
                        anchors.fill: parent
                        anchors.topMargin: 5
                        anchors.leftMargin: 5
                        anchors.rightMargin: 5
                        spacing: 5

                        Label {
                            id: label4
                            text: qsTr("起動")
                        }
                        ScheduleEditTimeComponent {
                            id: startupScheduleEditTimeComponent
                            anchors.leftMargin: 10
                        }
                        CheckBox {
                            id: enableScheduleOperationCheckBox
                            text: qsTr("スケジュール運転（起動日)を有効にする")
                            checked: true
                            anchors.left: parent.left
                            anchors.leftMargin: 10
                        }
                    }
                }
            }
        }

        Rectangle {
            id: rectangle8
            color: "#ffffff"
            anchors.left: parent.left
            anchors.leftMargin: 5
            anchors.right: parent.right
            anchors.rightMargin: 5
            height: notes.height

            Column {
                id: notes
                anchors.left: parent.left
                anchors.right: parent.right
                Label {
                    id: label5
                    color: "#ff0000"
                    text: qsTr("[注意]")
                    anchors.left: parent.left
                    anchors.leftMargin: 5
                }
                Label {
                    id: label7
                    font.pixelSize: 11
                    text: qsTr("同日にスケジュール停止/起動設定する場合は、停止日の時刻と起動日の時刻の間隔を1分以上あけて設定してください。")
                    anchors.left: parent.left
                    anchors.leftMargin: 5
                    anchors.right: parent.right
                    wrapMode: Text.WordWrap
                }
                Label {
                    id: label8
                    font.pixelSize: 11
                    text: qsTr("※ UPS停止＝[シャットダウン開始遅延]＋[外部コマンド実行時間]＋[シャットダウンに必要な時間]")
                    anchors.left: parent.left
                    anchors.leftMargin: 5
                    anchors.right: parent.right
                    wrapMode: Text.WordWrap
                }
            }
        }
    }

    Rectangle {
        id: rectangle9
        color: "#ffffff"
        height: 1
        anchors.top: column6.bottom
        anchors.left: parent.left
        anchors.leftMargin: 5
        anchors.right: parent.right
        anchors.rightMargin: 5
    }

    // Beside the title, so that the section fits the window with its
    // Submit row.
    ToolButton {
        id: toolButton1
        width: 20
        height: 20
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.top: parent.top
        anchors.topMargin: 3
        iconSource: "qrc:/images/resource/calendaricon.png"
        // Only a picture: named as the UPS setting page names its calendar
        // buttons.
        Accessible.name: qsTranslate("UPSSettingForm.ui", "カレンダー")
        onClicked: rectangle4.visibleCalender()
    }

    Connections {
        target: enableScheduleOperationCheckBox
        function onCheckedChanged() {
            startupScheduleEditTimeComponent.enabled = enableScheduleOperationCheckBox.checked
        }
    }
}
