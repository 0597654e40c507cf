import QtQuick 2.4
import QtTest 1.1

Item {
    id: page
    width: 800
    height: 680

    MaintenanceFixture {
        id: fixture
    }

    TestCase {
        name: "SendCommand"
        when: windowShown

        // Each apply leaves the next scripted answer where the action would,
        // and answers as the action would.
        function answerWith(answers, results) {
            var turn = 0
            fixture.actions["ACT_COMMAND_SEND_APPLY"] = function () {
                var result = results ? results[turn] : true
                if (result)
                    testContext.setContextProperty("ITEM_COMMAND_SEND_RAW", answers[turn])
                ++turn
                return result
            }
        }

        function open(upsCount, properties) {
            fixture.publish(upsCount, properties)
            var screen = createTemporaryObject(Qt.createComponent("qrc:/qml/SendCommand/SendCommand.qml"), page)
            verify(screen)
            fixture.recorder.clear()
            return screen
        }

        function applies() {
            var found = []
            var calls = fixture.recorder.calls
            for (var i = 0; i < calls.length; ++i)
                found.push(calls[i].join("|"))
            return found
        }

        function test_send_data() {
            return [
                { tag: "send button", how: "button" },
                { tag: "return in the field", how: "return" },
                { tag: "enter on the keypad", how: "enter" },
            ]
        }

        function test_send(row) {
            var screen = open(2)
            answerWith(["(230.0 229.0)"])
            compare(screen.select_id, "ups1")
            screen.commandTextField.text = " Q1 "
            if (row.how === "button") {
                mouseClick(screen.commandSendButton)
            } else {
                screen.commandTextField.forceActiveFocus()
                keyClick(row.how === "return" ? Qt.Key_Return : Qt.Key_Enter)
            }
            // Written as typed, spaces included, then sent for the chosen UPS.
            compare(applies(), ["updateData|ITEM_SEND_COMMAND_LOCALDATA| Q1 ",
                                "sendEvent|ACT_COMMAND_SEND_APPLY|SCREEN_ID_COMMAND_SEND|ups1"])
            compare(screen.commandRecvTextArea.getText(0, screen.commandRecvTextArea.length), "(230.0 229.0)")
            // The field keeps the command for sending it again.
            compare(screen.commandTextField.text, " Q1 ")
        }

        function test_nothingToSend_data() {
            return [
                { tag: "empty command", ups: 2, command: "" },
                { tag: "no UPS", ups: 0, command: "Q1" },
            ]
        }

        function test_nothingToSend(row) {
            var screen = open(row.ups)
            answerWith(["answer"])
            screen.commandTextField.text = row.command
            screen.sendCommand()
            screen.commandTextField.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(fixture.recorder.calls.length, 0)
            compare(screen.commandRecvTextArea.length, 0)
        }

        function test_answersOldestFirst() {
            var screen = open(1)
            answerWith(["first answer", "No Response", "third answer"])
            screen.commandTextField.text = "Q1"
            screen.sendCommand()
            screen.commandTextField.text = "I"
            screen.sendCommand()
            screen.sendCommand()
            compare(screen.commandRecvTextArea.getText(0, screen.commandRecvTextArea.length),
                    "first answer\nNo Response\nthird answer")
        }

        // A send that got no answer adds nothing: the answer still published
        // belongs to the command before.
        function test_failedSendAddsNothing() {
            var screen = open(1)
            answerWith(["first answer", "unused"], [true, false])
            screen.commandTextField.text = "Q1"
            screen.sendCommand()
            screen.sendCommand()
            compare(fixture.recorder.only("sendEvent").length, 2)
            compare(screen.commandRecvTextArea.getText(0, screen.commandRecvTextArea.length), "first answer")
        }

        function test_answerShownAsPlainText() {
            var screen = open(1)
            answerWith(["<b>bold</b> & <img src=\"http://127.0.0.1/x.png\">"])
            screen.commandTextField.text = "Q1"
            screen.sendCommand()
            compare(screen.commandRecvTextArea.getText(0, screen.commandRecvTextArea.length),
                    "<b>bold</b> & <img src=\"http://127.0.0.1/x.png\">")
        }

        function test_otherTile() {
            var screen = open(3)
            answerWith(["ok"])
            waitForRendering(screen)
            mouseClick(screen.upsSelect.upsRect[2].ups_select)
            compare(screen.select_id, "ups3")
            screen.commandTextField.text = "Q1"
            screen.sendCommand()
            compare(fixture.recorder.only("sendEvent")[0], ["ACT_COMMAND_SEND_APPLY", "SCREEN_ID_COMMAND_SEND", "ups3"])
        }

        function test_upsListEmptied() {
            var screen = open(1)
            verify(screen.commandSendButton.enabled)
            // The view reloads its UPS models before it calls upsUpdate().
            fixture.upsModel.rows = []
            fixture.upsModel.updateData()
            screen.upsUpdate()
            compare(screen.select_id, "")
            verify(!screen.commandSendButton.enabled)
            fixture.upsModel.rows = fixture.upsRows(1)
            fixture.upsModel.updateData()
            screen.upsUpdate()
            compare(screen.select_id, "ups1")
            verify(screen.commandSendButton.enabled)
        }

        function test_readOnly() {
            var screen = open(2, { "ITEM_USER_ACCESS_AUTH": 1 })
            verify(!screen.readOnlyList[0].enabled)
            // The UPS can still be chosen.
            verify(screen.upsSelect.enabled)
            waitForRendering(screen)
            mouseClick(screen.upsSelect.upsRect[1].ups_select)
            compare(screen.select_id, "ups2")
        }
    }
}
