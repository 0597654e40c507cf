import QtQuick 2.4
import QtQuick.Controls 1.4
import "../CommonComponent/CustomControls"

// The event records of the page shown, in the agent's order.
Item {
    id: eventEventLogListTable

    property bool enableList: true
    property alias tableViewEventLog: tableView1

    Component {
        id: whiteColumn
        Row {
            Label {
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

        rowDelegate: Rectangle {
            height: 16
            color: styleData.selected ? "#448" : (styleData.alternate ? "#eee" : "#fff")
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
