import QtQuick 2.4

// The background of a list's row, and the row as an assistive tool reads
// it: named by its entry, told selected, chosen with its press as a click
// would. The table also draws this delegate for the blank rows that fill the
// view below its last entry (and one hidden sizing row); those hold nothing
// and are left out of the tree.
Rectangle {
    id: entryRow

    // The ExtensionTableView the row belongs to.
    property Item table: null
    // styleData.row: undefined for the filler rows.
    property var row
    property bool selected: false
    property bool alternate: false
    property string name: ""
    readonly property bool holdsEntry: table !== null && typeof row === "number" && row >= 0
                                       && row < table.rowCount

    height: 20
    color: selected ? "#448" : (alternate ? "#eee" : "#fff")

    // The table makes the background wider than its view by a scroll bar's
    // width, so that it fills the view however it is scrolled; a screen
    // reader is told the part the view shows.
    Item {
        width: entryRow.table ? Math.min(entryRow.width, entryRow.table.viewport.width) : entryRow.width
        height: entryRow.height

        Accessible.role: Accessible.Row
        Accessible.name: entryRow.holdsEntry ? entryRow.name : ""
        Accessible.selectable: entryRow.holdsEntry
        Accessible.selected: entryRow.holdsEntry && entryRow.selected
        Accessible.ignored: !entryRow.holdsEntry
        Accessible.onPressAction: {
            if (entryRow.holdsEntry)
                entryRow.table.chooseRow(entryRow.row)
        }
    }
}
