import QtQuick 2.4

// Stands in for the console's dataUpdate object.
QtObject {
    property var recorder

    function updateData(item, value) {
        recorder.record(["updateData", item, value])
    }
}
