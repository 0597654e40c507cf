import QtQuick 2.4
import QtQuick.Controls 1.4
import "../CommonComponent/CustomControls"

// The data log's two tables: the maximum, minimum and average of each
// measurement over the period searched, and the records of the page shown.
Item {
    id: eventEventLogListTable

    height: 306

    property bool enableList: true
    property alias tableViewStatistics: tableView1
    property alias tableViewData: tableView2

    Component {
        id: headerCell
        Rectangle {
            height: 36
            clip: true
            color: "#fefefe"
            border.width: 1
            border.color: "#efefef"
            // Two-line titles in narrow columns: shrink the font rather than
            // break a word or lose the second line.
            Text {
                x: 4
                y: 2
                width: parent.width - 8
                height: parent.height - 4
                text: styleData.value
                textFormat: Text.AutoText
                wrapMode: Text.WordWrap
                fontSizeMode: Text.Fit
                minimumPointSize: 6
            }
        }
    }

    Component {
        id: dataNameColumn
        Row {
            Label {
                width: tableView1.getColumn(styleData.column).width
                anchors.verticalCenter: parent.verticalCenter
                text: styleData.row === 0 ? qsTr("最大値") : styleData.row === 1 ? qsTr("最小値") : styleData.row === 2 ? qsTr("平均値") : ""
                maximumLineCount: 1
                wrapMode: Text.WordWrap
                elide: styleData.elideMode
                color: tableView1.focus && styleData.selected ? "#fff" : "#000"
            }
        }
    }

    Component {
        id: whiteColumn
        Row {
            Label {
                width: tableView1.getColumn(styleData.column).width
                anchors.verticalCenter: parent.verticalCenter
                text: styleData.value === undefined ? "" : styleData.value
                maximumLineCount: 1
                wrapMode: Text.WordWrap
                elide: styleData.elideMode
                color: tableView1.focus && styleData.selected ? "#fff" : "#000"
            }
        }
    }

    Component {
        id: whiteColumn2
        Row {
            Label {
                width: tableView2.getColumn(styleData.column).width
                anchors.verticalCenter: parent.verticalCenter
                text: styleData.value === undefined ? "" : styleData.value
                maximumLineCount: 1
                wrapMode: Text.WordWrap
                elide: styleData.elideMode
                color: tableView2.focus && styleData.selected ? "#fff" : "#000"
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#ffffff"

        Column {
            anchors.fill: parent
            spacing: 5

            ExtensionTableView {
                id: tableView1
                height: 100
                anchors.left: parent.left
                anchors.leftMargin: 0
                anchors.right: parent.right
                model: dataLogStatisticsModel
                enabled: enableList
                property int columnwidth3: 120
                property int columnwidth4: 65
                sortIndicatorVisible: true
                sortIndicatorColumn: 1
                sortIndicatorOrder: 3
                highlightOnFocus: true
                currentRow: 9

                headerDelegate: headerCell
                rowDelegate: Rectangle {
                    height: 16
                    color: tableView1.focus && styleData.selected ? "#448" : (styleData.alternate ? "#eee" : "#fff")
                }

                TableViewColumn {
                    id: item
                    title: qsTr("項目")
                    width: tableView1.columnwidth3 + 40
                    resizable: false
                    delegate: dataNameColumn
                }
                TableViewColumn {
                    id: inputVoltage
                    title: qsTr("入力<br>電圧(V)")
                    role: "dataLogInputVoltage"
                    width: tableView1.columnwidth4 - 10
                    resizable: false
                    delegate: whiteColumn
                }
                TableViewColumn {
                    id: outputVoltage
                    title: qsTr("出力<br>電圧(V)")
                    role: "dataLogOutputVoltage"
                    width: tableView1.columnwidth4 - 10
                    resizable: false
                    delegate: whiteColumn
                }
                TableViewColumn {
                    id: inputFrequency
                    title: qsTr("入力<br>周波数(Hz)")
                    role: "dataLogInputFreq"
                    width: tableView1.columnwidth4
                    resizable: false
                    delegate: whiteColumn
                }
                TableViewColumn {
                    id: outputFrequency
                    title: qsTr("出力<br>周波数(Hz)")
                    role: "dataLogOutputFreq"
                    width: tableView1.columnwidth4
                    resizable: false
                    delegate: whiteColumn
                }
                TableViewColumn {
                    id: loadcapacity
                    title: qsTr("負荷<br>容量(%)")
                    role: "dataLogLoadCapacity"
                    width: tableView1.columnwidth4 + 10
                    resizable: false
                    delegate: whiteColumn
                }
                TableViewColumn {
                    id: internalTemp
                    title: qsTr("内部<br>温度(℃)")
                    role: "dataLogInternaltemp"
                    width: tableView1.columnwidth4
                    resizable: false
                    delegate: whiteColumn
                }
                TableViewColumn {
                    id: backupTime
                    title: qsTr("バックアップ<br>時間(Min)")
                    role: "dataLogBackupTime"
                    width: tableView1.columnwidth4 + 20
                    resizable: false
                    delegate: whiteColumn
                }
                TableViewColumn {
                    id: batteryVoltage
                    title: qsTr("バッテリ<br>電圧(V)")
                    role: "dataLogBatteryVoltage"
                    width: tableView1.columnwidth4 + 5
                    resizable: false
                    delegate: whiteColumn
                }
                TableViewColumn {
                    id: batteryCapacity
                    title: qsTr("バッテリ<br>容量(%)")
                    role: "dataLogBatteryCapacity"
                    width: tableView1.columnwidth4 + 10
                    resizable: false
                    delegate: whiteColumn
                }
            }

            ExtensionTableView {
                id: tableView2
                height: 206
                anchors.left: parent.left
                anchors.leftMargin: 0
                anchors.right: parent.right
                model: dataLogModel
                enabled: enableList
                property int columnwidth2: 120
                property int columnwidth1: 65
                upperSideNum: 2
                sortIndicatorVisible: true
                sortIndicatorColumn: 1
                sortIndicatorOrder: 3
                highlightOnFocus: true
                currentRow: 9

                headerDelegate: headerCell
                rowDelegate: Rectangle {
                    height: 16
                    color: tableView2.focus && styleData.selected ? "#448" : (styleData.alternate ? "#eee" : "#fff")
                }

                TableViewColumn {
                    id: item1
                    title: qsTr("日時")
                    role: "dataLogDate"
                    // A full time stamp with room before the next column;
                    // the item column above keeps the same width.
                    width: tableView2.columnwidth2 + 40
                    resizable: false
                    delegate: whiteColumn2
                }
                TableViewColumn {
                    id: inputVoltage1
                    title: qsTr("入力<br>電圧(V)")
                    role: "dataLogInputVoltage"
                    width: tableView2.columnwidth1 - 10
                    resizable: false
                    delegate: whiteColumn2
                }
                TableViewColumn {
                    id: outputVoltage1
                    title: qsTr("出力<br>電圧(V)")
                    role: "dataLogOutputVoltage"
                    width: tableView2.columnwidth1 - 10
                    resizable: false
                    delegate: whiteColumn2
                }
                TableViewColumn {
                    id: inputFrequency1
                    title: qsTr("入力<br>周波数(Hz)")
                    role: "dataLogInputFreq"
                    width: tableView2.columnwidth1
                    resizable: false
                    delegate: whiteColumn2
                }
                TableViewColumn {
                    id: outputFrequency1
                    title: qsTr("出力<br>周波数(Hz)")
                    role: "dataLogOutputFreq"
                    width: tableView2.columnwidth1
                    resizable: false
                    delegate: whiteColumn2
                }
                TableViewColumn {
                    id: loadcapacity1
                    title: qsTr("負荷<br>容量(%)")
                    role: "dataLogLoadCapacity"
                    width: tableView2.columnwidth1 + 10
                    resizable: false
                    delegate: whiteColumn2
                }
                TableViewColumn {
                    id: internalTemp1
                    title: qsTr("内部<br>温度(℃)")
                    role: "dataLogInternaltemp"
                    width: tableView2.columnwidth1
                    resizable: false
                    delegate: whiteColumn2
                }
                TableViewColumn {
                    id: backupTime1
                    title: qsTr("バックアップ<br>時間(Min)")
                    role: "dataLogBackupTime"
                    width: tableView2.columnwidth1 + 20
                    resizable: false
                    delegate: whiteColumn2
                }
                TableViewColumn {
                    id: batteryVoltage1
                    title: qsTr("バッテリ<br>電圧(V)")
                    role: "dataLogBatteryVoltage"
                    width: tableView2.columnwidth1 + 5
                    resizable: false
                    delegate: whiteColumn2
                }
                TableViewColumn {
                    id: batteryCapacity1
                    title: qsTr("バッテリ<br>容量(%)")
                    role: "dataLogBatteryCapacity"
                    width: tableView2.columnwidth1 + 10
                    resizable: false
                    delegate: whiteColumn2
                }
            }
        }
    }
}
