import QtQuick 2.4
import QtTest 1.1
import "../upsops"

// The communication settings page's Submit: an access port outside 0-65535
// is refused with a message naming the range, nothing is sent, and every
// entry of the page stays for a corrected Submit. Port 0, which closes the
// agent's network port, is sent once the administrator has read so.
Item {
    id: page
    width: 1008
    height: 730

    UpsOpsFixture {
        id: fixture
    }

    ListModel {
        id: ports
        function updateData() {}
    }

    TestCase {
        name: "CommunicationSetting"
        when: windowShown

        property var screen: null

        function init() {
            fixture.publish({
                "ITEM_USER_ACCESS_AUTH": 0,
                "ITEM_COM_SETTING_ACCESSPORT_GET": 50001,
                "ITEM_COM_SETTING_BROADCAST_ENABLED_GET": 1,
                "ITEM_COM_SETTING_REMOTEACCESS_ENABLED_GET": 0,
                "ITEM_COM_SETTING_DATA_UPDATE_TIME_GET": 30,
                "ITEM_COM_SETTING_LOGOFF_TIME_GET": 30,
                "ITEM_GET_COMSEARCH_TYPE": 1,
                "ITEM_COM_SETTING_AVAILABLE_PORT": [],
                "comSettingListModel": ports,
                "commUPSPortListModel": ports
            })
            var component = Qt.createComponent("qrc:/qml/CommunicationSetting/CommunicationSetting.qml")
            compare(component.status, Component.Ready, component.errorString())
            screen = component.createObject(page)
            verify(screen)
            fixture.calls = []
        }

        function cleanup() {
            if (screen)
                screen.destroy()
            screen = null
        }

        // Clicks OK or Cancel of the open message once it shows; its text.
        function answer(ok) {
            var text = ""
            tryVerify(function () {
                if (text === "")
                    text = testContext.answerQuestion(ok)
                return text !== ""
            }, 5000, "a message is shown")
            return text
        }

        function test_portGuard_data() {
            return [{ tag: "65536", port: "65536", refused: true },
                    { tag: "-5", port: "-5", refused: true },
                    { tag: "99999", port: "99999", refused: true },
                    { tag: "0", port: "0", refused: false },
                    { tag: "1", port: "1", refused: false },
                    { tag: "65535", port: "65535", refused: false }]
        }
        function test_portGuard(data) {
            screen.accessPortField.text = data.port
            screen.spinBoxLogOffTime.value = 45
            screen.remoteAccessCheck.checked = true
            screen.buttonApplySetting.clicked()
            if (!data.refused) {
                if (data.port === "0")
                    answer(true)
                compare(fixture.sent(), ["ACT_COM_SETTING_APPLY"])
                compare(fixture.stored("ITEM_COM_SETTING_ACCESSPORT_SET"), Number(data.port))
                return
            }
            var text = answer(true)
            compare(text, "Enter an access port from 0 to 65535.")
            compare(fixture.sent(), [])
            compare(screen.accessPortField.text, data.port)
            compare(screen.spinBoxLogOffTime.value, 45)
            verify(screen.remoteAccessCheck.checked)
        }

        // A typed sign stays in the field, so that Submit refuses the port
        // with its range: "-5" is never sent as 5.
        function test_signTypedIsRefused_data() {
            return [{ tag: "-5", typed: "-5" }, { tag: "sign alone", typed: "-" }]
        }
        function test_signTypedIsRefused(data) {
            var field = find(screen, "accessPortInput").valueField
            field.forceActiveFocus()
            field.selectAll()
            for (var i = 0; i < data.typed.length; ++i)
                keyClick(data.typed.charAt(i))
            compare(field.text, data.typed)
            screen.buttonApplySetting.clicked()
            compare(answer(true), "Enter an access port from 0 to 65535.")
            compare(fixture.sent(), [])
            compare(field.text, data.typed)
        }

        // Port 0 closes the agent's network port: said first; OK sends it
        // with the logoff flag, Cancel nothing, and the entries stay. A port
        // already 0 is not asked about again.
        function test_closingPortSaid_data() {
            return [{ tag: "OK", loaded: 50001, ok: true, asked: true, sent: ["ACT_COM_SETTING_APPLY"] },
                    { tag: "Cancel", loaded: 50001, ok: false, asked: true, sent: [] },
                    { tag: "already 0", loaded: 0, ok: true, asked: false, sent: ["ACT_COM_SETTING_APPLY"] }]
        }
        function test_closingPortSaid(data) {
            screen.accessPortField_old = data.loaded
            screen.accessPortField.text = "0"
            screen.buttonApplySetting.clicked()
            var dialog = find(screen, "closePortDialog")
            compare(dialog.shown, data.asked)
            if (data.asked) {
                compare(fixture.sent(), [])
                compare(answer(data.ok), "Access port 0 closes the agent's network port: "
                        + "other computers can no longer connect to it. Submit?")
            }
            compare(fixture.sent(), data.sent)
            if (data.sent.length > 0) {
                compare(fixture.stored("ITEM_COM_SETTING_ACCESSPORT_SET"), 0)
                compare(fixture.only("sendEvent").slice(-1)[0][2], data.loaded === 0 ? "0" : "1")
            }
            compare(screen.accessPortField.text, "0")
        }

        // The access port remark is one sentence that the row has room
        // for: in no language does its end wrap onto a line of its own.
        function test_remarkOnOneLine_data() {
            return [{ tag: "en", text: "Enter \"0\" when using as a standalone system." },
                    { tag: "ja", text: "スタンドアロンで使用する場合は「0」と入力してください。" },
                    { tag: "zh", text: "单机使用时，请输入“0”。" }]
        }
        function test_remarkOnOneLine(data) {
            verify(testContext.setLanguage(data.tag))
            try {
                screen.destroy()
                init()
                var remark = find(screen, "accessPortRemark")
                compare(remark.text, data.text)
                compare(remark.lineCount, 1, remark.text + " needs " + remark.implicitWidth
                        + " pixels, has " + remark.width)
            } finally {
                testContext.setLanguage("")
            }
        }

        // The remark keeps apart from the access port's field, and its tick
        // box stays inside its section, above the frame's bottom line.
        function test_portRowKeepsApart_data() {
            return [{ tag: "en" }, { tag: "ja" }, { tag: "zh" }]
        }
        function test_portRowKeepsApart(data) {
            verify(testContext.setLanguage(data.tag))
            try {
                screen.destroy()
                init()
                wait(50)
                var field = find(screen, "accessPortInput").valueField
                var remarks = find(screen, "accessPortRemark").parent
                var section = find(screen, "accessPortSection")
                var tick = screen.remoteAccessCheck
                var fieldEnd = field.mapToItem(screen, field.width, 0).x
                var remarksAt = remarks.mapToItem(screen, 0, 0).x
                verify(remarksAt - fieldEnd >= 10,
                       "the field ends at " + fieldEnd + ", the remark starts at " + remarksAt)
                var tickEnd = tick.mapToItem(screen, 0, tick.height).y
                var sectionEnd = section.mapToItem(screen, 0, section.height).y
                verify(sectionEnd - tickEnd >= 3,
                       "the tick ends at " + tickEnd + ", the section at " + sectionEnd)
            } finally {
                testContext.setLanguage("")
            }
        }

        // The broadcast choice sits under the access port's field, apart
        // from its label, and level with it.
        function test_broadcastUnderPortField() {
            var field = find(screen, "accessPortInput").valueField
            var combo = find(screen, "broadcastCombo")
            var label = find(screen, "broadcastLabel")
            var fieldAt = field.mapToItem(screen, 0, 0)
            var comboAt = combo.mapToItem(screen, 0, 0)
            var labelAt = label.mapToItem(screen, 0, 0)
            compare(comboAt.x, fieldAt.x)
            verify(comboAt.x - (labelAt.x + label.width) >= 5,
                   "the label ends at " + (labelAt.x + label.width) + ", the choice starts at " + comboAt.x)
            compare(Math.round(comboAt.y + combo.height / 2), Math.round(labelAt.y + label.height / 2))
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
    }
}
