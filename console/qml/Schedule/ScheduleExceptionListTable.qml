import QtQuick 2.4
import QtQuick.Layouts 1.2
import QtQuick.Controls 1.4
import "../CommonComponent/CustomControls"

// The exception dates of the schedule being edited, in the model's order.
// While a row is being replaced the table greys out (enableList false).
Item {
    id: scheduleExceptionList

    property bool enableList: true
    property int currentRow: scheduleExceptionTableView.currentRow
    property alias scheduleExceptionTableView: scheduleExceptionTableView
    property int columnWidth: 110
    property int columnWidthForModifyString: 64
    property int columnWidthForDeleteString: 64

    signal modifyClicked
    signal deleteClicked

    ExtensionTableView {
        id: scheduleExceptionTableView
        objectName: "scheduleExceptionTableView"
        anchors.fill: parent
        highlightOnFocus: true
        model: scheduleExceptionDataModel
        enabled: scheduleExceptionList.enableList

        rowDelegate: Rectangle {
            height: 20
            color: styleData.selected ? "#448" : (styleData.alternate ? "#eee" : "#fff")
        }

        TableViewColumn {
            id: exceptionDate
            title: qsTr("例外日")
            role: "exceptionDate"
            width: scheduleExceptionList.columnWidth - 20
            delegate: exDay
        }
        TableViewColumn {
            id: modify
            title: qsTr("修正")
            role: "modify"
            width: scheduleExceptionList.columnWidthForModifyString
            resizable: false
            delegate: modify_column
        }
        TableViewColumn {
            id: delete_list
            title: qsTr("削除")
            role: "deleteList"
            width: scheduleExceptionList.columnWidthForDeleteString
            resizable: false
            delegate: delete_column
        }
    }

    Component {
        id: exDay
        Row {
            Label {
                id: label1
                text: styleData.value !== undefined ? styleData.value : ""
                color: styleData.selected ? "#fff" : "#000"
                width: styleData.column >= 0 ? scheduleExceptionTableView.getColumn(styleData.column).width : 0
                maximumLineCount: 1
                wrapMode: Text.WordWrap
                elide: styleData.elideMode
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    Component {
        id: modify_column
        Button {
            id: button_modify
            objectName: "exceptionModifyButton"
            text: qsTr("修正")
            enabled: scheduleExceptionList.enableList && styleData.selected
            onClicked: {
                scheduleExceptionList.modifyClicked()
                scheduleExceptionList.enableList = false
                console.log("button_modify onClicked")
            }
        }
    }
    Component {
        id: delete_column
        Button {
            id: button_delete
            objectName: "exceptionDeleteButton"
            text: qsTr("削除")
            enabled: scheduleExceptionList.enableList && styleData.selected
            onClicked: {
                scheduleExceptionList.deleteClicked()
                console.log("button_delete onClicked")
            }
        }
    }
}
