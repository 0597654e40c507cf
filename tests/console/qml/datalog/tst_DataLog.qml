import QtQuick 2.4
import QtTest 1.1
import "../upsops"

// The data log page against recorded stand-ins of its actions and models:
// the period it sends, the paging states, the search handle it gives back,
// what a UPS change empties, the read-only rights and the option section.
Item {
    id: page
    width: 800
    height: 720

    UpsOpsFixture {
        id: fixture
    }

    // The two native list models as the page uses them; `rows` is what the
    // next updateData() shows, the handle and total what the last search left.
    ListModel {
        id: records
        property var rows: []
        property int updates: 0
        function updateData() {
            clear()
            for (var i = 0; i < rows.length; ++i)
                append(rows[i])
            ++updates
        }
        function deleteData() { clear() }
    }
    ListModel {
        id: statistics
        property int handle: 0
        property int total: 0
        property int updates: 0
        function updateData() {
            clear()
            for (var i = 0; i < 3; ++i)
                append({ "dataLogInputVoltage": "100." + i })
            ++updates
        }
        function deleteData() { clear() }
        function searchHandle() { return handle }
        function searchTotal() { return total }
    }

    TestCase {
        name: "DataLog"
        when: windowShown

        property var screen: null

        function open(overrides) {
            fixture.upsList.rows = [{ id: "UPS-A", comport: "COM1", model: "Model A", upsState: 0, batteryState: 0 },
                                    { id: "UPS-B", comport: "COM2", model: "Model B", upsState: 0, batteryState: 0 }]
            fixture.upsList.selectRow = 0
            fixture.upsList.updateData()
            fixture.answers = {}
            fixture.effects = {}
            statistics.handle = 0
            statistics.total = 0
            records.rows = [{ "dataLogDate": "2026-12-17 10:00:00", "dataLogInputVoltage": "100.0" }]
            var items = {
                "ITEM_USER_ACCESS_AUTH": 0,
                "ITEM_DATALOG_MAX_RECORD_TIME_GET": 4,
                "ITEM_DATALOG_RECORD_INTERVAL_COMMERCIAL_OPERATION_GET": 60,
                "ITEM_DATALOG_RECORD_INTERVAL_BACKUP_OPERATION_GET": 7,
                "ITEM_DATALOG_MAX_RECORD_TIME_DEFAULT": 15,
                "ITEM_DATALOG_RECORD_INTERVAL_COMMERCIAL_OPERATION_DEFAULT": 300,
                "ITEM_DATALOG_RECORD_INTERVAL_BACKUP_OPERATION_DEFAULT": 30
            }
            for (var name in overrides)
                items[name] = overrides[name]
            fixture.publish(items)
            testContext.setContextProperty("dataLogModel", records)
            testContext.setContextProperty("dataLogStatisticsModel", statistics)
            var component = Qt.createComponent("qrc:/qml/Log/DataLog.qml")
            compare(component.status, Component.Ready, component.errorString())
            screen = component.createObject(page)
            verify(screen)
            return screen
        }
        function cleanup() {
            if (screen)
                screen.destroy()
            screen = null
        }
        // Each search opens the next handle and finds `total` records.
        function searchFinds(total) {
            fixture.effects["ACT_DATA_LOG_PERIOD_DATE_APPLY"] = function () {
                statistics.handle += 1
                statistics.total = total
            }
        }
        function events(action) {
            var found = []
            var sent = fixture.only("sendEvent")
            for (var i = 0; i < sent.length; ++i) {
                if (sent[i][0] === action)
                    found.push(sent[i][2])
            }
            return found
        }
        function dateText(date) {
            return Qt.formatDate(date, "yyyy-MM-dd")
        }

        function test_openingFreesOldSearchesAndChoosesTheFirstUps() {
            open()
            compare(fixture.sent(), ["ACT_DATA_LOG_INIT"])
            compare(screen.select_id, "UPS-A")
            compare(screen.state, "init")
            compare(statistics.count, 0)
            compare(screen.grah1Button.enabled, true)
        }

        function test_periodSent_data() {
            return [
                { tag: "one day", from: "2026-03-01", to: "2026-03-01",
                  sent: "2026-03-01 00:00:00.000,2026-03-02 00:00:00.000,UPS-A", error: "" },
                { tag: "across a month", from: "2026-01-31", to: "2026-02-28",
                  sent: "2026-01-31 00:00:00.000,2026-03-01 00:00:00.000,UPS-A", error: "" },
                { tag: "from after to", from: "2026-03-02", to: "2026-03-01", sent: "", error: "1" },
                { tag: "empty from", from: "", to: "2026-03-01", sent: "", error: "2" },
                { tag: "both empty", from: "", to: "", sent: "", error: "2" }
            ]
        }
        function test_periodSent(data) {
            open()
            screen.radioButtonDate.checked = true
            screen.textFieldFrom.text = data.from
            screen.textFieldTo.text = data.to
            searchFinds(1)
            fixture.calls = []
            screen.periodDateApplyButton.clicked()
            compare(events("ACT_DATA_LOG_PERIOD_DATE_APPLY"), data.sent === "" ? [] : [data.sent])
            compare(events("ACT_DATA_LOG_PERIOD_DATE_APPLY_ERROR"), data.error === "" ? [] : [data.error])
        }

        function test_weeksRunFromTheStartOfTheDayToTomorrow_data() {
            return [{ tag: "1 week", index: 0, days: 7 }, { tag: "15 weeks", index: 14, days: 105 }]
        }
        function test_weeksRunFromTheStartOfTheDayToTomorrow(data) {
            open()
            screen.comboBoxWeek.currentIndex = data.index
            searchFinds(1)
            fixture.calls = []
            screen.periodDateApplyButton.clicked()
            var start = new Date()
            start.setDate(start.getDate() - data.days)
            var end = new Date()
            end.setDate(end.getDate() + 1)
            compare(events("ACT_DATA_LOG_PERIOD_DATE_APPLY"),
                    [dateText(start) + " 00:00:00.000," + dateText(end) + " 00:00:00.000,UPS-A"])
        }

        function test_paging_data() {
            return [
                { tag: "nothing found", total: 0, state: "logShowOnly", button: "", start: -1, after: "" },
                { tag: "one page", total: 24, state: "logShowOnly", button: "", start: -1, after: "" },
                { tag: "25: next", total: 25, state: "logShow", button: "next", start: 24, after: "logShowLast" },
                { tag: "48: last", total: 48, state: "logShow", button: "last", start: 24, after: "logShowLast" },
                { tag: "49: last", total: 49, state: "logShow", button: "last", start: 48, after: "logShowLast" },
                { tag: "50: next", total: 50, state: "logShow", button: "next", start: 24, after: "logShowMiddle" }
            ]
        }
        function test_paging(data) {
            open()
            searchFinds(data.total)
            screen.periodDateApplyButton.clicked()
            compare(screen.state, data.state)
            compare(records.count, data.total === 0 ? 0 : 1)
            if (data.button === "")
                return
            fixture.calls = []
            var button = data.button === "next" ? screen.nextPageButton : screen.lastPageButton
            button.clicked()
            compare(events("ACT_DATA_LOG_PAGE"), ["24," + data.start])
            compare(screen.state, data.after)
            screen.previosPageButton.clicked()
            compare(events("ACT_DATA_LOG_PAGE"), ["24," + data.start, "24," + (data.start - 24)])
            screen.firstPageButton.clicked()
            compare(screen.state, "logShow")
        }

        function test_searchHandleGoesBackOnce() {
            open()
            searchFinds(30)
            screen.periodDateApplyButton.clicked()
            fixture.calls = []
            // A second search first gives back the first one's handle.
            screen.periodDateApplyButton.clicked()
            compare(fixture.stored("ITEM_DATALOG_SEARCH_HANDLE_END"), 1)
            compare(fixture.sent(), ["ACT_DATA_LOG_END", "ACT_DATA_LOG_PERIOD_DATE_APPLY"])
            fixture.calls = []
            screen.translate()
            screen.translate()
            compare(fixture.sent(), ["ACT_DATA_LOG_END"])
            compare(fixture.stored("ITEM_DATALOG_SEARCH_HANDLE_END"), 2)
        }

        function test_failedSearchLeavesNoHandleToEnd() {
            open()
            searchFinds(30)
            screen.periodDateApplyButton.clicked()
            // The next search fails: the agent opened none.
            fixture.effects["ACT_DATA_LOG_PERIOD_DATE_APPLY"] = function () {
                statistics.handle = 0
            }
            screen.periodDateApplyButton.clicked()
            compare(records.count, 0)
            compare(screen.state, "logShowOnly")
            fixture.calls = []
            screen.translate()
            compare(fixture.sent(), [])
        }

        function test_upsChangeEndsTheSearchAndEmptiesBothTables() {
            open()
            searchFinds(30)
            screen.periodDateApplyButton.clicked()
            compare(statistics.count, 3)
            compare(records.count, 1)
            fixture.calls = []
            screen.upsSelect.selectUPSClicked("UPS-B", "COM2", "Model B", 1)
            compare(screen.select_id, "UPS-B")
            compare(fixture.sent(), ["ACT_DATA_LOG_END"])
            compare(statistics.count, 0)
            compare(records.count, 0)
            compare(screen.state, "init")
            fixture.calls = []
            screen.upsSelect.selectUPSNone()
            compare(screen.select_id, "")
            compare(fixture.sent(), ["ACT_DATA_LOG_INIT"])
        }

        function test_statisticsOnlyForAChosenUps() {
            open()
            screen.upsSelect.selectUPSNone()
            searchFinds(30)
            screen.periodDateApplyButton.clicked()
            compare(events("ACT_DATA_LOG_PERIOD_DATE_APPLY")[0].split(",")[2], "")
            compare(statistics.count, 0)
            compare(records.count, 1)
        }

        function test_readOnlyUserMayNotChangeTheLog() {
            open({ "ITEM_USER_ACCESS_AUTH": 1 })
            verify(!screen.saveButton.enabled)
            verify(!screen.deleteButton.enabled)
            verify(!screen.pdfButton.enabled)
            verify(!screen.buttonOKCancelComponent.buttonOk.enabled)
            verify(screen.optionButton.enabled)
            verify(screen.periodDateApplyButton.enabled)
        }

        function test_filesGoOutForTheChosenUps() {
            open()
            fixture.calls = []
            screen.dataLogButtonGroup.saveClicked()
            screen.dataLogButtonGroup.pdfClicked()
            compare(events("ACT_DATA_LOG_SAVE"), ["UPS-A"])
            compare(events("ACT_DATA_LOG_PDF"), ["UPS-A"])
        }

        function test_chartNeedsItsWindow() {
            open()
            fixture.calls = []
            screen.dataLogButtonGroup.graph1Clicked()
            compare(fixture.sent(), [])
        }

        // What the agent holds is shown and, with nothing changed, sent back
        // as it was, inside the offered list or not.
        function test_optionSubmitUnchanged_data() {
            return [{ tag: "4 weeks", weeks: 4, com: 60, backup: 30 },
                    { tag: "15 weeks", weeks: 15, com: 300, backup: 30 },
                    { tag: "16 weeks", weeks: 16, com: 300, backup: 30 },
                    { tag: "34 weeks, 7 and 45000 s", weeks: 34, com: 7, backup: 45000 }]
        }
        function test_optionSubmitUnchanged(data) {
            open({ "ITEM_DATALOG_MAX_RECORD_TIME_GET": data.weeks,
                   "ITEM_DATALOG_RECORD_INTERVAL_COMMERCIAL_OPERATION_GET": data.com,
                   "ITEM_DATALOG_RECORD_INTERVAL_BACKUP_OPERATION_GET": data.backup })
            screen.dataLogButtonGroup.optionClicked()
            compare(screen.comboBoxMaxRecordTime.currentText, String(data.weeks))
            compare(screen.comboBoxRecordIntervalCom.currentText, String(data.com))
            compare(screen.comboBoxRecordIntervalBackup.currentText, String(data.backup))
            fixture.calls = []
            screen.logOption.okClicked()
            compare(fixture.stored("ITEM_DATALOG_MAX_RECORD_TIME_SET"), data.weeks)
            compare(fixture.stored("ITEM_DATALOG_RECORD_INTERVAL_COMMERCIAL_OPERATION_SET"), data.com)
            compare(fixture.stored("ITEM_DATALOG_RECORD_INTERVAL_BACKUP_OPERATION_SET"), data.backup)
            // The whole list is still offered, in order.
            var box = screen.comboBoxMaxRecordTime.comboBox
            compare(box.textAt(0), "1")
            compare(box.find("15"), 14)
        }

        // Each record's widest values fit their columns with room to spare,
        // in every language, so no value runs into the next column.
        function test_valuesFitTheirColumns_data() {
            return [{ tag: "en" }, { tag: "ja" }, { tag: "zh" }]
        }
        function test_valuesFitTheirColumns(data) {
            verify(testContext.setLanguage(data.tag))
            try {
                var widest = { "dataLogDate": "2026-09-13 00:23:11", "dataLogInputVoltage": "240.0",
                               "dataLogOutputVoltage": "240.0", "dataLogInputFreq": "60.0",
                               "dataLogOutputFreq": "60.0", "dataLogLoadCapacity": "100",
                               "dataLogInternaltemp": "45.5", "dataLogBackupTime": "9999",
                               "dataLogBatteryVoltage": "54.6", "dataLogBatteryCapacity": "100" }
                open()
                records.rows = [widest]
                records.updateData()
                var texts = []
                for (var role in widest)
                    texts.push(widest[role])
                var cells = []
                tryVerify(function () {
                    cells = textsShowing(screen, texts)
                    return cells.length >= texts.length
                }, 5000, "the record's cells show")
                for (var i = 0; i < cells.length; ++i) {
                    verify(cells[i].implicitWidth + 6 <= cells[i].width,
                           cells[i].text + " needs " + cells[i].implicitWidth + " pixels, its column has "
                           + cells[i].width)
                }
            } finally {
                testContext.setLanguage("")
            }
        }
        function textsShowing(item, texts) {
            var found = []
            if (item.visible === false)
                return found
            if (item.text !== undefined && item.implicitWidth !== undefined && texts.indexOf(item.text) >= 0)
                found.push(item)
            for (var i = 0; i < item.children.length; ++i)
                found = found.concat(textsShowing(item.children[i], texts))
            return found
        }

        // Week counts read as English counts them.
        function test_weekTexts() {
            open()
            compare(screen.comboBoxWeek.textAt(0), "1 week")
            compare(screen.comboBoxWeek.textAt(1), "2 weeks")
            compare(screen.comboBoxWeek.textAt(14), "15 weeks")
            screen.dataLogButtonGroup.optionClicked()
            var option = screen.comboBoxMaxRecordTime
            option.comboBox.currentIndex = option.comboBox.find("1")
            compare(option.unit, "week")
            option.comboBox.currentIndex = option.comboBox.find("15")
            compare(option.unit, "weeks")
        }

        function test_optionSection() {
            open()
            fixture.calls = []
            screen.dataLogButtonGroup.optionClicked()
            compare(fixture.sent(), ["ACT_DATA_LOG_OPTION_DSP"])
            verify(screen.logOptionVisible)
            verify(!screen.dataLogListTableVisible)
            compare(screen.comboBoxMaxRecordTime.currentText, "4")
            compare(screen.comboBoxRecordIntervalCom.currentText, "60")
            // 7 seconds is no entry of the list: shown as stored all the same.
            compare(screen.comboBoxRecordIntervalBackup.currentText, "7")
            screen.defaultButton.clicked()
            compare(screen.comboBoxMaxRecordTime.currentText, "15")
            compare(screen.comboBoxRecordIntervalCom.currentText, "300")
            compare(screen.comboBoxRecordIntervalBackup.currentText, "30")
            fixture.calls = []
            screen.logOption.okClicked()
            compare(fixture.stored("ITEM_DATALOG_MAX_RECORD_TIME_SET"), 15)
            compare(fixture.stored("ITEM_DATALOG_RECORD_INTERVAL_COMMERCIAL_OPERATION_SET"), 300)
            compare(fixture.stored("ITEM_DATALOG_RECORD_INTERVAL_BACKUP_OPERATION_SET"), 30)
            compare(fixture.sent(), ["ACT_DATA_LOG_OPTION_APPLY"])
            verify(!screen.logOptionVisible)
            verify(screen.dataLogListTableVisible)
            screen.dataLogButtonGroup.optionClicked()
            fixture.calls = []
            screen.logOption.cancelClicked()
            compare(fixture.sent(), ["ACT_DATA_LOG_OPTION_CANCEL"])
            verify(screen.sectionUpsSelectVisible)
        }
    }
}
