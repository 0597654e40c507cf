import QtQuick 2.4

// Stands in for the native UPS list model: `rows` is what the next
// updateData() loads.
QtObject {
    property var rows: []
    property var current: []
    property int selectRow: 0

    function updateData() {
        current = rows.slice(0)
    }
    function rowCount() {
        return current.length
    }
    function get(row) {
        return row < 0 || row >= current.length ? undefined : current[row]
    }
    function getSelectRow() {
        if (current.length === 0) {
            selectRow = 0
            return -1
        }
        if (selectRow < current.length)
            return selectRow
        selectRow = 0
        return 0
    }
    function setSelectRow(row) {
        selectRow = row
    }
}
