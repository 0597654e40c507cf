import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

Item {
    id: eventLogForm
    width: 780
    height: 640

    property int term: 0
    property var readOnlyList: [pdfButton, defaultButton, deleteButton, saveButton,
        eventLogOption.comboBoxRecordTime, buttonOKCancelComponent.buttonOk]

    property alias eventLogButtonGroup: rectangle_buttons
    property alias defaultButtonVisible: defaultButton.visible
    property alias defaultButton: defaultButton
    property alias logOptionVisible: eventLogOption.visible
    property alias logOption: eventLogOption
    property alias logPeriodDateTimeVisible: logPeriodDateTime.visible
    property alias eventLogListTableVisible: eventLogListTable.visible
    property alias buttonsVisible: rectangle_buttons.visible
    property alias optionButton: rectangle_buttons.optionButton
    property alias pdfButton: rectangle_buttons.pdfButton
    property alias deleteButton: rectangle_buttons.deleteButton
    property alias saveButton: rectangle_buttons.saveButton
    property alias firstPageButton: rectangle_buttons.firstPageButton
    property alias previosPageButton: rectangle_buttons.previosPageButton
    property alias nextPageButton: rectangle_buttons.nextPageButton
    property alias lastPageButton: rectangle_buttons.lastPageButton
    property alias textFieldFrom: logPeriodDateTime.textFealdFrom
    property alias textFieldTo: logPeriodDateTime.textFealdTo
    property alias comboBoxWeek: logPeriodDateTime.comboBoxWeek
    property alias periodDateApplyButton: logPeriodDateTime.periodDateApplyButton
    property alias radioButtonWeek: logPeriodDateTime.radioButtonWeek
    property alias radioButtonDate: logPeriodDateTime.radioButtonDate
    property alias tableViewEventLog: eventLogListTable.tableViewEventLog
    property alias buttonOKCancelComponent: eventLogOption.buttonOKCancelComponent

    TitleFrame {
        id: rectangle_title_frame
        label_menu_title: qsTr("イベントログ")
        anchors.fill: parent

        LogPeriodDateTimeComponent {
            id: logPeriodDateTime
            z: 1
            anchors.top: parent.top
            anchors.topMargin: rectangle_title_frame.label_menu_height + 5
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 5
        }

        Button {
            id: defaultButton
            text: qsTr("初期値")
            visible: false
            anchors.top: parent.top
            anchors.topMargin: rectangle_title_frame.label_menu_height + 5
            anchors.right: parent.right
            anchors.rightMargin: 5
        }

        EventLogOptionSection {
            id: eventLogOption
            visible: false
            anchors.top: defaultButton.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 5
        }

        EventLogListTable {
            id: eventLogListTable
            enableList: true
            anchors.top: logPeriodDateTime.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 5
            anchors.bottomMargin: rectangle_buttons.height + 5
        }

        EventLogButton {
            id: rectangle_buttons
            anchors.top: eventLogListTable.bottom
            anchors.topMargin: 2
        }
    }

    states: [
        State {
            name: "init"
            PropertyChanges { target: rectangle_buttons.firstPageButton; enabled: false }
            PropertyChanges { target: rectangle_buttons.previosPageButton; enabled: false }
            PropertyChanges { target: rectangle_buttons.nextPageButton; enabled: false }
            PropertyChanges { target: rectangle_buttons.lastPageButton; enabled: false }
        },
        State {
            name: "logShowOnly"
            extend: "init"
        },
        State {
            name: "logShow"
            PropertyChanges { target: rectangle_buttons.firstPageButton; enabled: false }
            PropertyChanges { target: rectangle_buttons.previosPageButton; enabled: false }
            PropertyChanges { target: rectangle_buttons.nextPageButton; enabled: true }
            PropertyChanges { target: rectangle_buttons.lastPageButton; enabled: true }
        },
        State {
            name: "logShowMiddle"
            PropertyChanges { target: rectangle_buttons.firstPageButton; enabled: true }
            PropertyChanges { target: rectangle_buttons.previosPageButton; enabled: true }
            PropertyChanges { target: rectangle_buttons.nextPageButton; enabled: true }
            PropertyChanges { target: rectangle_buttons.lastPageButton; enabled: true }
        },
        State {
            name: "logShowLast"
            PropertyChanges { target: rectangle_buttons.firstPageButton; enabled: true }
            PropertyChanges { target: rectangle_buttons.previosPageButton; enabled: true }
            PropertyChanges { target: rectangle_buttons.nextPageButton; enabled: false }
            PropertyChanges { target: rectangle_buttons.lastPageButton; enabled: false }
        }
    ]
}
