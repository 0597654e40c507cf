import QtQuick 2.4
import QtQuick.Layouts 1.2
import QtQuick.Controls 1.4

// The console's table: Up and Down move the current row, keep the selection
// on it and scroll it into view below the header.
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
