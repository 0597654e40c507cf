import QtQuick 2.4
import QtTest 1.1
import "../upsops"
import "../AccessibleChecks.js" as AccessibleChecks

// The user access rights page: while an account is edited or the log is
// shown, the account list takes no clicks, so Submit writes the row chosen
// when editing began; an empty password is asked about and one OK sends one
// apply.
Item {
    id: page
    width: 1008
    height: 730

    UpsOpsFixture {
        id: fixture
    }

    ListModel {
        id: accounts
        function getMaxRow() { return count }
        function getRowString(role, row) { return get(row)[role] }
        function updateData() {}
        function getEventActiontRoles(role) { return 0 }
    }

    ListModel {
        id: log
        function deleteData() {}
        function updateData() {}
    }

    TestCase {
        name: "UserAccess"
        when: windowShown

        property var screen: null

        // Clicks OK or Cancel of the question once it is shown; its text.
        function answer(ok) {
            var text = ""
            tryVerify(function () {
                if (text === "")
                    text = testContext.answerQuestion(ok)
                return text !== ""
            }, 5000, "the question is shown")
            return text
        }

        function applies() {
            return fixture.sent().filter(function (a) {
                return a === "ACT_USER_ACCESS_AUTH_APPLY" }).length
        }

        function modifyAlice() {
            screen.userAccessTableView.selection.select(1)
            find(screen.userAccessTableView, "userAccessModify1").clicked()
        }

        function init() {
            accounts.clear()
            accounts.append({ loginID: "Admin", accessAuth: "Full", modifible: "1" })
            accounts.append({ loginID: "alice", accessAuth: "Full", modifible: "0" })
            accounts.append({ loginID: "bob", accessAuth: "Read only", modifible: "0" })
            fixture.publish({
                "ITEM_USER_ACCESS_AUTH": 0,
                "ITEM_USER_ACCESS_LOGIN_ID": "alice",
                "ITEM_USER_ACCESS_RIGHTS": 0,
                "ITEM_USER_ACCESS_MODIFIBLE": 0,
                "ITEM_USER_ACCESS_USER_RIGHTS": ["NO"],
                "userAccessAuthListModel": accounts,
                "userAccessLogModel": log
            })
            var component = Qt.createComponent(
                        "qrc:/qml/UserAccessRightsSettings/UserAccessRightsSettings.qml")
            compare(component.status, Component.Ready, component.errorString())
            screen = component.createObject(page)
            verify(screen)
            waitForRendering(screen)
        }

        function cleanup() {
            if (screen)
                screen.destroy()
            screen = null
        }

        function find(item, name) {
            if (item.objectName === name)
                return item
            for (var i = 0; i < item.children.length; ++i) {
                var found = find(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        // A user's click on the third account (bob).
        function clickThirdRow() {
            var table = screen.userAccessTableView
            var row = find(table, "userAccessModify2")
            verify(row, "the third row is drawn")
            var at = row.mapToItem(table, 0, row.height / 2)
            mouseClick(table, 20, at.y)
        }

        function test_rowClickWhenNotEditing() {
            clickThirdRow()
            compare(screen.selectRowCount, 2)
        }

        function test_listHeldWhileEditing_data() {
            return [{ tag: "New", begin: "new", row: -1, id: "carol" },
                    { tag: "Modify", begin: "modify", row: 1, id: "alice" },
                    { tag: "Log", begin: "log" }]
        }
        function test_listHeldWhileEditing(data) {
            if (data.begin === "new") {
                screen.newButton.clicked()
            } else if (data.begin === "modify") {
                screen.userAccessTableView.selection.select(1)
                find(screen.userAccessTableView, "userAccessModify1").clicked()
            } else {
                screen.logButton.clicked()
            }
            var before = screen.selectRowCount
            clickThirdRow()
            compare(screen.selectRowCount, before)
            verify(!screen.newButton.enabled || !find(screen, "userAccessRightsList").enabled)
            if (data.begin === "log")
                return
            screen.loginField.text = data.id
            screen.passField1.text = "pw"
            screen.passField2.text = "pw"
            screen.okCancelButton.okClicked()
            compare(fixture.sent().slice(-1), ["ACT_USER_ACCESS_AUTH_APPLY"])
            compare(fixture.stored("ITEM_USER_ACCESS_LIST_ID_SET"), data.row)
            compare(fixture.stored("ITEM_USER_ACCESS_LOGIN_ID_SET"), data.id)
        }

        // The edit frame opens with the login ID field in focus.
        function test_editFrameFocusesLoginId_data() {
            return [{ tag: "New", begin: "new" }, { tag: "Modify", begin: "modify" }]
        }
        function test_editFrameFocusesLoginId(data) {
            if (data.begin === "new") {
                screen.newButton.clicked()
            } else {
                screen.userAccessTableView.selection.select(1)
                find(screen.userAccessTableView, "userAccessModify1").clicked()
            }
            tryVerify(function () { return screen.loginField.activeFocus }, 2000)
        }

        // Both password fields of the edit frame tell assistive tools that
        // they are password fields, never what was typed.
        function test_passwordsNotAccessible() {
            screen.newButton.clicked()
            screen.passField1.forceActiveFocus()
            testContext.typeText(screen.passField1, "Secret-9876")
            screen.passField2.forceActiveFocus()
            testContext.typeText(screen.passField2, "Secret-9876")
            compare(screen.passField1.text, "Secret-9876")
            compare(screen.passField2.text, "Secret-9876")
            compare(AccessibleChecks.leaks(testContext, screen, "Secret-9876"), [])
            compare(AccessibleChecks.leaks(testContext, screen, "9876"), [])
            var fields = [screen.passField1, screen.passField2]
            for (var i = 0; i < fields.length; ++i) {
                var node = AccessibleChecks.nodeFor(testContext, fields[i])
                verify(node)
                compare(node.role, "EditableText")
                verify(node.password)
                compare(node.text, "")
            }
        }

        // What assistive tools read of a table: its name and its cells in
        // row order, each by the text it shows (buttons by their caption).
        function readTable(table) {
            var read = { name: "", cells: [] }
            var nodes = testContext.accessibleNodes(table)
            var inside = function (item) {
                for (var o = item; o; o = o.parent) {
                    if (o === table)
                        return true
                }
                return false
            }
            for (var i = 0; i < nodes.length; ++i) {
                if (nodes[i].item === table)
                    read.name = nodes[i].name
                else if (inside(nodes[i].item) && ["Cell", "Button"].indexOf(nodes[i].role) >= 0)
                    read.cells.push(nodes[i].name)
            }
            return read
        }

        function test_tablesReadable() {
            var accountsRead = readTable(screen.userAccessTableView)
            compare(accountsRead.name, "Registered User")
            compare(accountsRead.cells, ["Admin", "Full", "Modify", "Delete",
                                         "alice", "Full", "Modify", "Delete",
                                         "bob", "Read only", "Modify", "Delete"])
            log.clear()
            log.append({ userAccessLogDate: "2024-05-01 10:00:00", userAccessLogContent: "[alice]" })
            log.append({ userAccessLogDate: "2024-05-02 11:30:00", userAccessLogContent: "[bob]" })
            screen.logButton.clicked()
            waitForRendering(screen)
            var logRead = readTable(screen.userAccessLogTable)
            compare(logRead.name, "Log")
            compare(logRead.cells, ["2024-05-01 10:00:00", "[alice]", "2024-05-02 11:30:00", "[bob]"])
        }

        // A new account without a password: asked first; OK sends one apply,
        // Cancel none and keeps the entry.
        function test_emptyPasswordQuestion_data() {
            return [{ tag: "OK", ok: true, applies: 1, state: "" },
                    { tag: "Cancel", ok: false, applies: 0, state: "UserAccessRightsEdit" }]
        }
        function test_emptyPasswordQuestion(data) {
            screen.newButton.clicked()
            screen.loginField.text = "carol"
            screen.okCancelButton.okClicked()
            compare(fixture.sent().indexOf("ACT_USER_ACCESS_AUTH_APPLY"), -1)
            answer(data.ok)
            compare(fixture.sent().filter(function (a) {
                return a === "ACT_USER_ACCESS_AUTH_APPLY" }).length, data.applies)
            compare(screen.state, data.state)
            if (!data.ok)
                compare(screen.loginField.text, "carol")
        }

        // A login ID the agent would refuse is refused here with its own
        // message, the entry kept: a blank at either end, or text the field
        // cannot hold (Japanese, Chinese).
        function test_loginIdRefusedWithReason_data() {
            return [{ tag: "blank first", id: " lead", text: "A login ID cannot begin or end with a blank." },
                    { tag: "blank last", id: "lead ", text: "A login ID cannot begin or end with a blank." },
                    { tag: "Japanese", id: "管理者", text: "A login ID takes only half-width letters, digits and symbols." },
                    { tag: "Chinese mixed", id: "ops管理员", text: "A login ID takes only half-width letters, digits and symbols." }]
        }
        function test_loginIdRefusedWithReason(data) {
            screen.newButton.clicked()
            screen.loginField.forceActiveFocus()
            testContext.typeText(screen.loginField, data.id)
            compare(screen.loginField.text, data.id, "typed text is kept, not dropped")
            screen.passField1.text = "pw"
            screen.passField2.text = "pw"
            screen.okCancelButton.okClicked()
            compare(answer(true), data.text)
            compare(applies(), 0)
            compare(screen.state, "UserAccessRightsEdit")
            compare(screen.loginField.text, data.id)
        }

        // Modify: both password fields empty keep the stored password without
        // a question. A half-entered password is refused, for a new account
        // as for a modification, naming the empty field; nothing is sent and
        // the entry stays.
        function test_passwordPair_data() {
            var confirmation = "\"Password Confirmation Input\" has not been entered."
            var password = "\"Password\" has not been entered."
            return [{ tag: "both empty", modify: true, first: "", second: "", asked: "", sent: "" },
                    { tag: "both typed", modify: true, first: "pw2", second: "pw2", asked: "", sent: "pw2" },
                    { tag: "first only", modify: true, first: "pw2", second: "", asked: confirmation, sent: null },
                    { tag: "second only", modify: true, first: "", second: "pw2", asked: password, sent: null },
                    { tag: "differ", modify: true, first: "pw2", second: "pw3",
                      asked: "The password is incorrect.", sent: null },
                    { tag: "new, first only", modify: false, first: "pw2", second: "", asked: confirmation,
                      sent: null },
                    { tag: "new, second only", modify: false, first: "", second: "pw2", asked: password,
                      sent: null }]
        }
        function test_passwordPair(data) {
            if (data.modify) {
                modifyAlice()
            } else {
                screen.newButton.clicked()
                screen.loginField.text = "carol"
            }
            screen.passField1.text = data.first
            screen.passField2.text = data.second
            screen.okCancelButton.okClicked()
            if (data.asked !== "") {
                compare(applies(), 0)
                compare(answer(true), data.asked)
            }
            compare(applies(), data.sent === null ? 0 : 1)
            if (data.sent !== null) {
                compare(fixture.stored("ITEM_USER_ACCESS_LIST_ID_SET"), 1)
                compare(fixture.stored("ITEM_USER_ACCESS_PASSWORD_SET"), data.sent)
                compare(screen.state, "")
            } else {
                compare(screen.state, "UserAccessRightsEdit")
                compare(screen.passField1.text, data.first)
            }
        }
    }
}
