import QtQuick 2.4
import "../CommonComponent/CustomControls"

// How long the agent keeps the data log, in weeks, and how often it records
// on line and on battery, in seconds.
SectionFrame {
    id: eventLogOption

    section_title: qsTr("データログオプション")

    property ListModel maxRecordTimeModel: ListModel {
        Component.onCompleted: {
            for (var i = 1; i <= 15; ++i)
                append({ "text": String(i) })
        }
    }
    // The intervals offered; each box has its own copy, as a stored value
    // outside the list is added to the box that shows it.
    readonly property var recordIntervals: [5, 10, 20, 30, 40, 50, 60, 120, 180, 240, 300, 360,
        420, 480, 540, 600, 1200, 1800, 2400, 3000, 3600, 4200, 4800, 5400, 6000, 12000, 18000,
        24000, 30000]
    property ListModel recordIntervalModel: ListModel {
        Component.onCompleted: {
            for (var i = 0; i < recordIntervals.length; ++i)
                append({ "text": String(recordIntervals[i]) })
        }
    }
    property ListModel recordIntervalBackupModel: ListModel {
        Component.onCompleted: {
            for (var i = 0; i < recordIntervals.length; ++i)
                append({ "text": String(recordIntervals[i]) })
        }
    }
    property alias comboBoxMaxRecordTime: dropdownComponent1
    property alias comboBoxRecordIntervalCom: dropdownComponent2
    property alias comboBoxRecordIntervalBackup: dropdownComponent3
    property alias buttonOKCancelComponent: buttonOKCancelComponent1

    signal okClicked
    signal cancelClicked

    Column {
        id: column
        anchors.top: eventLogOption.rectangle_title_area.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 10

        DropdownComponent {
            id: dropdownComponent1
            anchors.horizontalCenter: parent.horizontalCenter
            caption: qsTr("最大データログ記録時間")
            // The unit follows the number: "1 week", "2 weeks".
            unit: qsTr("週", "", Number(dropdownComponent1.currentText))
            enabled_children: true
            model: maxRecordTimeModel
        }
        DropdownComponent {
            id: dropdownComponent2
            anchors.horizontalCenter: parent.horizontalCenter
            caption: qsTr("記録間隔(商用運転時)")
            unit: qsTr("秒")
            enabled_children: true
            model: recordIntervalModel
        }
        DropdownComponent {
            id: dropdownComponent3
            anchors.horizontalCenter: parent.horizontalCenter
            caption: qsTr("記録間隔(バックアップ運転時)")
            unit: qsTr("秒")
            enabled_children: true
            model: recordIntervalBackupModel
        }
        ButtonOKCancelComponent {
            id: buttonOKCancelComponent1
            x: 5
            width: 400
            height: 30
            buttonOKEnabled: true
            buttonCancelEnabled: true
            onOkClicked: eventLogOption.okClicked()
            onCancelClicked: eventLogOption.cancelClicked()
        }
    }
}
