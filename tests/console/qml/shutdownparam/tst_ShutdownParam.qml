import QtQuick 2.4
import QtTest 1.1
import QtQuick.Controls 1.3
import "../upsops"

Item {
    id: page
    width: 900
    height: 800

    UpsOpsFixture {
        id: fixture
    }

    ListModel {
        id: scriptModel
        property int updates: 0
        function updateData() { updates += 1 }
    }

    TestCase {
        name: "ShutdownParam"
        when: windowShown

        property var screen: null

        function items(overrides) {
            var values = {
                "ITEM_USER_ACCESS_AUTH": 0,
                "ITEM_SHUTDOWN_PARAM_WAIT_TIME": 240,
                "ITEM_SHUTDOWN_PARAM_START_DELAY_TIME": 60,
                "ITEM_SHUTDOWN_PARAM_EXCOMMAND_EXEC_TIME": 120,
                "ITEM_SHUTDOWN_PARAM_NECESSART_TIME": 180,
                "ITEM_SHUTDOWN_PARAM_OUTPUT_A": 300,
                "ITEM_SHUTDOWN_PARAM_OUTPUT_B": 500,
                "ITEM_SHUTDOWN_PARAM_OUTPUT_C": 0,
                "ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME": 0,
                "ITEM_SHUTDOWN_PARAM_UPS_OUTPUT_SELECT": 0,
                "ITEM_SHUTDOWN_PARAM_UPS_AUTO_STOP": 1,
                "ITEM_SHUTDOWN_PARAM_OUTPUT_B_GRAY": 1,
                "ITEM_SHUTDOWN_PARAM_OUTPUT_C_GRAY": 1,
                "ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME_GRAY": 1
            }
            for (var name in overrides)
                values[name] = overrides[name]
            return values
        }

        function open(overrides, document) {
            fixture.answers = {}
            fixture.effects = {}
            fixture.publish(items(overrides))
            testContext.setContextProperty("shutdownParamScriptInfoModel", scriptModel)
            var component = Qt.createComponent(document || "qrc:/qml/ShutdownParam/ShutdownParam.qml")
            compare(component.status, Component.Ready, component.errorString())
            screen = component.createObject(page)
            verify(screen)
            // As the view does once the page is shown.
            screen.reflectParameter()
            fixture.calls = []
            return screen
        }

        function cleanup() {
            if (screen)
                screen.destroy()
            screen = null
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
        function fieldOf(item) {
            if (item.acceptableInput !== undefined)
                return item
            for (var i = 0; i < item.children.length; ++i) {
                var found = fieldOf(item.children[i])
                if (found)
                    return found
            }
            return null
        }
        // The text of the range message the page shows, which it closes.
        function rangeRefusal() {
            var dialog = null
            var search = function (item) {
                if (item.objectName === "rangeDialog")
                    return item
                for (var i = 0; i < item.children.length; ++i) {
                    var found = search(item.children[i])
                    if (found)
                        return found
                }
                return null
            }
            dialog = search(screen)
            verify(dialog, "the page has its range message")
            verify(dialog.shown, "the range message shows")
            var text = dialog.dialogText
            dialog.close()
            return text
        }
        function up(spinBox) { var s = spinOf(spinBox); s.updateValue(s.decideStep(true)) }
        function down(spinBox) { var s = spinOf(spinBox); s.updateValue(s.decideStep(false)) }

        function test_delayWalk_data() {
            return [
                { tag: "up from 60 to the minute grid", from: 60, clicks: [1], shown: [120] },
                { tag: "down from 120", from: 120, clicks: [-1, -1], shown: [60, 50] },
                { tag: "up from 1800", from: 1800, clicks: [1], shown: [2100] },
                { tag: "up from 3600", from: 3600, clicks: [1], shown: [5400] },
                { tag: "down from 5400", from: 5400, clicks: [-1], shown: [3600] },
                { tag: "down from 2100", from: 2100, clicks: [-1], shown: [1800] },
                { tag: "top keeps its step", from: 34200, clicks: [1, 1, -1], shown: [36000, 36000, 34200] },
                { tag: "bottom stays", from: 0, clicks: [-1, 1], shown: [0, 10] }
            ]
        }
        function test_delayWalk(data) {
            open({ "ITEM_SHUTDOWN_PARAM_WAIT_TIME": data.from })
            compare(screen.spinBoxWait.value, data.from)
            for (var i = 0; i < data.clicks.length; ++i) {
                if (data.clicks[i] > 0)
                    up(screen.spinBoxWait)
                else
                    down(screen.spinBoxWait)
                compare(screen.spinBoxWait.value, data.shown[i], "click " + i)
                compare(screen.master_wait, data.shown[i], "stored after click " + i)
            }
        }

        // A stored delay off the click grid is the agent's setting: it is
        // shown and submitted as it is.
        function test_loadedDelayStays_data() {
            return [{ tag: "70", wait: 70 }, { tag: "1860", wait: 1860 }, { tag: "3900", wait: 3900 }]
        }
        function test_loadedDelayStays(data) {
            open({ "ITEM_SHUTDOWN_PARAM_WAIT_TIME": 60 })
            testContext.setContextProperty("ITEM_SHUTDOWN_PARAM_WAIT_TIME", data.wait)
            screen.reflectParameter()
            compare(screen.spinBoxWait.value, data.wait)
            compare(screen.master_wait, data.wait)
            verify(screen.submit())
            compare(fixture.stored("ITEM_SHUTDOWN_PARAM_SET_WAIT_TIME"), data.wait)
        }

        function test_checkParameter_data() {
            return [
                { tag: "on A: outlets raised to the computer's end", outlet: 0, delay: 60, exec: 120, os: 180,
                  a: 300, b: 500, c: 0, expect: [360, 360, 0] },
                { tag: "on B: B and then A raised", outlet: 1, delay: 60, exec: 120, os: 180,
                  a: 100, b: 200, c: 0, expect: [360, 360, 0] },
                { tag: "A at the request limit stays", outlet: 0, delay: 60, exec: 120, os: 180,
                  a: 1800, b: 0, c: 0, expect: [1800, 0, 0] },
                { tag: "A limited to the sequence plus 1800", outlet: 0, delay: 0, exec: 0, os: 1800,
                  a: 1800, b: 0, c: 0, expect: [1800, 0, 0] },
                { tag: "stored time above the limit requested as 1800", outlet: 0, delay: 0, exec: 0, os: 60,
                  a: 2400, b: 2400, c: 0, expect: [1800, 1800, 0] },
                { tag: "on C: C raised, B capped by A", outlet: 2, delay: 0, exec: 60, os: 60,
                  a: 0, b: 900, c: 0, expect: [120, 120, 120] }
            ]
        }
        function test_checkParameter(data) {
            open({ "ITEM_SHUTDOWN_PARAM_UPS_OUTPUT_SELECT": data.outlet,
                   "ITEM_SHUTDOWN_PARAM_START_DELAY_TIME": data.delay,
                   "ITEM_SHUTDOWN_PARAM_EXCOMMAND_EXEC_TIME": data.exec,
                   "ITEM_SHUTDOWN_PARAM_NECESSART_TIME": data.os,
                   "ITEM_SHUTDOWN_PARAM_OUTPUT_A": data.a,
                   "ITEM_SHUTDOWN_PARAM_OUTPUT_B": data.b,
                   "ITEM_SHUTDOWN_PARAM_OUTPUT_C": data.c })
            compare([screen.other_deviceA, screen.other_deviceB, screen.other_deviceC], data.expect)
            compare([screen.electricalOutletA.value, screen.electricalOutletB.value,
                     screen.electricalOutletC.value], data.expect)
        }

        // Requested against effective: a value up to 1800 becomes the
        // request; a larger one is shown only until the page recomputes.
        function test_outletSpinBox() {
            open({ "ITEM_SHUTDOWN_PARAM_START_DELAY_TIME": 0, "ITEM_SHUTDOWN_PARAM_EXCOMMAND_EXEC_TIME": 0,
                   "ITEM_SHUTDOWN_PARAM_NECESSART_TIME": 60, "ITEM_SHUTDOWN_PARAM_OUTPUT_A": 600 })
            screen.electricalOutletA.value = 900
            compare(screen.other_deviceA_req, 900)
            compare(screen.other_deviceA, 900)
            screen.electricalOutletA.value = 2400
            compare(screen.other_deviceA_req, 900)
            compare(screen.electricalOutletA.value, 900)
            compare(screen.other_deviceA, 900)
        }

        function test_outletList_data() {
            return [
                { tag: "all three", b: 1, c: 1, stored: 2, count: 3, chosen: 2 },
                { tag: "A only", b: 0, c: 0, stored: 1, count: 1, chosen: 0 },
                { tag: "C without B", b: 0, c: 1, stored: 2, count: 2, chosen: 2 },
                { tag: "B asked, C only offered", b: 0, c: 1, stored: 1, count: 2, chosen: 0 }
            ]
        }
        function test_outletList(data) {
            open({ "ITEM_SHUTDOWN_PARAM_OUTPUT_B_GRAY": data.b, "ITEM_SHUTDOWN_PARAM_OUTPUT_C_GRAY": data.c,
                   "ITEM_SHUTDOWN_PARAM_UPS_OUTPUT_SELECT": data.stored })
            compare(screen.outletSelect.model.count, data.count)
            compare(screen.shutdownParamSettings.selectedOutlet(), data.chosen)
            compare([screen.masterA, screen.masterB, screen.masterC],
                    [data.chosen === 0, data.chosen === 1, data.chosen === 2])
            verify(screen.submit())
            compare(fixture.stored("ITEM_SHUTDOWN_PARAM_SET_UPS_OUTPUT_SELECT"), data.chosen)
        }

        function test_autoStop_data() {
            return [
                { tag: "on", stored: 1, text: "Yes", sent: 1 },
                { tag: "off", stored: 0, text: "No", sent: 0 }
            ]
        }
        function test_autoStop(data) {
            open({ "ITEM_SHUTDOWN_PARAM_UPS_AUTO_STOP": data.stored })
            compare(screen.upsAutoStop.currentText, data.text)
            compare(screen.upsShutdownBar, data.stored === 1)
            verify(screen.submit())
            compare(fixture.stored("ITEM_SHUTDOWN_PARAM_SET_UPS_AUTO_STOP"), data.sent)
        }

        // The maximum backup field takes what is typed, as far as a refusal
        // needs: a number outside 0-9999 or with a sign is kept as typed
        // and Submit refuses it with the range, sending nothing; an emptied
        // field shows the stored time again and never sends 0.
        function test_maxBackupField_data() {
            return [
                { tag: "accepted", typed: "120", text: "120", minutes: 120, sent: 120 },
                { tag: "upper limit", typed: "9999", text: "9999", minutes: 9999, sent: 9999 },
                { tag: "above 9999 refused", typed: "99999", text: "99999", minutes: 30, refused: true },
                { tag: "sign refused", typed: "-5", text: "-5", minutes: 30, refused: true },
                { tag: "emptied put back", typed: "", text: "30", minutes: 30, sent: 30 },
                { tag: "leading zeros go", typed: "0090", text: "90", minutes: 90, sent: 90 }
            ]
        }
        function test_maxBackupField(data) {
            open({ "ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME": 30 })
            compare(screen.max_backup, 30)
            var field = fieldOf(screen.maxBackupTime)
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (var i = 0; i < data.typed.length; ++i)
                keyClick(data.typed.charAt(i))
            // Leaving the field ends its editing, as a click on Submit does.
            screen.forceActiveFocus()
            compare(field.text, data.text)
            compare(screen.max_backup, data.minutes)
            compare(screen.submit(), !data.refused)
            if (data.refused) {
                compare(fixture.sent(), [])
                compare(fixture.only("updateData"), [])
                compare(rangeRefusal(), "Enter a value from 0 to 9999 for Power Failure Maximum Backup Time.")
                compare(field.text, data.text)
                return
            }
            compare(fixture.stored("ITEM_SHUTDOWN_PARAM_SET_MAX_BACKUP_TIME"), data.sent)
        }

        function test_maxBackupNotApplicable() {
            open({ "ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME": 30, "ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME_GRAY": 0 })
            compare(screen.max_backup, 0)
            verify(!screen.maxBackupTime.enabled)
            verify(screen.submit())
            compare(fixture.stored("ITEM_SHUTDOWN_PARAM_SET_MAX_BACKUP_TIME"), 0)
        }

        function test_maxBackupCheck_data() {
            return [
                { tag: "exceeded", outletA: 420, sends: false },
                { tag: "equal passes", outletA: 360, sends: true }
            ]
        }
        function test_maxBackupCheck(data) {
            open({ "ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME": 10, "ITEM_SHUTDOWN_PARAM_WAIT_TIME": 240,
                   "ITEM_SHUTDOWN_PARAM_OUTPUT_A": data.outletA })
            compare(screen.other_deviceA, data.outletA)
            compare(screen.submit(), data.sends)
            compare(fixture.sent().length, data.sends ? 1 : 0)
            compare(fixture.only("updateData").length, data.sends ? 11 : 0)
        }

        function test_submitWritesEveryItemInOrder() {
            open({ "ITEM_SHUTDOWN_PARAM_UPS_OUTPUT_SELECT": 1 })
            screen.buttonOKCancel.okClicked()
            compare(fixture.only("updateData"), [
                ["ITEM_SHUTDOWN_PARAM_SET_UPS_OUTPUT_SELECT", 1],
                ["ITEM_SHUTDOWN_PARAM_SET_WAIT_TIME", 240],
                ["ITEM_SHUTDOWN_PARAM_SET_START_DELAY_TIME", 60],
                ["ITEM_SHUTDOWN_PARAM_SET_EXCOMMAND_EXEC_TIME", 120],
                ["ITEM_SHUTDOWN_PARAM_SET_NECESSART_TIME", 180],
                ["ITEM_SHUTDOWN_PARAM_SET_UPS_AUTO_STOP", 1],
                ["ITEM_SHUTDOWN_PARAM_SET_OUTPUT_A", 500],
                ["ITEM_SHUTDOWN_PARAM_SET_OUTPUT_B", 500],
                ["ITEM_SHUTDOWN_PARAM_SET_OUTPUT_C", 0],
                ["ITEM_SHUTDOWN_PARAM_SET_MAX_BACKUP_TIME", 0],
                ["ITEM_SHUTDOWN_PARAM_SET_UPS_ID", "dummy"]])
            compare(fixture.only("sendEvent"),
                    [["ACT_SHUTDOWN_PARAMETER_SETTING_APPLY", "SCREEN_ID_SHUTDOWN_PARAMETER_SETTING", " "]])
        }

        // Each page names its own screen in every request.
        function test_requests_data() {
            return [
                { tag: "full", document: "qrc:/qml/ShutdownParam/ShutdownParam.qml",
                  screenId: "SCREEN_ID_SHUTDOWN_PARAMETER_SETTING" },
                { tag: "easy", document: "qrc:/qml/ShutdownParam/ShutdownParamEasy.qml",
                  screenId: "SCREEN_ID_SHUTDOWN_PARAMETER_SETTING_EASY" }
            ]
        }
        function test_requests(data) {
            open({}, data.document)
            compare(screen.objectName, "OBJECT_NAME_SHUTDOWN_PARAM")
            compare(screen.shutdownScriptList.screenID, data.screenId)
            // The long preset, as the agent answers it.
            fixture.effects = { "ACT_SHUTDOWN_PARAMETER_SETTING_DSP": function() {
                fixture.set({ "ITEM_SHUTDOWN_PARAM_WAIT_TIME": 600, "ITEM_SHUTDOWN_PARAM_START_DELAY_TIME": 0,
                              "ITEM_SHUTDOWN_PARAM_EXCOMMAND_EXEC_TIME": 0, "ITEM_SHUTDOWN_PARAM_NECESSART_TIME": 180,
                              "ITEM_SHUTDOWN_PARAM_OUTPUT_A": 0, "ITEM_SHUTDOWN_PARAM_OUTPUT_B": 0 })
            } }
            screen.buttonDefaultLong.clicked()
            compare(screen.master_wait, 600)
            compare(screen.other_deviceA, 180)
            screen.buttonDefaultStandard.clicked()
            screen.buttonDefaultShort.clicked()
            screen.buttonOKCancel.cancelClicked()
            screen.upsUpdate()
            compare(fixture.only("sendEvent"), [
                ["ACT_SHUTDOWN_PARAMETER_SETTING_DSP", data.screenId, "2"],
                ["ACT_SHUTDOWN_PARAMETER_SETTING_DSP", data.screenId, "1"],
                ["ACT_SHUTDOWN_PARAMETER_SETTING_DSP", data.screenId, "3"],
                ["ACT_SHUTDOWN_PARAMETER_SETTING_CANCEL", data.screenId, ""],
                ["ACT_SHUTDOWN_PARAMETER_SETTING_DSP", data.screenId, ""]])
        }

        function test_readOnlyDisablesEveryControl() {
            open({ "ITEM_USER_ACCESS_AUTH": 1 })
            compare(screen.readOnlyList.length, 16)
            for (var i = 0; i < screen.readOnlyList.length; ++i)
                verify(!screen.readOnlyList[i].enabled, "control " + i)
        }

        function test_scriptListDialog() {
            open({})
            var dialog = screen.shutdownScriptList
            var before = scriptModel.updates
            screen.shutdownParamSettings.showDetailScriptList()
            tryCompare(dialog, "visible", true)
            compare(fixture.only("sendEvent"),
                    [["ACT_SHUTDOWN_PARAMETER_SETTING_SCRIPT_LIST", "SCREEN_ID_SHUTDOWN_PARAMETER_SETTING", ""]])
            // Once before it is shown, once with the fetched list.
            compare(scriptModel.updates - before, 2)
            compare(dialog.listComponent.tableView.selectionMode, SelectionMode.NoSelection)
            compare(dialog.minimumWidth, dialog.maximumWidth)
            compare(dialog.minimumHeight, dialog.maximumHeight)
            dialog.listComponent.closeWindow()
            compare(dialog.visible, false)
            dialog.show()
            compare(fixture.sent().length, 2)
            dialog.hide()
        }
    }
}
