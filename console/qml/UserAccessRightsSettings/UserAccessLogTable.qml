import QtQuick 2.4
import QtQuick.Controls 1.4
import "../CommonComponent/CustomControls"

Item {
    property bool enableList: true
    property alias tableViewUserAccessLog: tableView1

    ExtensionTableView {
        id: tableView1
        objectName: "userAccessLogTable"
        anchors.fill: parent
        model: userAccessLogModel
        enabled: enableList
        selectionMode: SelectionMode.NoSelection
        highlightOnFocus: false

        TableViewColumn {
            id: datetime
            title: qsTr("日時")
            role: "userAccessLogDate"
            width: 150
        }
        TableViewColumn {
            id: eventcontent
            title: qsTr("内容")
            role: "userAccessLogContent"
            width: tableView1.width - datetime.width - 50
        }
    }
}
