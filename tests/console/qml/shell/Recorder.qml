import QtQuick 2.4

// Records the calls that the documents make into the native side, in order.
QtObject {
    property var calls: []

    function record(entry) {
        calls.push(entry)
    }
    function clear() {
        calls = []
    }
    // The calls of one kind, without their kind.
    function only(kind) {
        var found = []
        for (var i = 0; i < calls.length; ++i) {
            if (calls[i][0] === kind)
                found.push(calls[i].slice(1))
        }
        return found
    }
}
