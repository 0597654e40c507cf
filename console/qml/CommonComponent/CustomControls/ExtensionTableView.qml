import QtQuick 2.4
import QtQuick.Layouts 1.2
import QtQuick.Controls 1.4

// The console's table: Up and Down move the current row, keep the selection
// on it and scroll it into view below the header. chooseRow is what an
// assistive tool's press on a row does: the row as a click leaves it.
TableView {
    id: root

    property alias currentRow: root.__currentRow
    property int upperSideNum: 1

    signal upKeyPressed
    signal downKeyPressed

    function keySelect(shiftPressed, row) {
        if (row < 0 || row > rowCount - 1)
            return
        if (shiftPressed && selectionMode >= SelectionMode.ExtendedSelection) {
            selection.__ranges = new Array()
            selection.select(__mouseArea.firstKeyRow, row)
        } else {
            selection.__selectOne(row)
        }
    }

    // The row current, the only one selected, in view, the table focused for
    // the keys; then the click the page follows, so that its buttons follow
    // this row as they do a clicked one.
    function chooseRow(row) {
        if (row < 0 || row > rowCount - 1)
            return
        forceActiveFocus()
        currentRow = row
        if (selectionMode !== SelectionMode.NoSelection)
            selection.__selectOne(row)
        positionViewAtRow(row, ListView.Contain)
        clicked(row)
    }

    Keys.onUpPressed: {
        __listView.decrementCurrentIndexBlocking()
        if (selectionMode !== SelectionMode.NoSelection)
            keySelect(event.modifiers & Qt.ShiftModifier, currentRow)
        positionViewAtRow(currentRow - upperSideNum, ListView.Contain)
        // Accepted even at the end of the list: an unaccepted key travels on
        // to the table's own handler and back up to this one, which would
        // report the press twice.
        event.accepted = true
        upKeyPressed()
    }

    Keys.onDownPressed: {
        __listView.incrementCurrentIndexBlocking()
        if (selectionMode !== SelectionMode.NoSelection)
            keySelect(event.modifiers & Qt.ShiftModifier, currentRow)
        positionViewAtRow(currentRow, ListView.Contain)
        // Accepted even at the end of the list: an unaccepted key travels on
        // to the table's own handler and back up to this one, which would
        // report the press twice.
        event.accepted = true
        downKeyPressed()
    }
}
