import QtQuick 2.4

// The script page with a stored ssh script open in its editor after a Test
// that failed: the result area shows "Testing..." and the agent's error lines
// under it. The models and the bridge are the ones the page reaches by these
// names.
Item {
    width: 808
    height: 694

    QtObject {
        id: dataUpdate
        function updateData(item, value) {}
        function getStringByteCount(text, limit) { return text }
        function getCommandClass(element) { return element }
        function getItem(record, name) {
            return record[name] === undefined ? "" : String(record[name])
        }
    }
    ListModel {
        id: scriptFilePathModel
        function updateData() {
            clear()
            append({ "path": "halt.usc" })
        }
    }
    QtObject {
        id: scriptCharCodeModel
        property var names: ["UTF-8", "Shift_JIS", "EUC-JP"]
        function typeIndex(name) { return names.indexOf(name) }
        function getStrTextCodecList() { return names }
    }

    Loader {
        anchors.fill: parent
        source: "qrc:/qml/ShutdownScriptSettings/ShutdownScriptSettings.qml"
        onLoaded: {
            item.selectRow(0)
            item.scriptList.clicked(0)
            item.modify(0)
            item.simulate()
            item.scriptRefrect()
        }
    }
}
