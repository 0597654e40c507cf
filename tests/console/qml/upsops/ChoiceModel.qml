import QtQuick 2.4

// Stands in for a voltage or sensitivity choice model: rows from a
// comma-separated text of numbers.
QtObject {
    property string role
    property var values: []

    function inputStringData(text) {
        var parts = String(text).split(",")
        var rows = []
        for (var i = 0; i < parts.length; ++i) {
            if (parts[i] !== "")
                rows.push(parseInt(parts[i], 10) || 0)
        }
        values = rows
    }
    function rowCount() {
        return values.length
    }
    function get(row) {
        var entry = {}
        entry[role] = values[row]
        return entry
    }
}
