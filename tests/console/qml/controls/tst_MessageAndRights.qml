import QtQuick 2.4
import QtTest 1.1
import QtQuick.Controls 1.3
import QtQuick.Dialogs 1.2
import "qrc:/qml/CommonComponent/CustomControls"
import "../AccessibleChecks.js" as AccessibleChecks

// The toast, the message dialog, the read-only check and the rights ids.
Item {
    id: page
    width: 800
    height: 600

    TestCase {
        anchors.fill: parent
        name: "MessageAndRights"
        when: windowShown

        Component {
            id: toastComponent
            Toast {}
        }
        Component {
            id: dialogComponent
            GeneralPurposeDialog {}
        }
        Component {
            id: fieldComponent
            TextField {}
        }

        ReadOnly {
            id: readOnly
        }
        IDList {
            id: idList
        }

        function cleanup() {
            testContext.setContextProperty("ITEM_USER_ACCESS_AUTH", undefined)
        }

        function test_toastDefaults() {
            var toast = createTemporaryObject(toastComponent, page)
            compare(toast.interval, 2000)
            compare(toast.opacity, 0)
            compare(toast.width, 300)
            compare(toast.pointSize, 14)
            compare(String(toast.color), "#c2d4f4")
        }

        // A second show while shown replaces the text and restarts the time;
        // the toast fades out only `interval` after the last show.
        function test_toastTiming() {
            var toast = createTemporaryObject(toastComponent, page, { interval: 1000 })
            toast.show("a")
            compare(toast.state, "visible")
            compare(toast.text, "a")
            tryCompare(toast, "opacity", 1, 1500)
            wait(300)
            toast.show("b")
            compare(toast.text, "b")
            wait(700)
            // past the first show's interval, within the second's: still shown
            compare(toast.state, "visible")
            compare(toast.opacity, 1)
            tryCompare(toast, "state", "", 1000)
            verify(toast.opacity > 0.5, "fades over 500 ms rather than vanishing")
            tryCompare(toast, "opacity", 0, 1500)
        }

        // Assistive tools read the shown notice as an alert by its text, and
        // the faded one as hidden.
        function test_toastAccessible() {
            var toast = createTemporaryObject(toastComponent, page, { interval: 1000 })
            toast.show("Applied")
            tryCompare(toast, "opacity", 1, 1500)
            var node = AccessibleChecks.nodeFor(testContext, toast)
            verify(node)
            compare(node.role, "AlertMessage")
            compare(node.name, "Applied")
            verify(!node.invisible)
            tryVerify(function () { return AccessibleChecks.nodeFor(testContext, toast).invisible },
                      3000, "hidden once faded")
        }

        function test_toastHide() {
            var toast = createTemporaryObject(toastComponent, page)
            toast.hide()
            compare(toast.state, "")
            compare(toast.opacity, 0)
            toast.show("x")
            tryCompare(toast, "opacity", 1, 1500)
            toast.hide()
            compare(toast.state, "")
            tryCompare(toast, "opacity", 0, 1500)
        }

        function test_dialogButtons() {
            var dialog = createTemporaryObject(dialogComponent, page)
            compare(dialog.isCancel, false)
            compare(dialog.title, "VYX")
            compare(dialog.modality, Qt.ApplicationModal)
            compare(dialog.standardButtons, StandardButton.Ok)
            dialog.isCancel = true
            compare(dialog.standardButtons, StandardButton.Ok | StandardButton.Cancel)
            dialog.dialogText = "message"
            compare(dialog.text, "message")
        }

        function test_readOnlyCheck_data() {
            return [
                { tag: "number 1", auth: 1, enabled: false },
                { tag: "text 1", auth: "1", enabled: true },
                { tag: "number 2", auth: 2, enabled: true },
                { tag: "number 0", auth: 0, enabled: true },
                { tag: "not published", auth: undefined, enabled: true },
            ]
        }

        function test_readOnlyCheck(row) {
            testContext.setContextProperty("ITEM_USER_ACCESS_AUTH", row.auth)
            var fields = [createTemporaryObject(fieldComponent, page),
                          createTemporaryObject(fieldComponent, page),
                          createTemporaryObject(fieldComponent, page)]
            readOnly.readOnlyCheck(fields)
            for (var i = 0; i < fields.length; ++i)
                compare(fields[i].enabled, row.enabled, "field " + i)
        }

        function test_readOnlyCheckEmptyList() {
            testContext.setContextProperty("ITEM_USER_ACCESS_AUTH", 1)
            readOnly.readOnlyCheck([])
        }

        function test_rightsIds() {
            compare(idList.authIDList.length, 20)
            compare(idList.authIDList, ["UA_STD", "UA_STD_OPT", "UA_SCR", "UA_SCH_REG", "UA_SCH_SET",
                                        "UA_EVE", "UA_DAT", "UA_ACT", "UA_UPS_STA", "UA_UPS_SET",
                                        "UA_COM_SET", "UA_MAN", "UA_COM", "UA_SYN", "UA_VER",
                                        "UA_ONL", "UA_SYS", "UA_ADM", "UA_PRO", "UA_USE_REG"])
            verify(idList.authIDList.indexOf("UA_TOP") < 0)
            verify(idList.authIDList.indexOf("UA_USE_ACC") < 0)
        }
    }
}
