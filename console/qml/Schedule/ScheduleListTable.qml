import QtQuick 2.4
import QtQuick.Layouts 1.2
import QtQuick.Controls 1.4
import "../CommonComponent/CustomControls"

// The registered schedules, highest id first, with Modify and Delete in the
// selected row.
Item {
    id: scheduleList

    property bool enableList: true
    property int currentRow: scheduleTableView.currentRow
    property alias scheduleTableView: scheduleTableView
    property int columnWidth: 130
    property int columnWidthForModifyString: 60
    property int columnWidthForDeleteString: 60

    signal modifyClicked(int selectId)
    signal deleteClicked(int selectId)

    function record(row) {
        return row >= 0 && scheduleDataModel.rowCount() > row ? scheduleDataModel.get(row) : null
    }

    function stopDateText(row, value) {
        var entry = record(row)
        if (!entry)
            return ""
        switch (entry.repeat) {
        case 0:
            return value
        case 2:
            return convert.scheduleListDayofWeekString(entry.repeatDay)
        case 3:
            return entry.stopDayEveryMonth
        default:
            return ""
        }
    }

    function startupText(row, value) {
        var entry = record(row)
        if (!entry || entry.startupEnabled !== 1)
            return ""
        return qsTr("+") + value
    }

    ExtensionTableView {
        id: scheduleTableView
        anchors.fill: parent
        model: scheduleDataModel
        enabled: scheduleList.enableList
        highlightOnFocus: true
        rowDelegate: compRow

        TableViewColumn {
            id: running
            title: qsTr("運転")
            role: "operate"
            width: scheduleList.columnWidth
            delegate: textCell
        }
        TableViewColumn {
            id: scheduleItem
            title: qsTr("繰返設定")
            role: "repeat"
            width: scheduleList.columnWidth - 20
            delegate: textCell
        }
        TableViewColumn {
            id: stopDate
            title: qsTr("停止日/実施日")
            role: "stopDay"
            width: scheduleList.columnWidth + 10
            delegate: textCell
        }
        TableViewColumn {
            id: stopTime
            title: qsTr("停止時刻/実施時刻")
            role: "stopTime"
            width: scheduleList.columnWidth + 10
            delegate: textCell
        }
        TableViewColumn {
            id: startTime
            title: qsTr("起動")
            role: "startupTime"
            // Narrower, so that the Modify and Delete titles fit beside it.
            width: scheduleList.columnWidth - 60
            delegate: textCell
        }
        TableViewColumn {
            id: modify
            title: qsTr("修正")
            role: "modify"
            width: scheduleList.columnWidthForModifyString
            resizable: false
            delegate: Button {
                objectName: "scheduleModifyButton"
                text: qsTr("修正")
                enabled: scheduleList.enableList && styleData.selected
                onClicked: scheduleList.modifyClicked(scheduleDataModel.get(styleData.row).id)
            }
        }
        TableViewColumn {
            id: delete_list
            title: qsTr("削除")
            role: "deleteList"
            width: scheduleList.columnWidthForDeleteString
            resizable: false
            delegate: Button {
                objectName: "scheduleDeleteButton"
                text: qsTr("削除")
                enabled: scheduleList.enableList && styleData.selected
                         && !(typeof ITEM_USER_ACCESS_AUTH !== "undefined" && ITEM_USER_ACCESS_AUTH === 1)
                onClicked: scheduleList.deleteClicked(scheduleDataModel.get(styleData.row).id)
            }
        }
    }

    Component {
        id: compRow
        Rectangle {
            height: 20
            color: styleData.selected ? "#448" : (styleData.alternate ? "#eee" : "#fff")
        }
    }

    // One text cell; the column's role picks the text.
    Component {
        id: textCell
        Label {
            readonly property string role: styleData.column >= 0
                                           ? scheduleTableView.getColumn(styleData.column).role : ""
            text: {
                switch (role) {
                case "operate":
                    return convert.schduleOperateDataToString(styleData.value)
                case "repeat":
                    return convert.schduleRepeatDataToString(styleData.value)
                case "stopDay":
                    return scheduleList.stopDateText(styleData.row, styleData.value)
                case "startupTime":
                    return scheduleList.startupText(styleData.row, styleData.value)
                default:
                    return styleData.value !== undefined ? styleData.value : ""
                }
            }
            color: styleData.selected ? "#fff" : "#000"
            width: styleData.column >= 0 ? scheduleTableView.getColumn(styleData.column).width : 0
            maximumLineCount: 1
            wrapMode: Text.WordWrap
            elide: styleData.elideMode
            verticalAlignment: Text.AlignVCenter
        }
    }

    ConvertSendDataDspString {
        id: convert
    }
}
