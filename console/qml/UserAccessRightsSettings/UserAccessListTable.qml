import QtQuick 2.4
import QtQuick.Controls 1.4
import "../CommonComponent/CustomControls"

Item {
    id: userAccessListTable

    property bool enableList: true
    property alias userAccessTableView: userAccessTableView
    property int columnWidth: 100
    // Wide enough for the title "Access Authority" on every platform.
    property int columnWidthForAuthorityString: 125
    property int columnWidthForModifyString: 60
    property int columnWidthForDeleteString: 60
    property bool macOS: Qt.platform.os === "osx"

    // An account's login ID, "" for a row that holds none.
    function rowName(row) {
        var entry = row >= 0 ? userAccessAuthListModel.get(row) : undefined
        return entry === undefined || entry === null || entry.loginID === undefined
                ? "" : String(entry.loginID)
    }

    ExtensionTableView {
        id: userAccessTableView
        objectName: "userAccessTableView"
        anchors.fill: parent
        model: userAccessAuthListModel
        enabled: enableList
        highlightOnFocus: true
        // Named by the section it fills.
        Accessible.name: qsTranslate("UserAccessRightsSettingsForm.ui", "ユーザアクセス権")

        // Read by its login ID.
        rowDelegate: EntryRow {
            table: userAccessTableView
            row: styleData.row
            selected: styleData.selected
            alternate: styleData.alternate
            name: userAccessListTable.rowName(styleData.row)
        }

        // A cell that assistive tools read by its text.
        itemDelegate: Item {
            Accessible.role: Accessible.Cell
            Accessible.name: cellText.text

            Text {
                id: cellText
                text: styleData.value === undefined ? "" : styleData.value
                anchors.fill: parent
                elide: styleData.elideMode
                maximumLineCount: 1
                color: styleData.selected ? "#fff" : "#000"
                verticalAlignment: Text.AlignVCenter
            }
        }

        TableViewColumn {
            id: loginIDItem
            title: qsTr("ログインID")
            role: "loginID"
            width: columnWidth
        }
        TableViewColumn {
            id: accessRights
            title: qsTr("アクセス権限")
            role: "accessAuth"
            width: columnWidthForAuthorityString
        }
        TableViewColumn {
            id: modify
            title: qsTr("修正")
            role: "modify"
            width: columnWidthForModifyString
            resizable: false
            delegate: modify_column
        }
        TableViewColumn {
            id: delete_list
            title: qsTr("削除")
            role: "deleteList"
            width: columnWidthForDeleteString
            resizable: false
            delegate: delete_column
        }
    }
}
