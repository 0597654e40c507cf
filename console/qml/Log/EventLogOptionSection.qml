import QtQuick 2.4
import "../CommonComponent/CustomControls"

// How long the agent keeps the event log, in weeks.
SectionFrame {
    id: eventLogOption

    section_title: qsTr("イベントログオプション")

    property ListModel recordTimeListModel: ListModel {
        Component.onCompleted: {
            for (var i = 1; i <= 15; ++i)
                append({ "text": String(i) })
        }
    }
    property alias comboBoxRecordTime: dropdownComponent2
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
            id: dropdownComponent2
            anchors.horizontalCenter: parent.horizontalCenter
            caption: qsTr("最大イベントログ記録時間")
            // The unit follows the number: "1 week", "2 weeks".
            unit: qsTr("週", "", Number(dropdownComponent2.currentText))
            enabled_children: true
            model: recordTimeListModel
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
