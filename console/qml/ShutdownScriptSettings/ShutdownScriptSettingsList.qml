import QtQuick 2.4
import QtQuick.Layouts 1.2
import QtQuick.Controls 1.4
import "../CommonComponent/CustomControls"

// The table of the agent's scripts in priority order. The Modify and
// Delete cells come from the screen that holds the form (modify_component,
// delete_component).
Item {
    id: root

    property alias tableView_script_setup_area: tableView_script_setup_area

    signal upKeysPressed
    signal downKeysPressed

    // A script's name, or its place in the list while it has none.
    function rowName(row) {
        var model = tableView_script_setup_area.model
        var entry = model && row >= 0 && row < model.count ? model.get(row) : null
        if (!entry)
            return ""
        return String(entry.name) !== "" ? String(entry.name) : String(entry.listNo)
    }
    function shutdownText(code) {
        return String(code) === "1" ? qsTr("する") : String(code) === "0" ? qsTr("しない") : ""
    }
    function commandText(code) {
        var texts = {"0": qsTr("なし"), "1": "Telnet", "2": "SSH V1", "3": "SSH V2",
                     "4": qsTr("コマンドライン")}
        var text = texts[String(code)]
        return text === undefined ? "" : text
    }

    width: tableView_script_setup_area.width
    height: tableView_script_setup_area.height

    ExtensionTableView {
        id: tableView_script_setup_area
        objectName: "tableView_script_setup_area"
        width: 640
        height: 222
        highlightOnFocus: false
        currentRow: 1
        property int columnWidthForModifyString: 60
        property int columnWidthForDeleteString: 60

        onUpKeyPressed: root.upKeysPressed()
        onDownKeyPressed: root.downKeysPressed()

        // Read by its script's name (its place while it has none).
        rowDelegate: EntryRow {
            table: tableView_script_setup_area
            row: styleData.row
            selected: styleData.selected
            alternate: styleData.alternate
            name: root.rowName(styleData.row)
        }

        TableViewColumn {
            id: column_no
            title: "manNo"
            role: "no"
            width: 40
            visible: false
        }
        TableViewColumn {
            id: column_listNo
            title: qsTr("No")
            role: "listNo"
            width: 40
            delegate: valueCell
        }
        TableViewColumn {
            id: column_script_name
            title: qsTr("スクリプト名称")
            role: "name"
            width: 100
            delegate: valueCell
        }
        TableViewColumn {
            id: column_shutdown_used
            title: qsTr("シャットダウン時の使用")
            role: "shutdown"
            width: 152
            delegate: Label {
                width: parent ? parent.width : 0
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                color: styleData.selected ? "#fff" : "#000"
                text: root.shutdownText(styleData.value)
                maximumLineCount: 1
                elide: styleData.elideMode
            }
        }
        TableViewColumn {
            id: column_ip_address
            title: qsTr("デバイスIPアドレス")
            role: "ipAddress"
            // Wide enough for its title in every language.
            width: 128
            delegate: valueCell
        }
        TableViewColumn {
            id: column_cmd_type
            title: qsTr("コマンドタイプ")
            role: "command"
            width: 120
            delegate: Label {
                width: parent ? parent.width : 0
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                color: styleData.selected ? "#fff" : "#000"
                text: root.commandText(styleData.value)
                maximumLineCount: 1
                elide: styleData.elideMode
            }
        }
        TableViewColumn {
            id: column_modify
            title: qsTr("修正")
            role: "modify"
            width: tableView_script_setup_area.columnWidthForModifyString
            resizable: false
            delegate: typeof modify_component !== "undefined" ? modify_component : null
        }
        TableViewColumn {
            id: column_delete
            title: qsTr("削除")
            role: "deleteList"
            width: tableView_script_setup_area.columnWidthForDeleteString
            resizable: false
            delegate: typeof delete_component !== "undefined" ? delete_component : null
        }
    }

    Component {
        id: valueCell
        Label {
            width: parent ? parent.width : 0
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            color: styleData.selected ? "#fff" : "#000"
            text: styleData.value === undefined ? "" : styleData.value
            maximumLineCount: 1
            wrapMode: Text.WordWrap
            elide: styleData.elideMode
        }
    }
}
