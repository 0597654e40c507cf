import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import QtQuick.Layouts 1.1
import "../CommonComponent/CustomControls"

// The body of the schedule registration section: the operation, the
// repetition, the dates, and a month calendar over the whole panel that marks
// the registered schedules day by day. The list screen validates and sends.
Item {
    id: root

    property alias calendarVisible: calendar.visible
    property alias operateCurrentText: operateComboBox.currentText
    property alias operateComboBox: operateComboBox
    property alias onceChecked: rectangle_repeat.onceChecked
    property alias everyDayChecked: rectangle_repeat.everyDayChecked
    property alias everyWeekChecked: rectangle_repeat.everyWeekChecked
    property alias everyMonthChecked: rectangle_repeat.everyMonthChecked
    property alias monChecked: rectangle_repeat.monChecked
    property alias tueChecked: rectangle_repeat.tueChecked
    property alias wedChecked: rectangle_repeat.wedChecked
    property alias thuChecked: rectangle_repeat.thuChecked
    property alias friChecked: rectangle_repeat.friChecked
    property alias satChecked: rectangle_repeat.satChecked
    property alias sunChecked: rectangle_repeat.sunChecked
    // From outside, the exception-date picker; inside, `calendar` is the
    // month calendar.
    property alias calendar: rectangle_repeat.calendar
    property alias monthCalendar: calendar
    property alias repeatComponent: rectangle_repeat
    property alias dateComponent: rectangle_scheduleDate
    property alias stopScheduleEditYear: rectangle_scheduleDate.stopScheduleEditYear
    property alias stopScheduleEditMonth: rectangle_scheduleDate.stopScheduleEditMonth
    property alias stopScheduleEditDay: rectangle_scheduleDate.stopScheduleEditDay
    property alias stopScheduleEditHour: rectangle_scheduleDate.stopScheduleEditHour
    property alias stopScheduleEditMinute: rectangle_scheduleDate.stopScheduleEditMinute
    property alias startupScheduleEditHour: rectangle_scheduleDate.startupScheduleEditHour
    property alias startupScheduleEditMinute: rectangle_scheduleDate.startupScheduleEditMinute
    property alias enableScheduleOperationChecked: rectangle_scheduleDate.enableScheduleOperationChecked
    property alias rectangle_scheduleRunningItem: rectangle_scheduleRunningItem
    property alias scheduleDateEdit: rectangle_scheduleDate.scheduleDateEdit
    property int visYear: 0
    property int visMonth: 0
    property int maxYear: 2037
    property int maxMonth: 12
    property int minYear: 2016
    property int minMonth: 1
    // Grows with every calendar request, so that day cells already shown
    // redraw with the month's new entries.
    property int calendarRevision: 0

    height: rectangle_scheduleRunningItem.height + 5 + rectangle_scheduleDate.height

    function dspInitializeNew() {
        operateComboBox.currentIndex = 0
        calendar.visible = false
        rectangle_repeat.dspInitializeNew()
        rectangle_scheduleDate.dspInitializeNew()
    }

    function dspInitializeModify() {
        // The rows are the operation codes 0 and 1; another code shows no row.
        var operate = ITEM_SCHEDULE_REGISTER_OPERATE_ITEM
        operateComboBox.currentIndex = operate === 0 || operate === 1 ? operate : -1
        calendar.visible = false
        rectangle_repeat.dspInitializeModify()
        rectangle_scheduleDate.dspInitializeModify(rectangle_repeat.everyMonthChecked)
    }

    function sendGetCalendarDataRequest(year, month) {
        var monthText = month < 10 ? "0" + month : "" + month
        qmlTranse.sendEvent("ACT_SCHEDULE_REGISTER_CALENDAR_DSP", "SCREEN_ID_SCHEDULE_REGISTER",
                            year + "-" + monthText + "-01")
        scheduleCalendarDataModel.updateData()
        calendarRevision += 1
    }

    function setStopFieldsEnabled(dateEnabled, dayEnabled) {
        stopScheduleEditYear.enabled = dateEnabled
        stopScheduleEditMonth.enabled = dateEnabled
        stopScheduleEditDay.enabled = dayEnabled
        stopScheduleEditHour.enabled = true
        stopScheduleEditMinute.enabled = true
    }

    onOnceCheckedChanged: if (onceChecked) setStopFieldsEnabled(true, true)
    onEveryDayCheckedChanged: if (everyDayChecked) setStopFieldsEnabled(false, false)
    onEveryWeekCheckedChanged: if (everyWeekChecked) setStopFieldsEnabled(false, false)
    onEveryMonthCheckedChanged: if (everyMonthChecked) setStopFieldsEnabled(false, true)
    // A self test has no start-up.
    function updateStartupEnabled() {
        rectangle_scheduleDate.startComponent.enabled = operateComboBox.currentIndex !== 1
    }

    Rectangle {
        id: rectangle_scheduleRunningItem
        height: rectangle_operateItem.height + 5 + rectangle_repeat.height
        color: "#00000000"
        border.width: 1
        anchors.left: parent.left
        anchors.right: parent.right
        z: 1

        Rectangle {
            id: rectangle_operateItem
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            height: 30
            border.width: 1

            Row {
                id: row1
                anchors.fill: parent
                anchors.topMargin: 5
                anchors.leftMargin: 5
                anchors.rightMargin: 5
                spacing: 10

                Label {
                    id: label1
                    text: qsTr("スケジュール運転項目")
                    anchors.verticalCenter: parent.verticalCenter
                }
                ComboBox {
                    id: operateComboBox
                    Accessible.name: label1.text
                    Accessible.description: currentText
                    width: 165
                    anchors.verticalCenter: parent.verticalCenter
                    model: [qsTr("停止日/起動日"), qsTr("自己診断テスト")]
                    onCurrentIndexChanged: root.updateStartupEnabled()
                }
            }
        }

        ScheduleEditRepeatComponent {
            id: rectangle_repeat
            z: 1
            border.width: 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: rectangle_operateItem.bottom
            anchors.topMargin: 5
        }
    }

    ScheduleDate {
        id: rectangle_scheduleDate
        anchors.top: rectangle_scheduleRunningItem.bottom
        anchors.topMargin: 5
        onVisibleCalender: {
            if (calendar.visible) {
                calendar.visible = false
            } else {
                root.sendGetCalendarDataRequest(calendar.visibleYear, calendar.visibleMonth + 1)
                calendar.visible = true
            }
        }
    }

    Calendar {
        id: calendar

        property int pervDspMonth: -1

        anchors.fill: parent
        z: 5
        visible: false
        minimumDate: "2016-01-01"
        maximumDate: "2037-12-31"

        onVisibleMonthChanged: {
            var yearWrap = (pervDspMonth === 0 && visibleMonth === 11)
                    || (pervDspMonth === 11 && visibleMonth === 0)
            if (!yearWrap && visible)
                root.sendGetCalendarDataRequest(visibleYear, visibleMonth + 1)
            pervDspMonth = visibleMonth
            root.visYear = visibleYear
            root.visMonth = visibleMonth
        }
        onVisibleYearChanged: {
            if (visible)
                root.sendGetCalendarDataRequest(visibleYear, visibleMonth + 1)
            root.visYear = visibleYear
            root.visMonth = visibleMonth
        }
        onClicked: calendar.visible = false

        style: CalendarStyle {
            id: calendarStyle

            navigationBar: Rectangle {
                height: 30

                function checkDateTime() {
                    calNextButton.enabled = !(root.visYear >= root.maxYear
                                              && root.visMonth + 1 >= root.maxMonth)
                    calPrevButton.enabled = !(root.visYear <= root.minYear
                                              && root.visMonth + 1 <= root.minMonth)
                }

                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 1
                    Button {
                        id: calPrevButton
                        objectName: "calendarPrevButton"
                        text: "<"
                        Accessible.name: qsTr("前の月")
                        Layout.preferredWidth: 30
                        Layout.preferredHeight: 30
                        onClicked: {
                            calendar.showPreviousMonth()
                            parent.parent.checkDateTime()
                        }
                    }
                    Text {
                        // The month and year in the order of the console's language
                        // ("2026年12月", not "十二月 2026").
                        text: new Date(calendar.visibleYear, calendar.visibleMonth, 1)
                              .toLocaleDateString(calendar.locale, qsTr("MMMM yyyy"))
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 20
                        Layout.fillWidth: true
                    }
                    Button {
                        id: calNextButton
                        objectName: "calendarNextButton"
                        text: ">"
                        Accessible.name: qsTr("次の月")
                        Layout.preferredWidth: 30
                        Layout.preferredHeight: 30
                        onClicked: {
                            calendar.showNextMonth()
                            parent.parent.checkDateTime()
                        }
                    }
                }
            }

            dayDelegate: Rectangle {
                id: rectangle_calendarDate

                readonly property int revision: root.calendarRevision

                objectName: "calendarDay_" + Qt.formatDate(styleData.date, "yyyy-MM-dd")
                color: "#FFFFFF"
                // Assistive tools read each day as a button named by its date
                // in the calendar's language, its schedule lines inside it;
                // their press does what a click does.
                Accessible.role: Accessible.Button
                Accessible.name: styleData.date.toLocaleDateString(calendar.locale, Locale.LongFormat)
                Accessible.onPressAction: {
                    if (calendar.visible && styleData.valid) {
                        calendar.selectedDate = styleData.date
                        calendar.clicked(styleData.date)
                    }
                }

                function calendarViewUpdate() {
                    if (!visible)
                        return
                    var dates = scheduleCalendarDataModel.convertDateQList()
                    var times = scheduleCalendarDataModel.convertTimeQList()
                    var operates = scheduleCalendarDataModel.convertOperateQList()
                    var lines = [textSchedule1, textSchedule2, textSchedule3]
                    for (var l = 0; l < lines.length; ++l)
                        lines[l].visible = false
                    textMore.visible = false
                    rectangle_carendarSchdule.visible = false
                    rectangle_carendarOtherMonth.visible = false
                    if (styleData.date.getMonth() !== calendar.visibleMonth) {
                        rectangle_carendarOtherMonth.visible = true
                        return
                    }
                    var key = styleData.date.toLocaleDateString(Qt.locale(), "yyyy-MM-dd")
                    var count = 0
                    for (var i = 0; i < dates.length; ++i) {
                        if (dates[i] !== key)
                            continue
                        if (count < lines.length) {
                            lines[count].text = times[i] + " "
                                    + convert.schduleCalendarOperateDataToString(operates[i])
                            lines[count].visible = true
                        } else {
                            textMore.visible = true
                        }
                        rectangle_carendarSchdule.visible = true
                        count += 1
                    }
                }

                onVisibleChanged: calendarViewUpdate()
                onRevisionChanged: calendarViewUpdate()
                Component.onCompleted: calendarViewUpdate()

                Rectangle {
                    id: rectangle_carendarSchdule
                    objectName: "scheduleMark"
                    anchors.fill: parent
                    color: "#eeb2bf"
                    visible: false
                }
                Rectangle {
                    id: rectangle_carendarOtherMonth
                    anchors.fill: parent
                    color: "#F0F0F0"
                    visible: false
                }
                Label {
                    id: todayText
                    // Never shown: it only tells the cell that its date moved.
                    Accessible.ignored: true
                    visible: false
                    text: styleData.date.getYear() + "/" + styleData.date.getMonth() + "/"
                          + styleData.date.getDate()
                    onTextChanged: rectangle_calendarDate.calendarViewUpdate()
                }
                Label {
                    id: dayDelegateText
                    // The button's name says the day already.
                    Accessible.ignored: true
                    text: styleData.date.getDate()
                    anchors.right: parent.right
                    anchors.rightMargin: 5
                }
                Column {
                    id: column10
                    anchors.fill: parent
                    Label {
                        id: textSchedule1
                        objectName: "scheduleLine1"
                        font.pixelSize: 11
                        height: 13
                        visible: false
                    }
                    Label {
                        id: textSchedule2
                        objectName: "scheduleLine2"
                        font.pixelSize: 11
                        height: 13
                        visible: false
                    }
                    Label {
                        id: textSchedule3
                        objectName: "scheduleLine3"
                        font.pixelSize: 11
                        height: 13
                        visible: false
                    }
                    Label {
                        id: textMore
                        objectName: "scheduleMore"
                        font.pixelSize: 11
                        height: 13
                        text: qsTr(". . . ")
                        visible: false
                    }
                }
            }
        }
    }

    ConvertSendDataDspString {
        id: convert
    }
}
