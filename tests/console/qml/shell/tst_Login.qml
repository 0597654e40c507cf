import QtQuick 2.4
import QtTest 1.1
import "../AccessibleChecks.js" as AccessibleChecks

Item {
    id: page
    width: 100
    height: 100

    ShellFixture {
        id: fixture
    }

    TestCase {
        name: "Login"
        when: windowShown

        property var login: null

        function open(properties) {
            fixture.publish(properties || {})
            var component = Qt.createComponent("qrc:/qml/Login/Login.qml")
            compare(component.status, Component.Ready, component.errorString())
            login = component.createObject(null)
            verify(login)
            login.setAgentName("agent-a")
            login.ipAddress = "192.0.2.7"
            login.port = 50001
            login.agentType_auto = 1
            login.isManualSearch = false
            login.visible = true
            tryVerify(function () { return form().textField_id.activeFocus }, 2000)
            fixture.recorder.clear()
        }

        function cleanup() {
            if (login)
                login.destroy()
            login = null
        }

        function form() {
            return login.contentItem.children[0]
        }

        function typeInto(field, text) {
            field.forceActiveFocus()
            testContext.typeText(field, text)
        }

        function expectSubmission(agent) {
            compare(fixture.recorder.calls, [
                ["updateData", "ITEM_DSP_MASTER_AGENT_NAME", agent.name],
                ["updateData", "ITEM_DSP_MASTER_AGENT_TYPE", agent.type],
                ["updateData", "ITEM_LOGIN_AGENT_IPADDRESS", agent.address],
                ["updateData", "ITEM_LOGIN_AGENT_PORT", agent.port],
                ["updateData", "ITEM_LOGIN_ID", "admin"],
                ["updateData", "ITEM_LOGIN_INPUT_PASS", "s3cret!"],
                ["sendEvent", "ACT_LOGIN", "SCREEN_ID_BASIC_SCREEN", ""]
            ])
        }

        function test_layout() {
            open()
            compare(login.title, "Login")
            compare(login.width, 400)
            compare(login.height, 195)
            compare(login.modality, Qt.ApplicationModal)
            compare(form().textField_agent.text, "agent-a")
            compare(form().textField_id.placeholderText, "Login ID")
            compare(form().textField_pass.echoMode, TextInput.Password)
        }

        // Return in the password field submits the agent picked in the list.
        function test_submitFromList() {
            open()
            typeInto(form().textField_id, "admin")
            typeInto(form().textField_pass, "s3cret!")
            fixture.recorder.clear()
            testContext.keyClick(form().textField_pass, Qt.Key_Return)
            expectSubmission({ name: "agent-a", type: 1, address: "192.0.2.7", port: 50001 })
        }

        function test_submitAfterManualSearch() {
            open({ "ITEM_LOGIN_SEARCH_AGENT_RSLT_NAME": "found-b",
                   "ITEM_LOGIN_SEARCH_AGENT_RSLT_TYPE": 0,
                   "ITEM_LOGIN_SEARCH_AGENT_RSLT_IP_ADDRESS": "fe80::1",
                   "ITEM_LOGIN_SEARCH_AGENT_RSLT_PORT_NO": 50002 })
            login.isManualSearch = true
            compare(form().textField_agent.text, "found-b")
            login.text_id = "admin"
            login.text_pass = "s3cret!"
            testContext.clickItem(form().button_ok)
            expectSubmission({ name: "found-b", type: 0, address: "fe80::1", port: 50002 })
        }

        // Nothing of the password reaches the debug output.
        function test_noPasswordInOutput() {
            open()
            testContext.clearMessages()
            login.text_id = "admin"
            login.text_pass = "pw-QX7z"
            testContext.clickItem(form().button_ok)
            var output = testContext.messages().join("\n")
            verify(output.indexOf("admin") >= 0, "the login ID is written")
            verify(output.indexOf("pw-QX7z") < 0, "the password is not")
            verify(output.indexOf("QX7") < 0)
        }

        // Assistive tools learn that it is a password field, never what was
        // typed.
        function test_passwordNotAccessible() {
            open()
            typeInto(form().textField_pass, "Secret-9876")
            compare(form().textField_pass.text, "Secret-9876")
            compare(AccessibleChecks.leaks(testContext, form().textField_pass, "Secret-9876"), [])
            compare(AccessibleChecks.leaks(testContext, form().textField_pass, "9876"), [])
            var node = AccessibleChecks.nodeFor(testContext, form().textField_pass)
            verify(node)
            compare(node.role, "EditableText")
            verify(node.password)
            compare(node.name, "")
            compare(node.description, "")
            compare(node.value, "")
            compare(node.text, "")
        }

        function test_fieldInput_data() {
            return [
                { tag: "id 17th character", field: "textField_id", typed: "abcdefghijklmnopq", expected: "abcdefghijklmnop" },
                { tag: "pass 17th character", field: "textField_pass", typed: "0123456789ABCDEFG", expected: "0123456789ABCDEF" },
                { tag: "id non-ASCII", field: "textField_id", typed: "ab\u00e9c\u30a2d", expected: "abcd" },
                { tag: "pass non-ASCII", field: "textField_pass", typed: "x\u00fcy", expected: "xy" },
                { tag: "pass control", field: "textField_pass", typed: "a\tb", expected: "ab" },
                { tag: "printable ASCII", field: "textField_id", typed: "A z~!", expected: "A z~!" },
            ]
        }

        function test_fieldInput(row) {
            open()
            var field = form()[row.field]
            field.text = ""
            typeInto(field, row.typed)
            compare(field.text, row.expected)
        }

        // Tab to Cancel and Return: the dialog hides, writes its visibility
        // and sends nothing.
        function test_cancelWithReturn() {
            open()
            form().button_cancel.forceActiveFocus()
            testContext.clearMessages()
            testContext.keyClick(form().button_cancel, Qt.Key_Return)
            verify(!login.visible)
            compare(fixture.recorder.calls, [["updateData", "ITEM_LOGIN_SCREEN_VISIBLE", false]])
            verify(testContext.messages().indexOf("Login Cancel") >= 0)
        }

        // Escape closes the dialog as Cancel does, from either field.
        function test_escapeCancels_data() {
            return [ { tag: "login ID", field: "textField_id" },
                     { tag: "password", field: "textField_pass" } ]
        }
        function test_escapeCancels(row) {
            open()
            var field = form()[row.field]
            field.forceActiveFocus()
            testContext.clearMessages()
            testContext.keyClick(field, Qt.Key_Escape)
            tryVerify(function () { return !login.visible }, 2000)
            compare(fixture.recorder.calls, [["updateData", "ITEM_LOGIN_SCREEN_VISIBLE", false]])
            verify(testContext.messages().indexOf("Login Cancel") >= 0)
        }

        // After a cancel the next choice of an agent shows the dialog again.
        function test_showAgainAfterCancel() {
            fixture.publish({ "ITEM_LOGIN_SCREEN_VISIBLE": true })
            var login2 = Qt.createComponent("qrc:/qml/Login/Login.qml").createObject(null)
            verify(login2.visible)
            testContext.clickItem(login2.contentItem.children[0].button_cancel)
            tryVerify(function () { return !login2.visible })
            fixture.recorder.clear()
            testContext.setContextProperty("ITEM_LOGIN_SCREEN_VISIBLE", true)
            verify(login2.visible)
            compare(fixture.recorder.calls, [["updateData", "ITEM_LOGIN_SCREEN_VISIBLE", true]])
            login2.destroy()
        }

        // The dialog follows the published item and reports what it shows.
        function test_visibilityFollowsItem() {
            fixture.publish({})
            var login2 = Qt.createComponent("qrc:/qml/Login/Login.qml").createObject(null)
            verify(!login2.visible)
            testContext.setContextProperty("ITEM_LOGIN_SCREEN_VISIBLE", true)
            verify(login2.visible)
            compare(fixture.recorder.calls, [["updateData", "ITEM_LOGIN_SCREEN_VISIBLE", true]])
            login2.destroy()
        }
    }
}
