import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"
import "../CommonComponent/UpsSelectComp"

Item {
    id: dataLogForm
    width: 780
    height: 640

    property string select_id: ""
    property string select_port: ""
    property string select_ups: ""
    property int select_row: 0
    property int maxRecordTime: 0
    property int intervalCommercialOperation: 0
    property int intervalBackupOperation: 0
    property var readOnlyList: [pdfButton, defaultButton, deleteButton, saveButton,
        comboBoxMaxRecordTime, comboBoxRecordIntervalBackup, comboBoxRecordIntervalCom,
        buttonOKCancelComponent.buttonOk]

    property alias dataLogButtonGroup: rectangle_buttons
    property alias logOption: dataLogOption
    property alias logOptionVisible: dataLogOption.visible
    property alias defaultButton: defaultButton
    property alias defaultButtonVisible: defaultButton.visible
    property alias sectionUpsSelectVisible: sectionUpsSelect.visible
    property alias logPeriodDateTimeVisible: logPeriodDateTime.visible
    property alias dataLogListTableVisible: dataLogListTable.visible
    property alias buttonsVisible: rectangle_buttons.visible
    property alias optionButton: rectangle_buttons.optionButton
    property alias pdfButton: rectangle_buttons.pdfButton
    property alias deleteButton: rectangle_buttons.deleteButton
    property alias saveButton: rectangle_buttons.saveButton
    property alias firstPageButton: rectangle_buttons.firstPageButton
    property alias previosPageButton: rectangle_buttons.previosPageButton
    property alias nextPageButton: rectangle_buttons.nextPageButton
    property alias lastPageButton: rectangle_buttons.lastPageButton
    property alias grah1Button: rectangle_buttons.graphButton
    property alias textFieldFrom: logPeriodDateTime.textFealdFrom
    property alias textFieldTo: logPeriodDateTime.textFealdTo
    property alias comboBoxWeek: logPeriodDateTime.comboBoxWeek
    property alias periodDateApplyButton: logPeriodDateTime.periodDateApplyButton
    property alias radioButtonWeek: logPeriodDateTime.radioButtonWeek
    property alias radioButtonDate: logPeriodDateTime.radioButtonDate
    property alias buttonOKCancelComponent: dataLogOption.buttonOKCancelComponent
    property alias comboBoxMaxRecordTime: dataLogOption.comboBoxMaxRecordTime
    property alias comboBoxRecordIntervalCom: dataLogOption.comboBoxRecordIntervalCom
    property alias comboBoxRecordIntervalBackup: dataLogOption.comboBoxRecordIntervalBackup
    property alias tableViewStatistics: dataLogListTable.tableViewStatistics
    property alias tableViewData: dataLogListTable.tableViewData
    property alias upsSelect: upsSelectComp

    TitleFrame {
        id: rectangle_title_frame
        label_menu_title: qsTr("データログ")
        anchors.fill: parent

        SectionFrame {
            id: sectionUpsSelect
            section_title: qsTr("UPS選択")
            anchors.top: rectangle_title_frame.top

            UpsSelectComp {
                id: upsSelectComp
                model: topPageInfoUpsListModel
                anchors.top: sectionUpsSelect.rectangle_title_area.bottom
                height: childrenRect.height
            }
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

        DataLogOptionSection {
            id: dataLogOption
            visible: false
            anchors.top: defaultButton.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 5
        }

        LogPeriodDateTimeComponent {
            id: logPeriodDateTime
            z: 1
            anchors.top: sectionUpsSelect.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 5
        }

        DataLogListTable {
            id: dataLogListTable
            enableList: true
            anchors.top: logPeriodDateTime.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 5
            anchors.bottomMargin: rectangle_buttons.height + 5
        }

        DataLogButton {
            id: rectangle_buttons
            anchors.top: dataLogListTable.bottom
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
