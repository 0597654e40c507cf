import QtQuick 2.4
import QtTest 1.1

// The shared documents that no screen shows yet still load and build.
Item {
    id: page
    width: 800
    height: 600

    TestCase {
        name: "Documents"
        when: windowShown

        function test_load_data() {
            return [
                { tag: "progress bar", url: "qrc:/qml/CommonComponent/CustomControls/CustomProgressBar.qml" },
                { tag: "progress dialog", url: "qrc:/qml/CommonComponent/CustomControls/ProgressBarDialog.qml" },
                { tag: "accordion", url: "qrc:/qml/CommonComponent/AccordionPanel/AccordionPanel.qml" },
                { tag: "user registration", url: "qrc:/qml/CommonComponent/UserRegist/UserRegistDialog.qml" },
                { tag: "time-out dialog", url: "qrc:/qml/CommonComponent/CustomControls/TimeOutDialog.qml" },
            ]
        }

        function test_load(row) {
            var component = Qt.createComponent(row.url)
            compare(component.status, Component.Ready, component.errorString())
            var object = component.createObject(page)
            verify(object)
            object.destroy()
        }

        // Every password entry of the console is the shared PasswordField,
        // which keeps what was typed from assistive tools.
        function test_passwordEntriesArePasswordFields() {
            var sources = testContext.qmlSources()
            var found = []
            for (var url in sources) {
                if (/\/PasswordField\.qml$/.test(url))
                    continue
                if (/echoMode\s*:\s*TextInput\.(Password|PasswordEchoOnEdit)/.test(sources[url]))
                    found.push(url)
            }
            compare(found, [])
            verify(/PasswordField\s*\{/.test(sources["qrc:/qml/Login/LoginForm.ui.qml"]))
        }

        function test_progressBar() {
            var bar = Qt.createComponent("qrc:/qml/CommonComponent/CustomControls/CustomProgressBar.qml")
                        .createObject(page, { width: 200, progValue: 50 })
            var valueBar = bar.children[0].children[1].children[0]
            compare(bar.width, page.width - 20)
            tryCompare(valueBar, "width", bar.width / 100 * 50)
            bar.progValue = 150
            tryCompare(valueBar, "width", bar.width)
            bar.destroy()
        }
    }
}
