import QtQuick 2.4
import QtQuick.Controls 1.4
import QtQuick.Layouts 1.2
import QtQuick.Controls.Styles 1.4

// A pop-up month calendar for the dates 2016-01-01 to 2037-12-31. A pick
// hides it and hands the date on as "yyyy-MM-dd" in `text`.
Calendar {
    id: calendar

    property int visYear: 0
    property int visMonth: 0
    property int maxYear: 2037
    property int maxMonth: 12
    property int minYear: 2016
    property int minMonth: 1
    property string text: ""

    signal select
    signal cancel

    // Room for seven day names side by side and six rows of CJK digits.
    width: 266
    height: 216
    z: 1
    visible: false
    dayOfWeekFormat: 1
    weekNumbersVisible: false
    navigationBarVisible: true
    frameVisible: true
    minimumDate: "2016-01-01"
    maximumDate: "2037-12-31"

    onVisibleMonthChanged: {
        visYear = visibleYear
        visMonth = visibleMonth
    }
    onVisibleYearChanged: {
        visYear = visibleYear
        visMonth = visibleMonth
    }

    onClicked: {
        calendar.visible = false
        calendar.text = Qt.formatDate(selectedDate, "yyyy-MM-dd")
        calendar.select()
    }

    style: CalendarStyle {
        id: calendarStyle

        // The chosen date stands out as a table's selected row does.
        dayDelegate: Rectangle {
            objectName: "calendarDay"
            readonly property bool chosen: styleData.selected
            color: styleData.selected ? "#448"
                                      : (styleData.visibleMonth && styleData.valid ? "#fff" : "#bbb")
            // Assistive tools read each day as a button named by its date in
            // the calendar's language; their press picks it as a click does.
            Accessible.role: Accessible.Button
            Accessible.name: styleData.date.toLocaleDateString(calendar.locale, Locale.LongFormat)
            Accessible.onPressAction: {
                if (calendar.visible && styleData.valid) {
                    calendar.selectedDate = styleData.date
                    calendar.clicked(styleData.date)
                }
            }
            Label {
                // The button's name says the day already.
                Accessible.ignored: true
                text: styleData.date.getDate()
                color: styleData.selected ? "#fff" : "#000"
                anchors.centerIn: parent
            }
        }

        navigationBar: Rectangle {
            id: navigationBar
            height: 30

            function checkDateTime() {
                calNextButton.enabled = !(calendar.visYear >= calendar.maxYear
                                          && calendar.visMonth + 1 >= calendar.maxMonth)
                calPrevButton.enabled = !(calendar.visYear <= calendar.minYear
                                          && calendar.visMonth + 1 <= calendar.minMonth)
            }

            RowLayout {
                anchors.fill: parent
                anchors.margins: 1

                Button {
                    id: calPrevButton
                    objectName: "calPrevButton"
                    text: "<"
                    Accessible.name: qsTr("前の月")
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                    onClicked: {
                        calendar.showPreviousMonth()
                        navigationBar.checkDateTime()
                    }
                }
                Text {
                    // The month and year in the order of the console's language
                    // ("2026年12月", not "十二月 2026").
                    text: new Date(calendar.visibleYear, calendar.visibleMonth, 1)
                          .toLocaleDateString(calendar.locale, qsTr("MMMM yyyy"))
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    Layout.fillWidth: true
                    font.pixelSize: 13
                }
                Button {
                    id: calNextButton
                    objectName: "calNextButton"
                    text: ">"
                    Accessible.name: qsTr("次の月")
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                    onClicked: {
                        calendar.showNextMonth()
                        navigationBar.checkDateTime()
                    }
                }
            }
        }
    }

    Button {
        id: cancelButton
        text: qsTr("カレンダーを閉じる")
        anchors.top: parent.bottom
        anchors.right: parent.right
        onClicked: {
            calendar.visible = false
            calendar.text = ""
            calendar.cancel()
        }
    }
}
