import QtQuick 2.4
import QtTest 1.1
import "qrc:/qml/CommonComponent/CustomControls"
import "../AccessibleChecks.js" as AccessibleChecks

Item {
    id: page
    width: 800
    height: 400

    TestCase {
        name: "DateInputs"
        when: windowShown

        Component {
            id: calendarComponent
            InputCalendar {}
        }
        Component {
            id: periodComponent
            Item {
                property alias period: period
                anchors.fill: parent
                LogPeriodDateTimeComponent {
                    id: period
                    anchors.top: parent.top
                }
            }
        }
        Component {
            id: spyComponent
            SignalSpy {}
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, page, { target: target, signalName: signalName })
        }

        function showCalendar() {
            var calendar = createTemporaryObject(calendarComponent, page, { visible: true })
            waitForRendering(calendar)
            return calendar
        }

        function navButton(calendar, name) {
            var button = findChild(calendar, name)
            verify(button, name)
            return button
        }

        function test_pick() {
            var calendar = showCalendar()
            var selected = spy(calendar, "select")
            calendar.selectedDate = new Date(2016, 4, 1)
            calendar.clicked(calendar.selectedDate)
            verify(!calendar.visible)
            compare(calendar.text, "2016-05-01")
            compare(selected.count, 1)
        }

        function findAll(item, name, found) {
            found = found || []
            if (item.objectName === name)
                found.push(item)
            for (var i = 0; i < item.children.length; ++i)
                findAll(item.children[i], name, found)
            return found
        }

        // Seven day names side by side, and the chosen date marked.
        function test_layout() {
            var calendar = showCalendar()
            // In the console's 9-point Sans Serif (this runner's offscreen
            // theme gives 12 points).
            var probe = Qt.createQmlObject('import QtQuick 2.4; TextMetrics { font.family: "Sans Serif"; '
                                           + 'font.pointSize: 9; text: "Wed" }', page)
            verify(calendar.width / 7 >= probe.advanceWidth + 8,
                   calendar.width / 7 + " < " + probe.advanceWidth)
            probe.destroy()
            calendar.selectedDate = new Date(2020, 1, 12)
            waitForRendering(calendar)
            var chosen = findAll(calendar, "calendarDay").filter(function (day) { return day.chosen })
            compare(chosen.length, 1)
            compare(String(chosen[0].color), "#444488")
            var others = findAll(calendar, "calendarDay").filter(function (day) { return !day.chosen })
            verify(others.length >= 28)
            verify(String(others[0].color) !== "#444488")
        }

        // The calendar's day buttons as assistive tools find them, by their
        // date in the calendar's language, without the day number again.
        function dayButtons(calendar) {
            var found = {}
            var nodes = testContext.accessibleNodes(calendar)
            for (var i = 0; i < nodes.length; ++i) {
                for (var o = nodes[i].item; o; o = o.parent) {
                    if (o === calendar) {
                        if (nodes[i].role === "Button" && nodes[i].item.objectName === "calendarDay")
                            found[nodes[i].name] = nodes[i].item
                        else if (!nodes[i].invisible)
                            verify(!/^[0-9]+$/.test(nodes[i].name), "a bare day number " + nodes[i].name)
                        break
                    }
                }
            }
            return found
        }

        // Every day is a button named by its date; its press picks the day as
        // a click does, and a day outside the range takes none.
        function test_accessibleDays() {
            var calendar = showCalendar()
            var selected = spy(calendar, "select")
            calendar.selectedDate = new Date(2020, 1, 12)
            waitForRendering(calendar)
            var days = dayButtons(calendar)
            for (var d = 1; d <= 29; ++d) {
                var name = new Date(2020, 1, d).toLocaleDateString(calendar.locale, Locale.LongFormat)
                verify(days[name], name + " in " + Object.keys(days).join(" | "))
            }
            var fourteenth = new Date(2020, 1, 14).toLocaleDateString(calendar.locale, Locale.LongFormat)
            verify(fourteenth.indexOf("2020") >= 0 && fourteenth.indexOf("14") >= 0, fourteenth)
            verify(testContext.pressAccessible(days[fourteenth]))
            verify(!calendar.visible)
            compare(calendar.text, "2020-02-14")
            compare(selected.count, 1)

            calendar.visible = true
            calendar.selectedDate = new Date(2016, 0, 1)
            waitForRendering(calendar)
            var before = new Date(2015, 11, 31).toLocaleDateString(calendar.locale, Locale.LongFormat)
            days = dayButtons(calendar)
            verify(days[before], before)
            verify(testContext.pressAccessible(days[before]))
            verify(calendar.visible)
            compare(selected.count, 1)
        }

        // The month buttons are read by what they do, not as "<" and ">",
        // and their press turns the month as a click does.
        function test_accessibleMonthButtons() {
            var calendar = showCalendar()
            calendar.selectedDate = new Date(2020, 1, 12)
            waitForRendering(calendar)
            var prev = navButton(calendar, "calPrevButton")
            var next = navButton(calendar, "calNextButton")
            compare(prev.Accessible.name, "Previous Month")
            compare(next.Accessible.name, "Next Month")
            verify(testContext.pressAccessible(next))
            verify(testContext.pressAccessible(next))
            verify(testContext.pressAccessible(prev))
            var march = new Date(2020, 2, 1).toLocaleDateString(calendar.locale, Locale.LongFormat)
            waitForRendering(calendar)
            verify(dayButtons(calendar)[march], march)
        }

        function test_close() {
            var calendar = showCalendar()
            calendar.text = "2020-02-02"
            var cancelled = spy(calendar, "cancel")
            var close = calendar.children[calendar.children.length - 1]
            compare(close.text, "Close Calendar")
            mouseClick(close)
            verify(!calendar.visible)
            compare(calendar.text, "")
            compare(cancelled.count, 1)
        }

        function test_limits_data() {
            return [
                { tag: "forward to 2037-12", year: 2037, month: 10, button: "calNextButton", clicks: 1,
                  nextEnabled: false, prevEnabled: true, shown: [2037, 11] },
                { tag: "forward to 2037-11", year: 2037, month: 9, button: "calNextButton", clicks: 1,
                  nextEnabled: true, prevEnabled: true, shown: [2037, 10] },
                { tag: "back to 2016-01", year: 2016, month: 1, button: "calPrevButton", clicks: 1,
                  nextEnabled: true, prevEnabled: false, shown: [2016, 0] },
                { tag: "back to 2016-02", year: 2016, month: 2, button: "calPrevButton", clicks: 1,
                  nextEnabled: true, prevEnabled: true, shown: [2016, 1] },
                { tag: "no further than 2037-12", year: 2037, month: 10, button: "calNextButton", clicks: 2,
                  nextEnabled: false, prevEnabled: true, shown: [2037, 11] },
            ]
        }

        function test_limits(row) {
            var calendar = showCalendar()
            calendar.visibleYear = row.year
            calendar.visibleMonth = row.month
            for (var i = 0; i < row.clicks; ++i)
                mouseClick(navButton(calendar, row.button))
            compare([calendar.visibleYear, calendar.visibleMonth], row.shown)
            compare(navButton(calendar, "calNextButton").enabled, row.nextEnabled, "next")
            compare(navButton(calendar, "calPrevButton").enabled, row.prevEnabled, "prev")
        }

        function test_backFromTheEndReenables() {
            var calendar = showCalendar()
            calendar.visibleYear = 2037
            calendar.visibleMonth = 10
            mouseClick(navButton(calendar, "calNextButton"))
            verify(!navButton(calendar, "calNextButton").enabled)
            mouseClick(navButton(calendar, "calPrevButton"))
            verify(navButton(calendar, "calNextButton").enabled)
            compare(calendar.visibleMonth, 10)
        }

        function test_range() {
            var calendar = showCalendar()
            compare(Qt.formatDate(calendar.minimumDate, "yyyy-MM-dd"), "2016-01-01")
            compare(Qt.formatDate(calendar.maximumDate, "yyyy-MM-dd"), "2037-12-31")
        }

        function test_period() {
            var holder = createTemporaryObject(periodComponent, page)
            var period = holder.period
            waitForRendering(holder)
            compare(period.section_title, "Period Setting")
            compare(period.comboBoxWeek.count, 15)
            compare(period.comboBoxWeek.currentIndex, 0)
            compare(period.comboBoxWeek.textAt(0), "1 week")
            compare(period.comboBoxWeek.textAt(14), "15 weeks")
            verify(period.radioButtonWeek.checked)
            verify(period.comboBoxWeek.enabled)
            verify(!period.textFealdFrom.parent.enabled)
            verify(period.textFealdFrom.readOnly)
            compare(period.textFealdFrom.placeholderText, "Date")

            mouseClick(period.radioButtonDate)
            verify(period.radioButtonDate.checked)
            verify(!period.radioButtonWeek.checked)
            verify(!period.comboBoxWeek.enabled)
            verify(period.textFealdFrom.parent.enabled)

            // the calendar button toggles its calendar; a pick fills the field
            var fromBox = period.textFealdFrom.parent
            var calendar1 = fromBox.children[1]
            var toolButton1 = fromBox.parent.children[2]
            mouseClick(toolButton1)
            verify(calendar1.visible)
            calendar1.selectedDate = new Date(2016, 4, 1)
            calendar1.clicked(calendar1.selectedDate)
            compare(period.textFealdFrom.text, "2016-05-01")
            mouseClick(toolButton1)
            verify(calendar1.visible)
            mouseClick(toolButton1)
            verify(!calendar1.visible)
            // closing without a pick leaves the field as it was
            calendar1.visible = true
            calendar1.cancel()
            compare(period.textFealdFrom.text, "2016-05-01")

            mouseClick(period.radioButtonWeek)
            verify(!toolButton1.enabled)
            verify(!fromBox.enabled)
        }

        // A screen reader reads each date by the word before it, the date
        // being its text, not by its placeholder.
        function test_periodDatesNamed() {
            var holder = createTemporaryObject(periodComponent, page)
            var period = holder.period
            period.textFealdFrom.text = "2026-12-22"
            period.textFealdTo.text = "2026-12-29"
            waitForRendering(holder)
            var read = [period.textFealdFrom, period.textFealdTo].map(function (field) {
                var node = AccessibleChecks.nodeFor(testContext, field)
                return node.role + " " + node.name + "=" + node.text
            })
            compare(read, ["EditableText From=2026-12-22", "EditableText To=2026-12-29"])
        }
    }
}
