import QtQuick 2.4
import QtQuick.Controls 1.4
import QtQuick.Layouts 1.2
import "../CommonComponent/CustomControls"

// The agent's scripts as event actions: their place in the list, their name
// and, on the selected row only, the button that opens their events.
Item {
    id: eventExecListTable

    property bool enableList: true
    property alias eventActionList: tableView1

    signal modifyClicked(int selectId)

    function rowName(row) {
        var entry = row >= 0 ? eventActionModel.get(row) : undefined
        return entry === undefined || entry === null ? "" : String(entry.scriptName)
    }

    ExtensionTableView {
        id: tableView1

        property int columnWidthForModifyString: 60

        anchors.fill: parent
        model: eventActionModel
        enabled: eventExecListTable.enableList
        highlightOnFocus: true

        // Read by its script's name.
        rowDelegate: EntryRow {
            table: tableView1
            row: styleData.row
            selected: styleData.selected
            alternate: styleData.alternate
            name: eventExecListTable.rowName(styleData.row)
        }

        TableViewColumn {
            id: no
            title: "No"
            role: "no"
            width: 40
            delegate: eventNoColumn
        }
        TableViewColumn {
            id: scriptName
            title: qsTr("アクションファイル名")
            role: "scriptName"
            width: tableView1.viewport.width - no.width - modify.width
            delegate: eventNameColumn
        }
        TableViewColumn {
            id: modify
            title: qsTr("修正")
            role: "modify"
            // "Modify" needs the wider column with this platform's fonts too.
            width: tableView1.columnWidthForModifyString
            resizable: false
            delegate: modify_column
        }
    }

    Component {
        id: eventNoColumn
        Row {
            Label {
                id: label1
                anchors.verticalCenter: parent.verticalCenter
                width: styleData.column >= 0 ? tableView1.getColumn(styleData.column).width : 0
                text: styleData.value === undefined ? "" : styleData.value
                color: styleData.selected ? "#fff" : "#000"
                maximumLineCount: 1
                wrapMode: Text.WordWrap
                elide: styleData.elideMode
            }
        }
    }
    Component {
        id: eventNameColumn
        Row {
            Label {
                id: label1
                anchors.verticalCenter: parent.verticalCenter
                width: styleData.column >= 0 ? tableView1.getColumn(styleData.column).width : 0
                text: styleData.value === undefined ? "" : styleData.value
                color: styleData.selected ? "#fff" : "#000"
                maximumLineCount: 1
                wrapMode: Text.WordWrap
                elide: styleData.elideMode
            }
        }
    }
    Component {
        id: modify_column
        Button {
            id: button_modify
            text: qsTr("修正")
            enabled: eventExecListTable.enableList && styleData.selected
            onClicked: {
                var row = eventActionModel.get(styleData.row)
                if (row)
                    eventExecListTable.modifyClicked(row.id)
            }
        }
    }
}
