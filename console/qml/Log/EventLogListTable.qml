import QtQuick 2.4
import QtQuick.Controls 1.4
import "../CommonComponent/CustomControls"

// The event records of the page shown, in the agent's order.
Item {
    id: eventEventLogListTable

    property bool enableList: true
    property alias tableViewEventLog: tableView1

    // A record's time or text, read as a cell of its row, described by its
    // column's title.
    Component {
        id: whiteColumn
        Row {
            Accessible.role: Accessible.Cell
            Accessible.name: label1.text
            Accessible.description: styleData.column >= 0 ? tableView1.getColumn(styleData.column).title : ""
            Label {
                Accessible.ignored: true
                id: label1
                width: styleData.column === 0 ? 160 : tableView1.width - 180
                anchors.verticalCenter: parent.verticalCenter
                text: styleData.value === undefined ? "" : styleData.value
                maximumLineCount: 1
                wrapMode: Text.WordWrap
                elide: styleData.elideMode
                color: tableView1.focus && styleData.selected ? "#fff" : "#000"
            }
        }
    }

    ExtensionTableView {
        id: tableView1
        anchors.fill: parent
        model: eventLogmodel
        enabled: enableList
        highlightOnFocus: false

        // A record read by its time, then its cells.
        rowDelegate: EntryRow {
            height: 16
            table: tableView1
            row: styleData.row
            selected: styleData.selected
            alternate: styleData.alternate
            name: holdsEntry && model ? String(model.eventLogDate) : ""
        }

        TableViewColumn {
            id: datetime
            title: qsTr("日時")
            role: "eventLogDate"
            width: 160
            delegate: whiteColumn
        }
        TableViewColumn {
            id: eventcontent
            title: qsTr("イベント内容")
            role: "eventLogContent"
            width: tableView1.width - datetime.width - 20
            delegate: whiteColumn
        }
    }
}
