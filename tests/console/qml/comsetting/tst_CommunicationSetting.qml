import QtQuick 2.4
import QtTest 1.1
import "../upsops"

// The communication settings page's Submit: an access port outside 1-65535
// is refused with a message naming the range, nothing is sent, and every
// entry of the page stays for a corrected Submit.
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

        function test_portGuard_data() {
            return [{ tag: "65536", port: "65536", refused: true },
                    { tag: "99999", port: "99999", refused: true },
                    { tag: "0", port: "0", refused: true },
                    { tag: "1", port: "1", refused: false },
                    { tag: "65535", port: "65535", refused: false }]
        }
        function test_portGuard(data) {
            screen.accessPortField.text = data.port
            screen.spinBoxLogOffTime.value = 45
            screen.remoteAccessCheck.checked = true
            screen.buttonApplySetting.clicked()
            if (!data.refused) {
                compare(fixture.sent(), ["ACT_COM_SETTING_APPLY"])
                compare(fixture.stored("ITEM_COM_SETTING_ACCESSPORT_SET"), Number(data.port))
                return
            }
            var text = ""
            tryVerify(function () {
                if (text === "")
                    text = testContext.answerQuestion(true)
                return text !== ""
            }, 5000, "a message is shown")
            verify(text.indexOf("1") >= 0 && text.indexOf("65535") >= 0, text)
            compare(fixture.sent(), [])
            compare(screen.accessPortField.text, data.port)
            compare(screen.spinBoxLogOffTime.value, 45)
            verify(screen.remoteAccessCheck.checked)
        }
    }
}
