import QtQuick 2.4

// Stands in for the native UPS list model: `rows` is what the next
// updateData() loads; `selectedUpsId` is what the model would record as the
// selected UPS in the data-class table.
QtObject {
    property var rows: []
    property var current: []
    property int selectRow: 0
    property string selectedUpsId: ""
    property int updates: 0

    function updateData() {
        current = rows.slice(0)
        ++updates
    }
    function rowCount() {
        return current.length
    }
    function get(row) {
        if (row < 0 || row >= current.length)
            return undefined
        return current[row]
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
        selectedUpsId = row >= 0 && row < current.length ? current[row].id : ""
    }
}
