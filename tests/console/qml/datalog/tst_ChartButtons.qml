import QtQuick 2.4
import QtTest 1.1

// The log screens' chart buttons show only a picture; assistive tools read
// the tooltip's text as their name, and no button of the row goes unnamed.
Item {
    id: page
    width: 400
    height: 100

    TestCase {
        name: "ChartButtons"
        when: windowShown

        function test_buttonsAreNamed_data() {
            return [{ tag: "event log", url: "qrc:/qml/Log/EventLogButton.qml",
                      names: ["Chart 1", "Chart 2"] },
                    { tag: "data log", url: "qrc:/qml/Log/DataLogButton.qml", names: ["Chart 1"] }]
        }
        function test_buttonsAreNamed(data) {
            var component = Qt.createComponent(data.url)
            compare(component.status, Component.Ready, component.errorString())
            var group = component.createObject(page)
            verify(group)
            var nodes = testContext.accessibleNodes(group)
            var buttons = []
            for (var i = 0; i < nodes.length; ++i) {
                if (nodes[i].role !== "Button")
                    continue
                for (var o = nodes[i].item; o; o = o.parent) {
                    if (o === group) {
                        buttons.push(nodes[i].name)
                        break
                    }
                }
            }
            compare(buttons.slice(0, data.names.length), data.names)
            compare(buttons.filter(function (name) { return name === "" }), [])
            group.destroy()
        }
    }
}
