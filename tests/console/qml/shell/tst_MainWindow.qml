import QtQuick 2.4
import QtTest 1.1

Item {
    id: page
    width: 100
    height: 100

    ShellFixture {
        id: fixture
    }

    TestCase {
        name: "MainWindow"
        when: windowShown

        property var window: null

        function init() {
            fixture.publish({})
            var component = Qt.createComponent("qrc:/qml/main.qml")
            compare(component.status, Component.Ready, component.errorString())
            window = component.createObject(null)
            verify(window)
        }

        function cleanup() {
            findChild(window, "errorPopupDialog").close()
            window.destroy()
            window = null
        }

        function dialog() {
            return findChild(window, "errorPopupDialog")
        }

        function test_window() {
            compare(window.width, 1008)
            compare(window.height, 730)
            compare(window.minimumWidth, window.maximumWidth)
            compare(window.minimumHeight, window.maximumHeight)
            compare(window.title, "Steadyline Ruri")
        }

        function test_errorPopup_data() {
            return [
                { tag: "3 shows its key", id: 3, text: "03", title: "VYX" },
                { tag: "9", id: 9, text: "The login ID has already been registered.", title: "VYX" },
                { tag: "10 under Login", id: 10, text: "The login ID or password is incorrect.", title: "Login" },
                { tag: "21 keeps its blanks", id: 21, text: "    Logged off.     ", title: "VYX" },
                { tag: "22", id: 22, text: "The connection is cut.", title: "VYX" },
                { tag: "25", id: 25, text: "Shutting down", title: "VYX" },
                { tag: "30", id: 30, text: "The specified agent cannot be found.", title: "VYX" },
                { tag: "53 two lines", id: 53, text: "Import is completed. \nPlease restart an agent from a task-tray icon to reflect settings.", title: "VYX" },
                { tag: "63", id: 63, text: "For the period start (From), set time before the period end (To).", title: "VYX" },
                { tag: "73 as 63", id: 73, text: "For the period start (From), set time before the period end (To).", title: "VYX" },
                { tag: "74 as 64", id: 74, text: "The period is not entered correctly.", title: "VYX" },
                { tag: "90", id: 90, text: "More than one COM port cannot be registered.\nAdd COM port after deleting the registered COM port.", title: "VYX" },
                { tag: "15", id: 15, text: "Up to 30 exception dates can be registered.", title: "VYX" },
                { tag: "16", id: 16, text: "The settings could not be saved.", title: "VYX" },
                { tag: "17 unknown", id: 17, text: "An error occurs.", title: "VYX" },
                { tag: "-1 unknown", id: -1, text: "An error occurs.", title: "VYX" },
                { tag: "text 22", id: "22", text: "An error occurs.", title: "VYX" },
            ]
        }

        function test_errorPopup(row) {
            window.showErrorPopup(row.id)
            compare(dialog().text, row.text)
            compare(dialog().title, row.title)
            verify(dialog().visible)
        }

        // The refused certificate: its fingerprint and the folder to put it in
        // take the places of the text.
        function test_untrustedCertificate() {
            window.showErrorPopup(29, ["AB:CD", "/etc/Trusted Agents"])
            compare(dialog().text, "The agent's certificate is not trusted.\nSHA-256 fingerprint:\nAB:CD\n"
                    + "To trust this agent, compare the fingerprint with the one the agent logs, "
                    + "then put its certificate into this folder:\n/etc/Trusted Agents")
            compare(dialog().title, "VYX")
        }

        // The Login title lasts for that one popup.
        function test_loginTitleLastsOnePopup() {
            window.showErrorPopup(10)
            compare(dialog().title, "Login")
            window.showErrorPopup(22)
            compare(dialog().title, "VYX")
            compare(dialog().text, "The connection is cut.")
        }

        // The save's success names the agent's folder; a drop to the agent
        // list at a shutdown says why.
        function test_messagesWithReasons_data() {
            return [
                { tag: "saved", id: 54, args: ["/Users/Shared/KAVEX/VYX/1.0"],
                  text: "Saved.\nThe file is in this folder on the agent's computer:\n/Users/Shared/KAVEX/VYX/1.0" },
                { tag: "shutdown", id: 31, args: undefined,
                  text: "The agent has started a shutdown, so you have been logged off." },
            ]
        }

        function test_messagesWithReasons(row) {
            window.showErrorPopup(row.id, row.args)
            compare(dialog().title, "VYX")
            compare(dialog().text, row.text)
        }

        function test_toast_data() {
            return [
                { tag: "0", id: 0, text: "Submitted" },
                { tag: "1", id: 1, text: "Canceled" },
                { tag: "2", id: 2, text: "Deleted" },
                { tag: "3", id: 3, text: "Imported" },
                { tag: "4", id: 4, text: "Exported" },
                { tag: "5", id: 5, text: "Saved" },
                { tag: "6", id: 6, text: "Auto Select started." },
                { tag: "7", id: 7, text: "Buzzer test carried out." },
                { tag: "8 empty", id: 8, text: "" },
                { tag: "text 0 empty", id: "0", text: "" },
            ]
        }

        function test_toast(row) {
            var toast = findChild(window, "toast")
            toast.text = "previous"
            window.showToast(row.id)
            compare(toast.text, row.text)
            compare(toast.state, "visible")
            compare(toast.interval, 2000)
        }

        // After a login the basic screen shows logo, menu and the current
        // screen; a later screen change replaces only the content area.
        function test_basicScreen() {
            testContext.setContextProperty("contentsAreaPath", "qrc:/qml/VersionInfo/QZM_VersionInfo.qml")
            testContext.setContextProperty("fullDisplayAreaPath", "qrc:/qml/Top.qml")
            var loader = findChild(window, "topLoader")
            tryCompare(loader, "status", Loader.Ready)
            var top = loader.item
            tryCompare(top, "width", 1008)
            var content = top.children[1].children[1].children[0]
            tryCompare(content, "status", Loader.Ready)
            compare(content.width, 808)
            compare(content.height, 694)
            verify(String(content.item.versionText).indexOf("Ver 1.0.4") >= 0)
            verify(String(content.item.versionText).indexOf("2017-03-15") >= 0)
            var menu = top.children[1].children[0]
            testContext.setContextProperty("contentsAreaPath", "qrc:/qml/Nowhere/NotYetBuilt.qml")
            tryCompare(content, "status", Loader.Error)
            var missing = top.children[1].children[1].children[1]
            verify(missing.visible)
            compare(missing.objectName, "NotYetBuilt")
            compare(top.children[1].children[0], menu)
            testContext.setContextProperty("fullDisplayAreaPath", "")
        }
    }
}
