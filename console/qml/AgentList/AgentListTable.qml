import QtQuick 2.7
import QtQuick.Layouts 1.2
import QtQuick.Controls 1.4
import "../CommonComponent/CustomControls"

// The table of the agents that the local agent knows. A cell's text too wide
// for its column in some language takes a smaller size before it is elided.
Item {
    id: agentListTable

    property int tableTextFontPoint: 14
    property alias tableView: tableView1

    signal rowClicked(int clicked_row, string clicked_data, string ip_address, string port)

    // Reports the agent of a row; a row that holds no agent reports nothing.
    function chooseRow(row) {
        var agent = adm.get(row)
        if (agent === undefined || agent === null)
            return
        rowClicked(row, String(agent["agentName"]), String(agent["ipAddress"]), String(agent["portNo"]))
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

        rowDelegate: Rectangle {
            height: 30
            color: styleData.selected ? "#448" : (styleData.alternate ? "#eee" : "#fff")
        }

        itemDelegate: Text {
            width: styleData.column >= 0 ? tableView1.getColumn(styleData.column).width : 0
            text: styleData.value === undefined || styleData.value === null ? "" : String(styleData.value)
            elide: styleData.elideMode
            maximumLineCount: 1
            wrapMode: Text.WordWrap
            verticalAlignment: Text.AlignVCenter
            font.pointSize: agentListTable.tableTextFontPoint
            fontSizeMode: Text.HorizontalFit
            // A value fitted to its column keeps apart from the next one.
            rightPadding: 8
            minimumPointSize: 9
            color: styleData.selected ? "#fff" : "#000"
        }

        TableViewColumn {
            id: agent_type
            role: "agentName"
            title: qsTr("マスター/スレーブ　グループ構成")
            width: 150
            delegate: imageColumn
        }
        // Agents of the same host name differ by their address.
        TableViewColumn {
            id: ip_address
            role: "ipAddress"
            title: qsTr("IPアドレス")
            width: 128
        }
        TableViewColumn {
            id: ups_series
            role: "upsSeries"
            title: qsTr("UPS形式")
            width: 120
        }
        TableViewColumn {
            id: ups_state
            role: "upsState"
            title: qsTr("UPS状態")
            width: 150
            delegate: upsStateColumn
        }
        TableViewColumn {
            id: battery_state
            role: "batteryState"
            title: qsTr("バッテリ状態")
            width: 140
            delegate: batteryStateColumn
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
            delegate: comStateColumn
        }
    }

    Component {
        id: imageColumn
        Row {
            spacing: 5
            Image {
                id: searchIcon
                source: "qrc:/images/resource/searchIcon.png"
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                width: styleData.column >= 0 ? tableView1.getColumn(styleData.column).width - searchIcon.width - 5 : 0
                height: parent.height
                text: styleData.value === undefined || styleData.value === null ? "" : String(styleData.value)
                elide: styleData.elideMode
                maximumLineCount: 1
                wrapMode: Text.WordWrap
                verticalAlignment: Text.AlignVCenter
                font.pointSize: agentListTable.tableTextFontPoint
                fontSizeMode: Text.HorizontalFit
                rightPadding: 8
                minimumPointSize: 9
                color: styleData.selected ? "#fff" : "#000"
            }
        }
    }

    Component {
        id: upsStateColumn
        Text {
            text: convert.upsStateDataToString(styleData.value)
            elide: styleData.elideMode
            maximumLineCount: 1
            wrapMode: Text.WordWrap
            verticalAlignment: Text.AlignVCenter
            font.pointSize: agentListTable.tableTextFontPoint
            fontSizeMode: Text.HorizontalFit
            // A value fitted to its column keeps apart from the next one.
            rightPadding: 8
            minimumPointSize: 9
            color: styleData.selected ? "#fff" : "#000"
        }
    }

    Component {
        id: batteryStateColumn
        Text {
            text: convert.batteryStateDataToString(styleData.value)
            elide: styleData.elideMode
            maximumLineCount: 1
            wrapMode: Text.WordWrap
            verticalAlignment: Text.AlignVCenter
            font.pointSize: agentListTable.tableTextFontPoint
            fontSizeMode: Text.HorizontalFit
            // A value fitted to its column keeps apart from the next one.
            rightPadding: 8
            minimumPointSize: 9
            color: styleData.selected ? "#fff" : "#000"
        }
    }

    Component {
        id: comStateColumn
        Text {
            text: styleData.value === 0 ? qsTr("通信中") : (styleData.value === 1 ? qsTr("通信エラー") : "")
            elide: styleData.elideMode
            maximumLineCount: 1
            wrapMode: Text.WordWrap
            verticalAlignment: Text.AlignVCenter
            font.pointSize: agentListTable.tableTextFontPoint
            fontSizeMode: Text.HorizontalFit
            // A value fitted to its column keeps apart from the next one.
            rightPadding: 8
            minimumPointSize: 9
            color: styleData.selected ? "#fff" : "#000"
        }
    }

    Component.onCompleted: adm.updateData()
}
