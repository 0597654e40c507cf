import QtQuick 2.4
import QtQuick.Controls 1.4
import "../CommonComponent/CustomControls"

Item {
    id: root

    property alias scheduleListTable: scheduleListTableComponent
    property alias scheduleEdit: scheduleEditComponent
    property alias newButton: schedule.sectionFrameNewButton
    property alias buttonOkCancel: buttonOkCancelComponent
    property alias warningPopupDialog: popupDialog
    property int modifyId: 0
    property alias operateCurrentText: scheduleEditComponent.operateCurrentText
    property alias onceChecked: scheduleEditComponent.onceChecked
    property alias everyDayChecked: scheduleEditComponent.everyDayChecked
    property alias everyWeekChecked: scheduleEditComponent.everyWeekChecked
    property alias everyMonthChecked: scheduleEditComponent.everyMonthChecked
    property alias monChecked: scheduleEditComponent.monChecked
    property alias tueChecked: scheduleEditComponent.tueChecked
    property alias wedChecked: scheduleEditComponent.wedChecked
    property alias thuChecked: scheduleEditComponent.thuChecked
    property alias friChecked: scheduleEditComponent.friChecked
    property alias satChecked: scheduleEditComponent.satChecked
    property alias sunChecked: scheduleEditComponent.sunChecked
    property alias stopScheduleEditYear: scheduleEditComponent.stopScheduleEditYear
    property alias stopScheduleEditMonth: scheduleEditComponent.stopScheduleEditMonth
    property alias stopScheduleEditDay: scheduleEditComponent.stopScheduleEditDay
    property alias stopScheduleEditHour: scheduleEditComponent.stopScheduleEditHour
    property alias stopScheduleEditMinute: scheduleEditComponent.stopScheduleEditMinute
    property alias startupScheduleEditHour: scheduleEditComponent.startupScheduleEditHour
    property alias startupScheduleEditMinute: scheduleEditComponent.startupScheduleEditMinute
    property alias enableScheduleOperationChecked: scheduleEditComponent.enableScheduleOperationChecked
    property alias calendar: scheduleEditComponent.calendar
    property alias convert: convertSendDataDspString
    property alias scheduleTableView: scheduleListTableComponent.scheduleTableView
    property variant readOnlyList: [schedule.sectionFrameNewButton,
        scheduleEditComponent.rectangle_scheduleRunningItem, scheduleEditComponent.scheduleDateEdit,
        buttonOkCancelComponent.buttonOk]

    TitleFrame {
        id: title
        label_menu_title: qsTr("スケジュール登録")
        height: childrenRect.height - label_menu_height

        SectionFrame {
            id: schedule
            section_title: qsTr("登録済みスケジュール")
            anchors.top: parent.top
            sectionFrameNewButton.visible: true

            ScheduleListTable {
                id: scheduleListTableComponent
                height: 116
                anchors.top: schedule.rectangle_title_area.bottom
                anchors.left: parent.left
                anchors.right: parent.right
            }
        }

        SectionFrame {
            id: scheduleSetting
            section_title: qsTr("スケジュール登録")
            anchors.top: schedule.bottom
            anchors.topMargin: visible ? rectangle_title_area.height + 10 : 0
            visible: false
            // The exception date's pop-up calendar and its Close button reach
            // below the editor: while it shows, the editor lies above Submit
            // and Cancel.
            z: scheduleEditComponent.calendar.visible ? 1 : 0

            ScheduleEdit {
                id: scheduleEditComponent
                anchors.top: scheduleSetting.rectangle_title_area.bottom
                anchors.left: parent.left
                anchors.right: parent.right
            }
        }

        ButtonOKCancelComponent {
            id: buttonOkCancelComponent
            anchors.top: scheduleSetting.bottom
            anchors.topMargin: 5
            anchors.right: parent.right
            anchors.rightMargin: 5
            height: 30
            visible: false
        }
    }

    GeneralPurposeDialog {
        id: popupDialog
        title: "VYX"
        dialogText: qsTr("他のスケジュールと重複しています。登録しますか？")
        isCancel: true
    }

    ConvertSendDataDspString {
        id: convertSendDataDspString
    }

    states: [
        State {
            name: "NotEdit"
            PropertyChanges {
                target: scheduleSetting
                visible: true
            }
            PropertyChanges {
                target: buttonOkCancelComponent
                visible: true
            }
            PropertyChanges {
                target: schedule
                enabled: false
            }
        }
    ]
}
