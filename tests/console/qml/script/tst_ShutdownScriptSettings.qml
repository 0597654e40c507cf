import QtQuick 2.4
import QtTest 1.1
import QtQuick.Controls 1.4
import "../AccessibleChecks.js" as AccessibleChecks

// The script settings page with a recording qmlTranse: what it stores and
// sends, how the list's ▲/▼ follow the selection, the editor's states and
// input rules, and the read-only account.
Item {
    id: page
    width: 1000
    height: 800

    property var calls: []
    // action name -> function(data) returning the action's answer.
    property var actions: ({})

    QtObject {
        id: transe
        function sendEvent(action, screen, data) {
            page.calls.push(["sendEvent", action, screen, data])
            var run = page.actions[action]
            return run ? run(data) : true
        }
    }
    QtObject {
        id: bridge
        function updateData(item, value) {
            page.calls.push(["updateData", item, value])
        }
        function getStringByteCount(text, limit) {
            return consoleBridge.getStringByteCount(text, limit)
        }
        function getCommandClass(element) {
            return element
        }
        function getItem(record, name) {
            return record[name] === undefined ? "" : String(record[name])
        }
    }
    ListModel {
        id: files
        function updateData() {
            clear()
            append({"path": "down.usc"})
            append({"path": "halt.usc"})
        }
    }
    QtObject {
        id: charCodes
        property var names: ["UTF-8", "UTF-16", "ISO-8859-1", "Shift_JIS"]
        function typeIndex(name) { return names.indexOf(name) }
        function getStrTextCodecList() { return names }
    }

    TestCase {
        name: "ShutdownScriptSettings"
        when: windowShown

        property var screen: null

        function scripts(count) {
            var list = []
            for (var i = 0; i < count; ++i)
                list.push({"STRUCT_SCRIPT_NO": 10 + i, "STRUCT_SCRIPT_NAME": "s" + i,
                           "STRUCT_SCRIPT_USE": 1, "STRUCT_SCRIPT_DEVICE_ID": "10.0.0." + i,
                           "STRUCT_SCRIPT_COMMAND_TYPE": 3})
            return list
        }
        function publish(items) {
            for (var name in items)
                testContext.setContextProperty(name, items[name])
        }
        function loaded(command) {
            return {
                "ITEM_SCRIPT_SETTING_SCRIPT_NAME_GET": "nas",
                "ITEM_SCRIPT_SETTING_COMMAND_TYPE_GET": command,
                "ITEM_SCRIPT_SETTING_DEVICE_IP_ADDRESS_GET": "10.0.0.7",
                "ITEM_SCRIPT_SETTING_OS_CLOSE_MODE_GET": 2,
                "ITEM_SCRIPT_SETTING_CHAR_CODE_GET": "EUC-KR",
                "ITEM_SCRIPT_SETTING_LOGIN_USER_ID_GET": "",
                "ITEM_SCRIPT_SETTING_LOGIN_USER_PASSWORD_GET": "",
                "ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_ID_GET": "",
                "ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_PASSWORD_GET": "",
                "ITEM_SCRIPT_SETTING_CONNECT_RETRY_COUNT_GET": 2,
                "ITEM_SCRIPT_SETTING_CONNECT_TIMEOUT_GET": 30,
                "ITEM_SCRIPT_SETTING_SCRIPT_FILE_PATH_GET": "halt.usc",
                "ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_EXEC_TIME_GET": 180,
                "ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_USE_GET": 0
            }
        }
        function open(count, readOnly) {
            calls = []
            actions = {}
            testContext.setContextProperty("qmlTranse", transe)
            testContext.setContextProperty("dataUpdate", bridge)
            testContext.setContextProperty("scriptFilePathModel", files)
            testContext.setContextProperty("scriptCharCodeModel", charCodes)
            testContext.setContextProperty("scriptListModel", null)
            publish(loaded(3))
            publish({"ITEM_USER_ACCESS_AUTH": readOnly ? 1 : 0,
                     "ITEM_SCRIPT_SETTING_INFO_LIST": scripts(count),
                     "ITEM_SCRIPT_SIM_GRAY": 1,
                     "ITEM_SCRIPT_SETTING_EXEC_RESULT_STATUS": 0,
                     "ITEM_SCRIPT_SETTING_EXEC_SCRIPT_SIMURATION_RSLT": ""})
            var component = Qt.createComponent("qrc:/qml/ShutdownScriptSettings/ShutdownScriptSettings.qml")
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
        function sent() {
            var out = []
            for (var i = 0; i < calls.length; ++i) {
                if (calls[i][0] === "sendEvent")
                    out.push(calls[i][1])
            }
            return out
        }
        function stored(item) {
            var found = undefined
            for (var i = 0; i < calls.length; ++i) {
                if (calls[i][0] === "updateData" && calls[i][1] === item)
                    found = calls[i][2]
            }
            return found
        }
        function clickRow(row) {
            screen.selectRow(row)
            screen.scriptList.clicked(row)
        }
        function area() { return screen.shutdownScriptSettingsArea }

        function accessibleOf(role, name) {
            var nodes = testContext.accessibleNodes(screen)
            var found = []
            for (var i = 0; i < nodes.length; ++i) {
                if (nodes[i].role === role && nodes[i].name === name)
                    found.push(nodes[i])
            }
            return found
        }

        // A screen reader's press on a row chooses it as a click does: the
        // row alone selected and told so, the ▲/▼ following it, and its
        // Modify (the only one usable) opens that script.
        function test_rowChosenByPress() {
            open(3)
            waitForRendering(screen)
            var rows = accessibleOf("Row", "s1")
            compare(rows.length, 1)
            verify(rows[0].selectable)
            verify(!rows[0].selected)
            verify(testContext.pressAccessible(rows[0].item))
            compare(screen.scriptList.selection.count, 1)
            compare(screen.scriptList.currentRow, 1)
            verify(accessibleOf("Row", "s1")[0].selected)
            verify(!accessibleOf("Row", "s0")[0].selected)
            compare(screen.state, "SelectList")
            verify(screen.sectionFrameUpButton.enabled)
            verify(screen.sectionFrameDownButton.enabled)
            var modify = accessibleOf("Button", "Modify").filter(function (n) { return !n.disabled })
            compare(modify.length, 1)
            calls = []
            verify(testContext.pressAccessible(modify[0].item))
            compare(calls.filter(function (c) { return c[1] === "ACT_SCRIPT_SETTING_MODIFY" }),
                    [["sendEvent", "ACT_SCRIPT_SETTING_MODIFY", "SCREEN_ID_SCRIPT_SETTING", "11"]])
        }

        function test_scriptLimit_data() {
            return [{tag: "19 scripts", count: 19, opens: true},
                    {tag: "20 scripts", count: 20, opens: false}]
        }
        function test_scriptLimit(data) {
            open(data.count)
            screen.buttonNew.clicked()
            compare(screen.state, data.opens ? "AddComponent" : "")
            if (!data.opens) {
                compare(screen.children.length > 0, true)
                compare(sent(), [])
                return
            }
            compare(sent(), ["ACT_SCRIPT_SETTING_NEW"])
            compare(screen.selectScriptNo, -1)
            compare(screen.customSpinBox_command_exec_time.value, 120)
            compare(screen.customSpinBox_connect_retry.value, 0)
            compare(screen.customSpinBox_connect_timeout.value, 120)
            compare(screen.comboBoxCommandType.currentIndex, 0)
            compare(screen.comboBoxCharCodeType.currentText, "UTF-8")
            compare(area().state, "limitEdit")
        }
        function test_limitMessageText() {
            open(20)
            screen.buttonNew.clicked()
            var dialogFound = false
            for (var i = 0; i < screen.data.length; ++i) {
                var r = screen.data[i]
                if (r && r.text === "20 scripts are registered. Cannot register any more.")
                    dialogFound = true
            }
            verify(dialogFound)
        }

        function test_upDownEnabling_data() {
            return [{tag: "one script", count: 1, row: 0, up: false, down: false},
                    {tag: "first of three", count: 3, row: 0, up: false, down: true},
                    {tag: "middle of three", count: 3, row: 1, up: true, down: true},
                    {tag: "last of three", count: 3, row: 2, up: true, down: false}]
        }
        function test_upDownEnabling(data) {
            open(data.count)
            verify(!screen.sectionFrameUpButton.enabled)
            verify(!screen.sectionFrameDownButton.enabled)
            clickRow(data.row)
            compare(screen.state, "SelectList")
            compare(screen.sectionFrameUpButton.enabled, data.up)
            compare(screen.sectionFrameDownButton.enabled, data.down)
        }

        function test_swap_data() {
            return [{tag: "up from the middle", row: 1, button: "up", first: 11, second: 10, at: 0,
                     up: false, down: true},
                    {tag: "down from the middle", row: 1, button: "down", first: 11, second: 12, at: 2,
                     up: true, down: false}]
        }
        function test_swap(data) {
            open(3)
            // The agent swaps and the list comes back in its new order.
            actions["ACT_SCRIPT_SETTING_REPLACE"] = function() {
                var list = scripts(3)
                var other = data.button === "up" ? 0 : 2
                var moved = list[1]
                list[1] = list[other]
                list[other] = moved
                publish({"ITEM_SCRIPT_SETTING_INFO_LIST": list})
                return true
            }
            clickRow(data.row)
            if (data.button === "up")
                screen.sectionFrameUpButton.clicked()
            else
                screen.sectionFrameDownButton.clicked()
            compare(stored("ITEM_REPLACE_SCRIPT_NUMBER_FIRST"), data.first)
            compare(stored("ITEM_REPLACE_SCRIPT_NUMBER_SECOND"), data.second)
            compare(sent(), ["ACT_SCRIPT_SETTING_REPLACE"])
            // The moved script stays selected, by its number.
            compare(screen.scriptList.currentRow, data.at)
            compare(Number(screen.scriptListModelTest.get(data.at).no), 11)
            compare(screen.scriptListModelTest.get(data.at).listNo, String(data.at + 1))
            compare(screen.sectionFrameUpButton.enabled, data.up)
            compare(screen.sectionFrameDownButton.enabled, data.down)
        }

        function test_editAreaStates_data() {
            return [{tag: "none", command: 0, state: "limitEdit", ip: false, user: false, test: false},
                    {tag: "command line", command: 4, state: "limitEditCom", ip: false, user: true, test: true},
                    {tag: "telnet", command: 1, state: "", ip: true, user: true, test: true},
                    {tag: "ssh v2", command: 3, state: "", ip: true, user: true, test: true}]
        }
        function test_editAreaStates(data) {
            open(3)
            actions["ACT_SCRIPT_SETTING_MODIFY"] = function() { publish(loaded(data.command)); return true }
            clickRow(1)
            screen.modify(1)
            compare(calls[0][3], "11")
            compare(screen.state, "AddComponent")
            compare(area().state, data.state)
            compare(screen.textField_value_ip_name.enabled, data.ip)
            compare(screen.comboBoxOSType.enabled, data.ip)
            compare(screen.textField_value_user_pass_name.enabled, data.user)
            compare(screen.comboBoxScriptFilePath.enabled, data.user)
            compare(screen.button_script_sim.enabled, data.test)
            // A screen reader reads each field greyed as it is drawn, the
            // passwords' stand-ins included.
            var read = [[screen.textField_value_ip_name, data.ip],
                        [screen.textField_value_user_pass_name, data.user],
                        [screen.textField_value_adm_pass_name, data.user],
                        [screen.textField_value_script_name, true]]
            for (var i = 0; i < read.length; ++i) {
                var node = AccessibleChecks.nodeFor(testContext, read[i][0])
                verify(node, read[i][0].objectName)
                compare(node.disabled, !read[i][1], read[i][0].objectName)
            }
            verify(screen.textField_value_script_name.enabled)
            verify(screen.comboBoxCommandType.enabled)
            // Loaded values; the stored credentials are never shown.
            compare(screen.textField_value_script_name.text, "nas")
            compare(screen.comboBoxScriptFilePath.currentText, "halt.usc")
            compare(screen.customSpinBox_command_exec_time.value, 180)
            compare(screen.comboBoxShutdownType.currentIndex, 1)
            compare(screen.textField_value_user_pass_name.text, "")
            compare(screen.textField_value_user_pass_name.echoMode, TextInput.Password)
            compare(screen.textField_value_adm_pass_name.echoMode, TextInput.Password)
            // A character set this console lacks is kept, not replaced.
            compare(screen.comboBoxCharCodeType.currentText, "EUC-KR")
        }

        // The script's passwords tell assistive tools that they are password
        // fields, never what was typed.
        function test_passwordsNotAccessible() {
            open(3)
            actions["ACT_SCRIPT_SETTING_MODIFY"] = function() { publish(loaded(3)); return true }
            clickRow(1)
            screen.modify(1)
            var fields = [screen.textField_value_user_pass_name, screen.textField_value_adm_pass_name]
            for (var i = 0; i < fields.length; ++i) {
                fields[i].forceActiveFocus()
                testContext.typeText(fields[i], "Secret-9876")
                compare(fields[i].text, "Secret-9876")
            }
            compare(AccessibleChecks.leaks(testContext, screen, "Secret-9876"), [])
            compare(AccessibleChecks.leaks(testContext, screen, "9876"), [])
            for (i = 0; i < fields.length; ++i) {
                var node = AccessibleChecks.nodeFor(testContext, fields[i])
                verify(node)
                compare(node.role, "EditableText")
                verify(node.password)
                compare(node.text, "")
            }
        }

        // The open list of a combo box as a screen reader finds it from the
        // application down: "PopupMenu" with one "MenuItem" an entry.
        function openList(box) {
            var nodes = testContext.applicationAccessibleNodes()
            for (var i = 0; i < nodes.length; ++i) {
                if (nodes[i].role !== "PopupMenu" || nodes[i].offscreen || nodes[i].invisible)
                    continue
                var entries = []
                for (var j = i + 1; j < nodes.length && nodes[j].role !== "PopupMenu"; ++j) {
                    if (nodes[j].role === "MenuItem")
                        entries.push(nodes[j])
                }
                return { list: nodes[i], entries: entries }
            }
            return null
        }

        function test_comboListInTheTree_data() {
            return [{tag: "command type", box: "comboBoxCommandType", pick: 1},
                    {tag: "script file", box: "comboBoxScriptFilePath", pick: 0}]
        }

        // While a combo box's list is open, each entry is read by its text,
        // enabled, shown in the list's window where it is drawn, the current
        // one checked; pressing an entry picks it and closes the list.
        function test_comboListInTheTree(data) {
            open(3)
            actions["ACT_SCRIPT_SETTING_MODIFY"] = function() { publish(loaded(3)); return true }
            clickRow(1)
            screen.modify(1)
            var box = screen[data.box]
            verify(box.enabled)
            compare(openList(box), null)
            box.__popup.toggleShow()
            // The list's window takes its size once it is laid out.
            var found = null
            tryVerify(function() {
                found = openList(box)
                return found !== null && found.entries.length === box.count
                       && found.entries.every(function(e) { return !e.offscreen })
            }, 5000, JSON.stringify(found && found.entries.map(function(e) { return e.rect })))
            compare(found.entries.length, box.count)
            var list = found.list.rect
            verify(list.width > 0 && list.height > 0)
            for (var i = 0; i < box.count; ++i) {
                var entry = found.entries[i]
                compare(entry.name, box.textAt(i))
                verify(!entry.disabled, entry.name)
                verify(!entry.offscreen && !entry.invisible, entry.name)
                compare(entry.checked, i === box.currentIndex, entry.name)
                var at = entry.item.mapToGlobal(0, 0)
                compare(Qt.point(entry.rect.x, entry.rect.y), at, entry.name)
                verify(entry.rect.width > 0 && entry.rect.height > 0, entry.name)
                verify(entry.rect.y >= list.y && entry.rect.y + entry.rect.height <= list.y + list.height,
                       entry.name)
            }
            var picked = found.entries[data.pick]
            verify(testContext.pressAccessible(picked.item))
            tryVerify(function() { return openList(box) === null })
            compare(box.currentIndex, data.pick)
        }

        function test_pickingCommandTypeSetsState() {
            open(3)
            screen.buttonNew.clicked()
            var box = screen.comboBoxCommandType
            var picks = [[4, "limitEditCom"], [1, ""], [0, "limitEdit"]]
            for (var i = 0; i < picks.length; ++i) {
                var row = area().rowOfCode(area().protocolListModel, picks[i][0])
                box.currentIndex = row
                box.activated(row)
                compare(area().state, picks[i][1])
            }
            verify(!screen.button_script_sim.enabled)
        }

        function type(field, text) {
            field.forceActiveFocus()
            field.selectAll()
            testContext.typeText(field, text)
        }
        function test_fieldRules_data() {
            var kanji = ""
            for (var i = 0; i < 34; ++i)
                kanji += "\u6f22"
            var ascii = ""
            for (var j = 0; j < 101; ++j)
                ascii += "a"
            return [{tag: "name, 101 ASCII", field: "textField_value_script_name", typed: ascii, kept: ascii.slice(0, 100)},
                    {tag: "name, 34 kanji", field: "textField_value_script_name", typed: kanji, kept: kanji.slice(0, 33)},
                    {tag: "address, 40 characters", field: "textField_value_ip_name",
                     typed: "0123456789abcdef0123456789abcdef01234567", kept: "0123456789abcdef0123456789abcdef0123456"},
                    {tag: "address, blank and slash", field: "textField_value_ip_name", typed: "10.0 .1/2", kept: "10.0.12"},
                    {tag: "user, tab and accent", field: "textField_value_user_id_name", typed: "a\tb\u00e9 c", kept: "ab c"},
                    {tag: "password, accent", field: "textField_value_user_pass_name", typed: "p\u00e4ss", kept: "pss"}]
        }
        function test_fieldRules(data) {
            open(3)
            screen.buttonNew.clicked()
            actions["ACT_SCRIPT_SETTING_NEW"] = function() { return true }
            area().state = ""
            var field = screen[data.field]
            type(field, data.typed)
            compare(field.text, data.kept)
        }

        function test_submitStoresCredentialsOnlyForTheRequest_data() {
            return [{tag: "stored", answer: true}, {tag: "refused", answer: false}]
        }
        function test_submitStoresCredentialsOnlyForTheRequest(data) {
            open(3)
            screen.buttonNew.clicked()
            var box = screen.comboBoxCommandType
            box.currentIndex = area().rowOfCode(area().protocolListModel, 3)
            box.activated(box.currentIndex)
            screen.textField_value_user_id_name.text = "vyxtest"
            screen.textField_value_user_pass_name.text = "secret"
            actions["ACT_SCRIPT_SETTING_APPLY"] = function() { return data.answer }
            screen.buttonApply.clicked()
            compare(stored("ITEM_SCRIPT_SETTING_SCRIPT_NUMBER_SET"), -1)
            compare(stored("ITEM_SCRIPT_SETTING_COMMAND_TYPE_SET"), 3)
            compare(stored("ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_USER_PASSWORD"), "secret")
            compare(stored("ITEM_SCRIPT_SETTING_SCRIPT_FILE_PATH_SET"), "down.usc")
            compare(stored("ITEM_SCRIPT_SETTING_CHAR_CODE_SET"), "UTF-8")
            // A refused submit keeps the editor and what was typed.
            compare(screen.state, data.answer ? "" : "AddComponent")
            compare(screen.textField_value_user_pass_name.text, data.answer ? "" : "secret")
        }

        // A script without a name and with command type None is stored only
        // once the administrator confirms it; a name or a type needs no question.
        function test_neverRunsConfirmed_data() {
            return [{tag: "OK", name: "", command: 0, asked: true, ok: true},
                    {tag: "Cancel", name: "", command: 0, asked: true, ok: false},
                    {tag: "blank name", name: "  ", command: 0, asked: true, ok: false},
                    {tag: "named", name: "local", command: 0, asked: false, ok: true},
                    {tag: "with a type", name: "", command: 1, asked: false, ok: true}]
        }
        function test_neverRunsConfirmed(data) {
            open(3)
            screen.buttonNew.clicked()
            var box = screen.comboBoxCommandType
            box.currentIndex = area().rowOfCode(area().protocolListModel, data.command)
            box.activated(box.currentIndex)
            screen.textField_value_script_name.text = data.name
            var editing = screen.state
            verify(editing !== "")
            screen.buttonApply.clicked()
            var dialog = findChild(screen, "neverRunsDialog")
            compare(dialog.shown, data.asked)
            if (data.asked) {
                compare(sent().indexOf("ACT_SCRIPT_SETTING_APPLY"), -1)
                compare(dialog.dialogText, "This script has no name and its command type is None, "
                        + "so it will never run. Register it anyway?")
                // Answered on the box itself: the page's own Cancel button
                // shares the caption.
                dialog.answer(data.ok)
            }
            compare(sent().indexOf("ACT_SCRIPT_SETTING_APPLY") >= 0, data.ok)
            compare(screen.state, data.ok ? "" : editing)
        }

        function test_testRunAndResult() {
            open(3)
            actions["ACT_SCRIPT_SETTING_MODIFY"] = function() { publish(loaded(3)); return true }
            clickRow(0)
            screen.modify(0)
            verify(screen.button_script_sim.enabled)
            screen.button_script_sim.clicked()
            compare(sent()[sent().length - 1], "ACT_SCRIPT_SETTING_TEST")
            compare(stored("ITEM_SCRIPT_SETTING_EXEC_SCRIPT_FILE_PATH"), "halt.usc")
            compare(area().textField_result.text, "Testing...")
            verify(!screen.button_script_sim.enabled)
            publish({"ITEM_SCRIPT_SETTING_EXEC_RESULT_STATUS": 0,
                     "ITEM_SCRIPT_SETTING_EXEC_SCRIPT_SIMURATION_RSLT": "success"})
            screen.scriptRefrect()
            compare(area().textField_result.text, "Testing...\nsuccess")
            verify(screen.button_script_sim.enabled)
            // Another script's editor starts without the old result.
            screen.buttonCancel.clicked()
            clickRow(1)
            screen.modify(1)
            screen.scriptRefrect()
            compare(area().textField_result.text, "")
        }

        // What the result area shows of a run, a line for each part: the
        // polls while it runs, its end, and a start the agent refused. An
        // assistive tool reads the area by its label, read-only, with the
        // same lines and never the password typed for the run.
        function test_resultLines_data() {
            var refused = "Connection refused"
            var stderr = "Standard error of the ssh script : ssh: connect to host 10.0.0.7 port 22: "
                    + refused + "\r\n"
            return [{tag: "success", started: true, polls: [[1, "Testing..."], [0, "success"]],
                     lines: ["Testing...", "success"]},
                     {tag: "still running", started: true, polls: [[1, "Testing..."], [1, "Testing..."]],
                      lines: ["Testing..."]},
                     {tag: "one error", started: true, polls: [[0, "Terminal closed.\r\n"]],
                      lines: ["Testing...", "Terminal closed."]},
                     {tag: "errors of each try", started: true,
                      polls: [[1, "Testing..."], [0, stderr + "\r\n" + stderr + "\r\nTerminal closed.\r\n"]],
                      lines: ["Testing...", stderr.trim(), stderr.trim(), "Terminal closed."]},
                     {tag: "bare line feeds", started: true, polls: [[0, "first\nsecond"]],
                      lines: ["Testing...", "first", "second"]},
                     {tag: "refused start", started: false, polls: [], lines: ["Busy Error"]}]
        }
        function test_resultLines(data) {
            open(3)
            actions["ACT_SCRIPT_SETTING_MODIFY"] = function() { publish(loaded(3)); return true }
            actions["ACT_SCRIPT_SETTING_TEST"] = function() {
                if (!data.started)
                    publish({"ITEM_SCRIPT_SETTING_EXEC_SCRIPT_SIMURATION_RSLT": "Busy Error"})
                return data.started
            }
            clickRow(0)
            screen.modify(0)
            area().textField_value_user_pass_name.text = "pw-7Qx"
            screen.button_script_sim.clicked()
            for (var i = 0; i < data.polls.length; ++i) {
                publish({"ITEM_SCRIPT_SETTING_EXEC_RESULT_STATUS": data.polls[i][0],
                         "ITEM_SCRIPT_SETTING_EXEC_SCRIPT_SIMURATION_RSLT": data.polls[i][1]})
                screen.scriptRefrect()
            }
            var result = area().textField_result
            compare(result.text.split("\n"), data.lines)
            verify(result.readOnly)
            var node = AccessibleChecks.nodeFor(testContext, result)
            verify(node, "the result area is in the accessibility tree")
            compare(node.name, "Results:")
            compare(node.role, "EditableText")
            verify(node.readOnly)
            compare(String(node.text).split(/\r?\n|\u2029/), data.lines)
            compare(AccessibleChecks.leaks(testContext, result, "pw-7Qx"), [])
        }

        // A result grows the area by its lines, into the list's room: a
        // few lines show whole, a longer one fills the room and scrolls,
        // kept at its end. The page below does not move.
        function test_longResultScrolls_data() {
            return [{ tag: "4 lines", lines: 3, whole: true },
                    { tag: "13 lines", lines: 12, whole: false }]
        }
        function test_longResultScrolls(data) {
            open(3)
            actions["ACT_SCRIPT_SETTING_MODIFY"] = function() { publish(loaded(3)); return true }
            clickRow(0)
            screen.modify(0)
            var result = area().textField_result
            wait(50)
            var height = result.height
            var submitAt = screen.buttonApply.mapToItem(screen, 0, 0).y
            var listHeight = screen.scriptListArea.height
            screen.button_script_sim.clicked()
            var lines = []
            for (var i = 0; i < data.lines; ++i)
                lines.push("line " + i)
            publish({"ITEM_SCRIPT_SETTING_EXEC_RESULT_STATUS": 0,
                     "ITEM_SCRIPT_SETTING_EXEC_SCRIPT_SIMURATION_RSLT": lines.join("\r\n")})
            screen.scriptRefrect()
            verify(result.height > height, result.height + " <= " + height)
            verify(result.height <= height + area().resultRoom)
            // Once the page is laid out again.
            tryVerify(function() { return screen.scriptListArea.height < listHeight }, 2000)
            tryVerify(function() { return screen.buttonApply.mapToItem(screen, 0, 0).y === submitAt },
                      2000, "Submit moved from " + submitAt + " to "
                      + screen.buttonApply.mapToItem(screen, 0, 0).y)
            var flick = result.flickableItem
            compare(flick.contentHeight > result.viewport.height, !data.whole)
            // The last line is in view.
            tryVerify(function() {
                return flick.contentY + result.viewport.height >= flick.contentHeight - 1
            }, 2000, flick.contentY + " + " + result.viewport.height + " < " + flick.contentHeight)
        }

        function test_leavingDuringATestCancelsIt() {
            open(3)
            actions["ACT_SCRIPT_SETTING_MODIFY"] = function() { publish(loaded(3)); return true }
            clickRow(0)
            screen.modify(0)
            screen.button_script_sim.clicked()
            screen.translate()
            compare(sent()[sent().length - 1], "ACT_SCRIPT_SETTING_SIM_CANCEL")
        }

        function test_readOnly() {
            open(3, true)
            var list = screen.readOnlyList
            compare(list.length, 19)
            for (var i = 0; i < list.length; ++i)
                verify(!list[i].enabled, "control " + i)
            clickRow(1)
            verify(!screen.sectionFrameUpButton.enabled)
            verify(!screen.sectionFrameDownButton.enabled)
            actions["ACT_SCRIPT_SETTING_MODIFY"] = function() { publish(loaded(3)); return true }
            screen.modify(1)
            compare(screen.state, "AddComponent")
            verify(!screen.textField_value_user_pass_name.enabled)
            verify(!screen.button_script_sim.enabled)
            verify(screen.buttonCancel.enabled)
            screen.buttonCancel.clicked()
            compare(screen.state, "")
            compare(sent()[sent().length - 1], "ACT_SCRIPT_SETTING_CANCEL")
        }
    }
}
