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
        // Named by the section it fills.
        Accessible.name: qsTranslate("UserAccessRightsSettingsForm.ui", "ログ")

        // The style's own cell, inside a cell that assistive tools read by
        // its text. The style's cell reads styleData from its Loader.
        itemDelegate: Item {
            id: cell
            readonly property QtObject cellData: styleData
            Accessible.role: Accessible.Cell
            Accessible.name: styleData.value === undefined ? "" : String(styleData.value)

            Loader {
                readonly property QtObject styleData: cell.cellData
                anchors.fill: parent
                sourceComponent: tableView1.__style ? tableView1.__style.itemDelegate : null
            }
        }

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
