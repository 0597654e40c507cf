import QtQuick 2.7
import QtQuick.Layouts 1.2
import QtQuick.Controls 1.4
import QtQuick.Controls.Private 1.0
import "../CommonComponent/CustomControls"

// The table of the agents that the local agent knows.
Item {
    id: agentListTable

    property int tableTextFontPoint: 10
    property alias tableView: tableView1

    signal rowClicked(int clicked_row, string clicked_data, string ip_address, string port)

    // Reports the agent of a row; a row that holds no agent reports nothing.
    function chooseRow(row) {
        var agent = adm.get(row)
        if (agent === undefined || agent === null)
            return
        rowClicked(row, String(agent["agentName"]), String(agent["ipAddress"]), String(agent["portNo"]))
    }

    // The agent of a row, "" for a row that holds none.
    function agentName(row) {
        var agent = row >= 0 ? adm.get(row) : undefined
        return agent === undefined || agent === null ? "" : String(agent["agentName"])
    }

    // What a cell of a column shows for its value.
    function cellText(role, value) {
        if (role === "upsState")
            return convert.upsStateDataToString(value)
        if (role === "batteryState")
            return convert.batteryStateDataToString(value)
        if (role === "comState")
            return value === 0 ? qsTr("通信中") : (value === 1 ? qsTr("通信エラー") : "")
        return value === undefined || value === null ? "" : String(value)
    }

    width: 200
    height: 200

    ConvertSendDataDspString {
        id: convert
    }

    ExtensionTableView {
        id: tableView1
        anchors.fill: parent
        model: adm
        backgroundVisible: true
        alternatingRowColors: true
        highlightOnFocus: true
        currentRow: 0

        onClicked: agentListTable.chooseRow(row)
        Keys.onReturnPressed: agentListTable.chooseRow(currentRow)

        // A row a screen reader reads by its agent's name; its press opens
        // the agent's login as a click or Return does.
        rowDelegate: EntryRow {
            height: 30
            table: tableView1
            row: styleData.row
            selected: styleData.selected
            alternate: styleData.alternate
            name: agentListTable.agentName(styleData.row)
        }

        // Every cell in one font size; a text wider than its column is
        // elided and shown whole while the pointer rests on it. A screen
        // reader reads the whole text and the column's title.
        itemDelegate: Item {
            id: cell
            readonly property var column: styleData.column >= 0 ? tableView1.getColumn(styleData.column) : null
            readonly property bool named: column !== null && column.role === "agentName"
            readonly property string shown: column === null ? "" : agentListTable.cellText(column.role, styleData.value)

            Accessible.role: Accessible.Cell
            Accessible.name: shown
            Accessible.description: column === null ? "" : column.title

            Row {
                anchors.fill: parent
                spacing: 5
                Image {
                    id: searchIcon
                    visible: cell.named
                    source: "qrc:/images/resource/searchIcon.png"
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    id: cellText
                    width: parent.width - (cell.named ? searchIcon.width + parent.spacing : 0)
                    height: parent.height
                    text: cell.shown
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    verticalAlignment: Text.AlignVCenter
                    font.pointSize: agentListTable.tableTextFontPoint
                    // A value keeps apart from the next column's.
                    rightPadding: 8
                    color: styleData.selected ? "#fff" : "#000"
                }
            }
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                hoverEnabled: cellText.truncated
                onContainsMouseChanged: {
                    if (containsMouse)
                        Tooltip.showText(cell, Qt.point(mouseX, mouseY), cell.shown)
                    else
                        Tooltip.hideText()
                }
            }
        }

        // Each column as wide as its title, the status columns as their
        // English texts at this size; a longer text is elided and shown whole
        // on hover.
        TableViewColumn {
            id: agent_type
            role: "agentName"
            title: qsTr("マスター/スレーブ　グループ構成")
            width: 140
        }
        // Agents of the same host name differ by their address.
        TableViewColumn {
            id: ip_address
            role: "ipAddress"
            title: qsTr("IPアドレス")
            width: 112
        }
        TableViewColumn {
            id: ups_series
            role: "upsSeries"
            title: qsTr("UPS形式")
            width: 100
        }
        TableViewColumn {
            id: ups_state
            role: "upsState"
            title: qsTr("UPS状態")
            width: 180
        }
        TableViewColumn {
            id: battery_state
            role: "batteryState"
            title: qsTr("バッテリ状態")
            width: 150
        }
        TableViewColumn {
            id: com_port
            role: "comPort"
            title: qsTr("通信ポート")
            width: 142
        }
        TableViewColumn {
            id: com_state
            role: "comState"
            title: qsTr("通信状態")
            width: 156
        }
    }

    Component.onCompleted: adm.updateData()
}
