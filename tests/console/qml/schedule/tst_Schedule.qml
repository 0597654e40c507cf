import QtQuick 2.4
import QtTest 1.1
import QtQuick.Controls 1.4
import "../upsops"

Item {
    id: page
    width: 1008
    height: 900

    UpsOpsFixture {
        id: fixture
    }

    ScheduleModels {
        id: models
    }

    TestCase {
        name: "Schedule"
        when: windowShown

        property var screen: null

        // Clicks OK or Cancel of the question once it is shown.
        function answer(ok) {
            var done = false
            tryVerify(function () {
                if (!done)
                    done = testContext.answerQuestion(ok) !== ""
                return done
            }, 5000, "the question is shown")
        }

        function items(overrides) {
            var values = {
                "ITEM_USER_ACCESS_AUTH": 0,
                "ITEM_SCHEDULE_REGISTER_OPERATE_ITEM": 0,
                "ITEM_SCHEDULE_REGISTER_REPETITION_SETTING": 0,
                "ITEM_SCHEDULE_REGISTER_REPETITION_DAY": 0,
                "ITEM_SCHEDULE_REGISTER_EXCEPTION_SETTING": "",
                "ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_YEAR": 2030,
                "ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_MONTH": 6,
                "ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_DAY": 15,
                "ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_HOUR": 8,
                "ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_MINUTE": 30,
                "ITEM_SCHEDULE_REGISTER_STARTUP_MINUTE": 0,
                "ITEM_SCHEDULE_REGISTER_ENABLE_SCHEDULE_OPERATION": 0,
                "ITEM_SCHEDULE_SETTING_GET_SHUTWARN": 600
            }
            for (var name in overrides)
                values[name] = overrides[name]
            return values
        }

        function open(overrides, document, schedules) {
            fixture.answers = {}
            fixture.effects = {}
            fixture.publish(items(overrides))
            models.schedules.clear()
            models.exceptions.clear()
            models.calendar.dates = []
            models.calendar.times = []
            models.calendar.operates = []
            models.addSchedules(schedules || 0)
            models.publish()
            var component = Qt.createComponent(document || "qrc:/qml/Schedule/ScheduleList.qml")
            compare(component.status, Component.Ready, component.errorString())
            screen = component.createObject(page)
            verify(screen)
            fixture.calls = []
            return screen
        }

        function cleanup() {
            if (screen)
                screen.destroy()
            screen = null
        }

        function find(item, name) {
            if (item.objectName === name)
                return item
            var kids = item.children
            for (var i = 0; i < kids.length; ++i) {
                var found = find(kids[i], name)
                if (found)
                    return found
            }
            return null
        }
        function spinOf(item) {
            if (item.updateValue !== undefined && item.decideStep !== undefined)
                return item
            for (var i = 0; i < item.children.length; ++i) {
                var found = spinOf(item.children[i])
                if (found)
                    return found
            }
            return null
        }
        function step(spinBox, times) {
            var s = spinOf(spinBox)
            for (var i = 0; i < Math.abs(times); ++i)
                s.updateValue(s.decideStep(times > 0))
        }

        function modify(overrides) {
            open(overrides, undefined, 1)
            screen.scheduleListTable.modifyClicked(1)
            compare(screen.state, "NotEdit")
        }

        // Each field stops at its ends; nothing carries into the next field.
        // Each is named apart from the others, and its range message says
        // which field it is.
        function test_spinRanges_data() {
            return [
                { tag: "year", field: "stopScheduleEditYear", start: 2016, min: 2016, max: 2037, name: "Year" },
                { tag: "month", field: "stopScheduleEditMonth", start: 1, min: 1, max: 12, name: "Month" },
                { tag: "day", field: "stopScheduleEditDay", start: 1, min: 1, max: 31, name: "Day" },
                { tag: "hour", field: "stopScheduleEditHour", start: 0, min: 0, max: 23, name: "Time (hour)" },
                { tag: "minute", field: "stopScheduleEditMinute", start: 0, min: 0, max: 59,
                    name: "Time (minute)" },
                { tag: "delay hours", field: "startupScheduleEditHour", start: 0, min: 0, max: 1665,
                    name: "Hour" },
                { tag: "delay minutes", field: "startupScheduleEditMinute", start: 0, min: 0, max: 59,
                    name: "Minutes After" }
            ]
        }
        function test_spinRanges(data) {
            open()
            var field = screen[data.field]
            compare(field.value, data.start, "initial value")
            compare(field.minimumValue, data.min)
            compare(field.maximumValue, data.max)
            compare(field.rangeText(), "Enter a value from " + data.min + " to " + data.max + " for "
                    + data.name + ".")
            step(field, -1)
            compare(field.value, data.min, "below the minimum")
            field.value = data.max
            var hour = screen.stopScheduleEditHour.value
            step(field, 1)
            compare(field.value, data.max, "above the maximum")
            if (data.field === "stopScheduleEditMinute")
                compare(screen.stopScheduleEditHour.value, hour, "no carry into the hour")
        }

        function test_startupDelayShown_data() {
            return [
                { tag: "90 minutes", minutes: 90, hours: 1, rest: 30 },
                { tag: "59 minutes", minutes: 59, hours: 0, rest: 59 },
                { tag: "longest", minutes: 99959, hours: 1665, rest: 59 }
            ]
        }
        function test_startupDelayShown(data) {
            modify({ "ITEM_SCHEDULE_REGISTER_STARTUP_MINUTE": data.minutes,
                     "ITEM_SCHEDULE_REGISTER_ENABLE_SCHEDULE_OPERATION": 1 })
            compare(screen.startupScheduleEditHour.value, data.hours)
            compare(screen.startupScheduleEditMinute.value, data.rest)
            verify(screen.enableScheduleOperationChecked)
            compare(fixture.sent(), ["ACT_SCHEDULE_REGISTER_MODIFY"])
        }

        function test_listCells() {
            open()
            models.schedules.append({ "id": 7, "operate": 0, "repeat": 2, "repeatDay": 69,
                                      "stopDay": "2030-01-01", "stopTime": "10:00",
                                      "stopDayEveryMonth": "01", "startupEnabled": 1,
                                      "startupTime": "01:30" })
            models.schedules.append({ "id": 6, "operate": 1, "repeat": 3, "repeatDay": 0,
                                      "stopDay": "2030-01-15", "stopTime": "09:05",
                                      "stopDayEveryMonth": "15", "startupEnabled": 0,
                                      "startupTime": "00:00" })
            var table = screen.scheduleListTable
            compare(table.startupText(0, "01:30"), "+01:30")
            compare(table.startupText(1, "00:00"), "")
            compare(table.stopDateText(0, "2030-01-01"), "sun mon wed ")
            compare(table.stopDateText(1, "2030-01-15"), "15")
            compare(table.startupText(5, "01:30"), "", "row past the end")
        }

        function test_weekdayMaskLoaded() {
            modify({ "ITEM_SCHEDULE_REGISTER_REPETITION_SETTING": 2,
                     "ITEM_SCHEDULE_REGISTER_REPETITION_DAY": 65 })
            verify(screen.everyWeekChecked)
            var ticked = [screen.monChecked, screen.tueChecked, screen.wedChecked, screen.thuChecked,
                          screen.friChecked, screen.satChecked, screen.sunChecked]
            compare(ticked, [true, false, false, false, false, false, true])
            verify(!screen.stopScheduleEditYear.enabled)
            verify(!screen.stopScheduleEditDay.enabled)
            verify(screen.stopScheduleEditHour.enabled)
        }

        function test_submitWeekly() {
            open()
            screen.newButton.clicked()
            compare(screen.state, "NotEdit")
            compare(screen.modifyId, 0)
            screen.everyWeekChecked = true
            screen.monChecked = true
            screen.wedChecked = true
            screen.sunChecked = true
            screen.scheduleEdit.repeatComponent.exceptionEntry.dateText = "2030-07-01"
            screen.scheduleEdit.repeatComponent.exceptionEntry.applyClicked()
            screen.buttonOkCancel.okClicked()
            compare(fixture.stored("ITEM_SCHEDULE_REGISTER_SET_REPETITION_SETTING"), 2)
            compare(fixture.stored("ITEM_SCHEDULE_REGISTER_SET_REPETITION_DAY"), 69)
            compare(fixture.stored("ITEM_SCHEDULE_REGISTER_SET_EXCEPTION_SETTING"), "2030-07-01")
            compare(fixture.stored("ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_HOUR"), 8)
            compare(fixture.stored("ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_MINUTE"), 30)
            compare(fixture.stored("ITEM_SCHEDULE_REGISTER_SET_ENABLE_SCHEDULE_OPERATION"), 0)
            compare(fixture.sent(), ["ACT_SCHEDULE_REGISTER_NEW", "ACT_SCHEDULE_REGISTER_CHECK"])
            compare(screen.state, "")
        }

        // What Submit writes for the operation, the start-up and the month.
        function test_submitEntry_data() {
            return [
                { tag: "stop with start-up", operate: 0, startup: true, repeat: "once",
                  enable: 1, minutes: 90, month: 6 },
                { tag: "self test drops the start-up", operate: 1, startup: true, repeat: "once",
                  enable: 0, minutes: 0, month: 6 },
                { tag: "monthly sends month 1", operate: 0, startup: false, repeat: "month",
                  enable: 0, minutes: 0, month: 1 }
            ]
        }
        function test_submitEntry(data) {
            open()
            screen.newButton.clicked()
            screen.scheduleEdit.operateComboBox.currentIndex = data.operate
            if (data.repeat === "month")
                screen.everyMonthChecked = true
            screen.enableScheduleOperationChecked = data.startup
            screen.startupScheduleEditHour.value = 1
            screen.startupScheduleEditMinute.value = 30
            screen.buttonOkCancel.okClicked()
            compare(fixture.stored("ITEM_SCHEDULE_REGISTER_SET_OPERATE_ITEM"), data.operate)
            compare(fixture.stored("ITEM_SCHEDULE_REGISTER_SET_ENABLE_SCHEDULE_OPERATION"), data.enable)
            compare(fixture.stored("ITEM_SCHEDULE_REGISTER_SET_STARTUP_MINUTE"), data.minutes)
            compare(fixture.stored("ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_MONTH"), data.month)
            compare(screen.scheduleEdit.dateComponent.startComponent.enabled, data.operate === 0)
        }

        // A stored operation the editor does not know is sent back as it was,
        // not as a UPS stop.
        function test_unknownOperationKept() {
            modify({ "ITEM_SCHEDULE_REGISTER_OPERATE_ITEM": 5 })
            compare(screen.scheduleEdit.operateComboBox.currentIndex, -1)
            screen.buttonOkCancel.okClicked()
            compare(fixture.stored("ITEM_SCHEDULE_REGISTER_SET_OPERATE_ITEM"), 5)
        }

        function test_refusedCheckKeepsEditor() {
            open()
            screen.newButton.clicked()
            fixture.answers = { "ACT_SCHEDULE_REGISTER_CHECK": false }
            screen.buttonOkCancel.okClicked()
            compare(screen.state, "NotEdit")
        }

        // The overlap question as the check action raises it (it asks and
        // answers false), answered through the message box: OK registers
        // once and closes the editor, Cancel registers nothing and keeps the
        // entry.
        function test_overlapQuestionAnswered_data() {
            return [{ tag: "OK", ok: true, applies: 1, state: "" },
                    { tag: "Cancel", ok: false, applies: 0, state: "NotEdit" }]
        }
        function test_overlapQuestionAnswered(data) {
            open(undefined, undefined, 2)
            screen.newButton.clicked()
            screen.stopScheduleEditHour.value = 4
            fixture.effects = { "ACT_SCHEDULE_REGISTER_CHECK": function () { screen.showConfirm() } }
            fixture.answers = { "ACT_SCHEDULE_REGISTER_CHECK": false }
            screen.buttonOkCancel.okClicked()
            compare(screen.state, "NotEdit")
            answer(data.ok)
            compare(fixture.sent().filter(function (a) {
                return a === "ACT_SCHEDULE_REGISTER_APPLY" }).length, data.applies)
            compare(screen.state, data.state)
            if (!data.ok)
                compare(screen.stopScheduleEditHour.value, 4)
        }

        // A schedule that can never run is only checked and registered once
        // the administrator confirms it; Cancel keeps the entry.
        function test_neverRunsConfirmed_data() {
            return [
                { tag: "past once, OK", repeat: "once", year: 2001, ok: true, asked: true },
                { tag: "past once, Cancel", repeat: "once", year: 2001, ok: false, asked: true },
                { tag: "future once", repeat: "once", year: 2099, ok: true, asked: false },
                { tag: "past date of a daily one", repeat: "day", year: 2001, ok: true, asked: false }
            ]
        }
        function test_neverRunsConfirmed(data) {
            open()
            screen.newButton.clicked()
            if (data.repeat === "week")
                screen.everyWeekChecked = true
            if (data.repeat === "day")
                screen.everyDayChecked = true
            screen.stopScheduleEditYear.value = data.year
            screen.buttonOkCancel.okClicked()
            var dialog = find(screen, "neverRunsDialog")
            compare(dialog.shown, data.asked)
            if (data.asked) {
                compare(fixture.sent(), ["ACT_SCHEDULE_REGISTER_NEW"])
                var expected = "The date and time of this one-time schedule have already passed."
                        + "\nThis schedule will never run. Register it anyway?"
                compare(dialog.dialogText, expected)
                answer(data.ok)
            }
            compare(fixture.sent(), data.ok ? ["ACT_SCHEDULE_REGISTER_NEW", "ACT_SCHEDULE_REGISTER_CHECK"]
                                            : ["ACT_SCHEDULE_REGISTER_NEW"])
            compare(screen.state, data.ok ? "" : "NotEdit")
        }

        // A weekly schedule without a day of the week, which the agent
        // refuses, is refused here with a message naming it, not asked
        // about: nothing is sent and the editor keeps what was typed.
        function test_weeklyWithoutDayRefused() {
            open()
            screen.newButton.clicked()
            screen.everyWeekChecked = true
            screen.stopScheduleEditYear.value = 2030
            screen.stopScheduleEditHour.value = 4
            screen.buttonOkCancel.okClicked()
            verify(!find(screen, "neverRunsDialog").shown)
            compare(screen.limitDialog.dialogText,
                    "Every Week is selected, but no day of the week is ticked.\n"
                    + "Tick at least one day of the week.")
            verify(screen.limitDialog.shown)
            answer(true)
            compare(fixture.sent(), ["ACT_SCHEDULE_REGISTER_NEW"])
            compare(screen.state, "NotEdit")
            verify(screen.everyWeekChecked)
            compare(screen.stopScheduleEditHour.value, 4)
            // Ticking a day then registers it.
            screen.monChecked = true
            screen.buttonOkCancel.okClicked()
            compare(fixture.sent(), ["ACT_SCHEDULE_REGISTER_NEW", "ACT_SCHEDULE_REGISTER_CHECK"])
        }

        // The exception dates' columns side by side, a date unshortened.
        function texts(item, text, found) {
            found = found || []
            if (item.text === text && item.implicitWidth !== undefined)
                found.push(item)
            for (var i = 0; i < item.children.length; ++i)
                texts(item.children[i], text, found)
            return found
        }
        function test_exceptionColumnsFit() {
            open()
            screen.newButton.clicked()
            screen.everyWeekChecked = true
            screen.scheduleEdit.repeatComponent.exceptionEntry.dateText = "2030-12-31"
            screen.scheduleEdit.repeatComponent.exceptionEntry.applyClicked()
            var table = find(screen, "scheduleExceptionTableView")
            var total = 0
            for (var i = 0; i < table.columnCount; ++i)
                total += table.getColumn(i).width
            verify(total <= table.viewport.width, total + " > " + table.viewport.width)
            tryVerify(function () { return texts(table, "2030-12-31").length > 0 })
            // Measured in the console's 9-point Sans Serif (this runner's
            // offscreen theme gives 12 points).
            var probe = Qt.createQmlObject('import QtQuick 2.4; TextMetrics { font.family: "Sans Serif"; '
                                           + 'font.pointSize: 9; text: "2030-12-31" }', page)
            verify(probe.advanceWidth + 4 <= table.getColumn(0).width,
                   probe.advanceWidth + " + 4 > " + table.getColumn(0).width)
            probe.destroy()
        }

        // Every weekday shows its whole name left of the exception frame and
        // above Monthly, in each language, and the editor keeps its height: a
        // row too long for the room wraps onto closer rows.
        function test_weekdaysInsideTheirFrame_data() {
            return [{ tag: "en", saturday: "Sat" }, { tag: "ja", saturday: "土曜日" },
                    { tag: "zh", saturday: "周六" }]
        }
        function test_weekdaysInsideTheirFrame(data) {
            verify(testContext.setLanguage(data.tag))
            try {
                open()
                screen.newButton.clicked()
                screen.everyWeekChecked = true
                var repeat = screen.scheduleEdit.repeatComponent
                // The rows and the flow are laid out before the frame is drawn.
                waitForRendering(repeat)
                var frame = repeat.exceptionFrame
                var monthly = repeat.everyMonthButton.mapToItem(repeat, 0, 0)
                var boxes = repeat.weekdayBoxes
                compare(boxes[5].text, data.saturday)
                for (var i = 0; i < boxes.length; ++i) {
                    var box = boxes[i]
                    var at = box.mapToItem(repeat, 0, 0)
                    verify(box.visible && box.width >= box.implicitWidth, box.text + " is cut")
                    verify(at.x + box.width <= frame.x, box.text + " ends at " + (at.x + box.width)
                           + ", the exception frame starts at " + frame.x)
                    verify(at.y + box.height <= monthly.y, box.text + " runs into Monthly")
                }
                verify(monthly.y + repeat.everyMonthButton.height <= repeat.height,
                       "Monthly is below its frame")
                // Submit stays inside the console's 808 x 694 page area.
                var submit = screen.buttonOkCancel.mapToItem(screen, 0, screen.buttonOkCancel.height)
                verify(submit.y <= 694, "Submit ends at " + submit.y)
            } finally {
                testContext.setLanguage("")
            }
        }

        function test_overlapAccepted_data() {
            return [{ tag: "applied", applied: true, state: "" },
                    { tag: "apply failed", applied: false, state: "NotEdit" }]
        }
        function test_overlapAccepted(data) {
            open(undefined, undefined, 2)
            screen.newButton.clicked()
            fixture.answers = { "ACT_SCHEDULE_REGISTER_APPLY": data.applied }
            screen.warningPopupDialog.accepted()
            compare(fixture.sent().slice(-1), ["ACT_SCHEDULE_REGISTER_APPLY"])
            compare(screen.state, data.state)
            if (data.applied)
                compare(screen.scheduleTableView.currentRow, 0)
        }

        function test_scheduleLimit_data() {
            return [{ tag: "49 registered", count: 49, opens: true },
                    { tag: "50 registered", count: 50, opens: false }]
        }
        function test_scheduleLimit(data) {
            open(undefined, undefined, data.count)
            screen.newButton.clicked()
            compare(screen.state, data.opens ? "NotEdit" : "")
            compare(fixture.sent(), data.opens ? ["ACT_SCHEDULE_REGISTER_NEW"] : [])
            if (!data.opens)
                compare(screen.limitDialog.dialogText,
                        "50 schedules are registered. Cannot register any more.")
        }

        function test_deleteFromList() {
            open(undefined, undefined, 3)
            screen.scheduleListTable.deleteClicked(2)
            compare(fixture.only("sendEvent")[0],
                    ["ACT_SCHEDULE_REGISTER_DELETE", "SCREEN_ID_SCHEDULE_REGISTER", 2])
            compare(screen.state, "")
        }

        function test_exceptionDates() {
            open()
            screen.newButton.clicked()
            var repeat = screen.scheduleEdit.repeatComponent
            var entry = repeat.exceptionEntry
            entry.dateText = "2030-02-01"
            entry.applyClicked()
            entry.dateText = "2030-02-01"
            entry.applyClicked()
            compare(models.exceptions.count, 1, "a listed date is not added twice")
            compare(entry.dateText, "2030-02-01")
            for (var d = 2; d <= 30; ++d) {
                entry.dateText = "2030-03-" + (d < 10 ? "0" + d : d)
                entry.applyClicked()
            }
            compare(models.exceptions.count, 30)
            compare(entry.dateText, "")
            entry.dateText = "2030-04-01"
            entry.applyClicked()
            compare(models.exceptions.count, 30, "the 31st date is refused")
            compare(repeat.dialog.dialogText, "Cannot add an exception setting anymore.")
            compare(entry.dateText, "2030-04-01")
            // Modifying a row replaces it in place.
            repeat.exceptionTable.scheduleExceptionTableView.currentRow = 3
            repeat.exceptionTable.modifyClicked()
            repeat.exceptionTable.enableList = false
            entry.dateText = "2030-05-05"
            entry.applyClicked()
            compare(models.exceptions.get(3).exceptionDate, "2030-05-05")
            verify(repeat.exceptionTable.enableList)
        }

        function showCalendar(year, month) {
            open()
            screen.newButton.clicked()
            var calendar = screen.scheduleEdit.monthCalendar
            calendar.visibleYear = year
            calendar.visibleMonth = month - 1
            screen.scheduleEdit.dateComponent.calendarButton.clicked()
            verify(calendar.visible)
            waitForRendering(calendar)
            return calendar
        }

        function test_calendarLimits_data() {
            return [
                { tag: "first month", year: 2016, month: 2, button: "calendarPrevButton",
                  other: "calendarNextButton", endYear: 2016, endMonth: 0 },
                { tag: "last month", year: 2037, month: 11, button: "calendarNextButton",
                  other: "calendarPrevButton", endYear: 2037, endMonth: 11 }
            ]
        }
        function test_calendarLimits(data) {
            var calendar = showCalendar(data.year, data.month)
            var button = find(calendar, data.button)
            var other = find(calendar, data.other)
            verify(button && other)
            button.clicked()
            compare(calendar.visibleYear, data.endYear)
            compare(calendar.visibleMonth, data.endMonth)
            verify(!button.enabled, "the arrow stops at the limit")
            verify(other.enabled)
            other.clicked()
            verify(button.enabled)
        }

        function test_calendarRequestPerMonth() {
            var calendar = showCalendar(2017, 12)
            var before = fixture.only("sendEvent").length
            find(calendar, "calendarNextButton").clicked()
            var requests = fixture.only("sendEvent").slice(before)
            compare(requests.length, 1, "one request across the year change")
            compare(requests[0], ["ACT_SCHEDULE_REGISTER_CALENDAR_DSP", "SCREEN_ID_SCHEDULE_REGISTER",
                                  "2018-01-01"])
        }

        function test_calendarDayLines() {
            fixture.effects = {}
            var calendar = showCalendar(2017, 3)
            models.calendar.dates = ["2017-03-15", "2017-03-15", "2017-03-15", "2017-03-15", "2017-03-20"]
            models.calendar.times = ["01:00", "02:00", "03:00", "04:00", "05:00"]
            models.calendar.operates = [0, 2, 1, 0, 1]
            screen.scheduleEdit.sendGetCalendarDataRequest(2017, 3)
            var day = find(calendar, "calendarDay_2017-03-15")
            verify(day)
            tryVerify(function() { return find(day, "scheduleLine1").visible })
            compare(find(day, "scheduleLine1").text, "01:00 Off")
            compare(find(day, "scheduleLine2").text, "02:00 On")
            compare(find(day, "scheduleLine3").text, "03:00 Self Diagnosis")
            verify(find(day, "scheduleLine3").visible)
            verify(find(day, "scheduleMore").visible)
            compare(find(day, "scheduleMore").text, ". . . ")
            verify(find(day, "scheduleMark").visible)
            var single = find(calendar, "calendarDay_2017-03-20")
            verify(find(single, "scheduleLine1").visible)
            verify(!find(single, "scheduleLine2").visible)
            verify(!find(single, "scheduleMore").visible)
            verify(!find(find(calendar, "calendarDay_2017-03-16"), "scheduleMark").visible)
        }

        function test_readOnly() {
            open({ "ITEM_USER_ACCESS_AUTH": 1 }, undefined, 2)
            verify(!screen.newButton.enabled)
            verify(!screen.scheduleEdit.rectangle_scheduleRunningItem.enabled)
            verify(!screen.scheduleEdit.scheduleDateEdit.enabled)
            verify(!screen.buttonOkCancel.buttonOk.enabled)
            verify(screen.buttonOkCancel.buttonCancel.enabled)
            screen.scheduleTableView.selection.select(0)
            screen.scheduleTableView.currentRow = 0
            waitForRendering(screen)
            var del = find(screen.scheduleTableView, "scheduleDeleteButton")
            var mod = find(screen.scheduleTableView, "scheduleModifyButton")
            verify(del && mod)
            verify(!del.enabled, "Delete is off for a read-only user")
            cleanup()
            open({ "ITEM_USER_ACCESS_AUTH": 1 }, "qrc:/qml/Schedule/ScheduleSettings.qml")
            verify(!screen.spinBox.enabled)
            verify(!screen.defaultButton.enabled)
            verify(!screen.okCancelButton.enabled)
        }

        function test_warningStep_data() {
            return [
                { tag: "90 stays 90", stored: 90, clicks: [], shown: [] , start: 90 },
                { tag: "61 stays 61", stored: 61, clicks: [], shown: [] , start: 61 },
                { tag: "119 stays 119", stored: 119, clicks: [], shown: [] , start: 119 },
                { tag: "90 up to the next step", stored: 90, clicks: [1], shown: [120], start: 90 },
                { tag: "30 steps by 10", stored: 30, clicks: [1], shown: [40], start: 30 },
                { tag: "60 up to 120", stored: 60, clicks: [1], shown: [120], start: 60 },
                { tag: "120 down to 60 then 50", stored: 120, clicks: [-1, -1], shown: [60, 50], start: 120 },
                { tag: "600 down to 540", stored: 600, clicks: [1, -1], shown: [600, 540], start: 600 },
                { tag: "0 stays", stored: 0, clicks: [-1], shown: [0], start: 0 }
            ]
        }
        function test_warningStep(data) {
            open({ "ITEM_SCHEDULE_SETTING_GET_SHUTWARN": data.stored },
                 "qrc:/qml/Schedule/ScheduleSettings.qml")
            compare(screen.spinBox.value, data.start)
            for (var i = 0; i < data.clicks.length; ++i) {
                step(screen.spinBox, data.clicks[i])
                compare(screen.spinBox.value, data.shown[i], "click " + i)
            }
            screen.okCancelButton.okClicked()
            compare(fixture.stored("ITEM_SCHEDULE_SETTING_SET_SHUTWARN"),
                    data.clicks.length ? data.shown[data.shown.length - 1] : data.start)
            compare(fixture.sent(), ["ACT_SCHEDULE_SETTING_APPLY"])
        }
    }
}
