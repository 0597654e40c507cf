import QtQuick 2.4
import QtTest 1.1
import "../AccessibleChecks.js" as AccessibleChecks

Item {
    id: page
    width: 1008
    height: 730

    ShellFixture {
        id: fixture
    }

    TestCase {
        name: "AgentList"
        when: windowShown

        property var screen: null

        function agents() {
            return [
                { agentName: "local-host", agentType: 0, upsSeries: "VX-1500", upsState: 0, batteryState: 5,
                  comPort: "USB", comState: 0, ipAddress: "127.0.0.1", portNo: 50001 },
                { agentName: "remote-b", agentType: 1, upsSeries: "VX-3000", upsState: 7, batteryState: 6,
                  comPort: "/dev/ttyS0", comState: 1, ipAddress: "192.0.2.8", portNo: 50011 },
                { agentName: "remote-c", agentType: 1, upsSeries: "", upsState: -1, batteryState: -1,
                  comPort: "", comState: 2, ipAddress: "fe80::3", portNo: 50021 },
            ]
        }

        function make(rows) {
            fixture.adm.clear()
            for (var i = 0; i < rows.length; ++i)
                fixture.adm.append(rows[i])
            fixture.adm.updates = 0
            fixture.publish({})
            fixture.transe.hook = null
            var component = Qt.createComponent("qrc:/qml/AgentList/AgentList.qml")
            compare(component.status, Component.Ready, component.errorString())
            screen = component.createObject(page)
            verify(screen)
            waitForRendering(screen)
            return screen
        }

        function cleanup() {
            fixture.transe.hook = null
            if (screen)
                screen.destroy()
            screen = null
        }

        function table() {
            return screen.agentListTable.tableView
        }
        function findLogin() {
            for (var i = 0; i < screen.data.length; ++i) {
                if (screen.data[i].hasOwnProperty("isManualSearch"))
                    return screen.data[i]
            }
            fail("no login dialog")
        }
        function texts(item, found) {
            found = found || []
            if (item.hasOwnProperty("text") && item.hasOwnProperty("elide") && item.visible)
                found.push(String(item.text))
            for (var i = 0; i < item.children.length; ++i)
                texts(item.children[i], found)
            return found
        }
        function clickRow(row) {
            var view = table()
            mouseClick(view, 60, 40 + 30 * row)
        }

        function test_start() {
            make(agents())
            compare(fixture.recorder.calls[0], ["sendEvent", "ACT_AGENTLIST_DSP", "SCREEN_ID_AGENT_LIST", ""])
            verify(fixture.adm.updates >= 1)
            compare(screen.objectName, "OBJECT_NAME_AGENT_LIST")
            verify(!screen.manualAgentSearch1Button.enabled)
            var titles = []
            for (var i = 0; i < table().columnCount; ++i)
                titles.push(table().getColumn(i).title)
            compare(titles, ["Agent Name", "IP Address", "UPS Model", "UPS Status", "Battery Status",
                             "Communication Port", "Communication Status"])
        }

        function test_cells() {
            make(agents())
            tryVerify(function () { return texts(table()).indexOf("remote-c") >= 0 })
            var shown = texts(table())
            verify(shown.indexOf("192.0.2.8") >= 0, "each agent shows its address")
            verify(shown.indexOf("fe80::3") >= 0)
            verify(shown.indexOf("Communicating") >= 0)
            verify(shown.indexOf("Communication error") >= 0)
            verify(shown.indexOf("Backing up") >= 0)
            verify(shown.indexOf("Discharging") >= 0)
            verify(shown.indexOf("2") < 0, "a communication state of 2 shows nothing")
            verify(shown.indexOf("-1") < 0, "a state of -1 shows nothing")
        }

        // Every value, fitted to its column, keeps apart from the next
        // column in each language.
        function test_cellsKeepApart_data() {
            return [{ tag: "en" }, { tag: "ja" }, { tag: "zh" }]
        }
        function test_cellsKeepApart(data) {
            verify(testContext.setLanguage(data.tag))
            try {
                // The widest of each column as a real agent lists them.
                make(agents().concat([{ agentName: "ups-room-2", agentType: 1, upsSeries: "SIMUPS-1000",
                                        upsState: 7, batteryState: 6, comPort: "COM:/dev/ttyUSB0",
                                        comState: 0, ipAddress: "192.168.100.200", portNo: 50001 }]))
                tryVerify(function () { return texts(table()).indexOf("ups-room-2") >= 0 })
                // The rows' cells; the column titles have a rule between them.
                var cells = textItems(table()).filter(function (cell) {
                    return cell.rightPadding > 0
                })
                verify(cells.length >= 20, cells.length)
                for (var i = 0; i < cells.length; ++i) {
                    verify(cells[i].contentWidth + 6 <= cells[i].width,
                           cells[i].text + " takes " + cells[i].contentWidth + " of " + cells[i].width)
                }
            } finally {
                testContext.setLanguage("")
            }
        }
        function textItems(item, found) {
            found = found || []
            if (item.hasOwnProperty("text") && item.hasOwnProperty("fontSizeMode") && item.visible
                    && String(item.text) !== "" && item.width > 0)
                found.push(item)
            for (var i = 0; i < item.children.length; ++i)
                textItems(item.children[i], found)
            return found
        }

        // A click fills the login dialog first, then asks once for it.
        function test_rowClick() {
            make(agents())
            var dialog = findLogin()
            dialog.text_id = "old id"
            dialog.text_pass = "old pass"
            dialog.isManualSearch = true
            var seen = null
            fixture.transe.hook = function () {
                seen = { address: dialog.ipAddress, port: dialog.port, type: dialog.agentType_auto,
                         id: dialog.text_id, pass: dialog.text_pass, manual: dialog.isManualSearch }
            }
            fixture.recorder.clear()
            clickRow(1)
            compare(fixture.recorder.calls, [["sendEvent", "ACT_AGENTLIST_AGENTSELECT", "SCREEN_ID_AGENT_LIST", ""]])
            compare(seen, { address: "192.0.2.8", port: 50011, type: 1, id: "", pass: "", manual: false })
        }

        function test_returnOnTable() {
            make(agents())
            var reported = []
            screen.agentListTable.rowClicked.connect(function (row, name, address, port) {
                reported.push([row, name, address, port])
            })
            table().forceActiveFocus()
            table().currentRow = 2
            fixture.recorder.clear()
            keyClick(Qt.Key_Return)
            compare(reported, [[2, "remote-c", "fe80::3", "50021"]])
            compare(fixture.recorder.only("sendEvent"), [["ACT_AGENTLIST_AGENTSELECT", "SCREEN_ID_AGENT_LIST", ""]])
        }

        // A screen reader finds a row for each agent and no more; its press
        // opens the agent's login as a click does.
        function test_rowPressOpensLogin() {
            make(agents())
            var rows = testContext.accessibleNodes(table()).filter(function (n) { return n.role === "Row" })
            compare(rows.map(function (n) { return n.name }), ["local-host", "remote-b", "remote-c"])
            var reported = []
            screen.agentListTable.rowClicked.connect(function (row, name, address, port) {
                reported.push([row, name, address, port])
            })
            fixture.recorder.clear()
            verify(testContext.pressAccessible(rows[1].item))
            compare(reported, [[1, "remote-b", "192.0.2.8", "50011"]])
            compare(fixture.recorder.only("sendEvent"), [["ACT_AGENTLIST_AGENTSELECT", "SCREEN_ID_AGENT_LIST", ""]])
        }

        function test_emptyList() {
            make([])
            fixture.recorder.clear()
            clickRow(0)
            table().forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(fixture.recorder.calls, [])
        }

        function test_reflect() {
            make(agents())
            var before = fixture.adm.updates
            screen.reflectParameter()
            compare(fixture.adm.updates, before + 1)
        }

        function test_searchButton() {
            make(agents())
            var field = screen.manualAgentSearch1TextField
            var button = screen.manualAgentSearch1Button
            field.forceActiveFocus()
            keyClick("1")
            verify(button.enabled)
            keyClick(Qt.Key_Backspace)
            verify(!button.enabled)
            // Return in the empty field starts nothing
            fixture.recorder.clear()
            keyClick(Qt.Key_Return)
            compare(fixture.recorder.calls, [])
        }

        function test_searchField_data() {
            return [
                { tag: "ipv4", typed: "192.168.0.10", expected: "192.168.0.10" },
                { tag: "ipv6", typed: "fe80::1:2", expected: "fe80::1:2" },
                { tag: "hex word", typed: "cafe", expected: "cafe" },
                { tag: "letter g", typed: "1g2", expected: "12" },
                { tag: "space minus slash", typed: "1 -/2", expected: "12" },
                { tag: "40th character", typed: "0123456789012345678901234567890123456789", expected: "012345678901234567890123456789012345678" },
            ]
        }

        function test_searchField(row) {
            make(agents())
            var field = screen.manualAgentSearch1TextField
            field.forceActiveFocus()
            for (var i = 0; i < row.typed.length; ++i)
                keyClick(row.typed[i])
            compare(field.text, row.expected)
        }

        function test_searchStart_data() {
            return [
                { tag: "return in the field", how: "return" },
                { tag: "button", how: "button" },
                { tag: "return on the button", how: "buttonReturn" },
            ]
        }

        // The address is written before the search is sent, and the login
        // dialog is set to take the search result.
        function test_searchStart(row) {
            make(agents())
            var dialog = findLogin()
            dialog.text_id = "old"
            var field = screen.manualAgentSearch1TextField
            field.forceActiveFocus()
            for (var i = 0; i < "192.0.2.9".length; ++i)
                keyClick("192.0.2.9"[i])
            fixture.recorder.clear()
            if (row.how === "return") {
                keyClick(Qt.Key_Return)
            } else if (row.how === "buttonReturn") {
                screen.manualAgentSearch1Button.forceActiveFocus()
                keyClick(Qt.Key_Return)
            } else {
                mouseClick(screen.manualAgentSearch1Button)
            }
            compare(fixture.recorder.calls, [
                ["updateData", "ITEM_SEARCH_AGENT_IPADDRESS", "192.0.2.9"],
                ["sendEvent", "ACT_AGENTLIST_SETTING", "SCREEN_ID_AGENT_LIST", ""]
            ])
            verify(dialog.isManualSearch)
            compare(dialog.text_id, "")
            compare(field.text, "192.0.2.9")
        }
    }
}
