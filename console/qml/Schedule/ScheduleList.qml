import QtQuick 2.4
import QtQuick.Controls 1.4
import "../CommonComponent/CustomControls"
import "../CommonComponent/CustomControls/FieldRange.js" as FieldRange

// The schedule list page: registers, modifies and deletes schedules. The
// check action asks about an overlap through showConfirm() and reports an
// applied schedule through showConfirmOk().
ScheduleListForm {
    id: root
    objectName: "OBJECT_NAME_SCHDULE_LIST"

    readonly property string screenId: "SCREEN_ID_SCHEDULE_REGISTER"
    readonly property int scheduleLimit: 50
    property alias limitDialog: dialog

    ReadOnly {
        id: read
    }

    GeneralPurposeDialog {
        id: dialog
    }

    // A one-time schedule whose time has passed would be stored without a
    // word; the administrator confirms it first.
    GeneralPurposeDialog {
        id: neverRunsDialog
        objectName: "neverRunsDialog"
        isCancel: true
        onAccepted: check()
    }

    function send(action, data) {
        return qmlTranse.sendEvent(action, screenId, data)
    }

    function showConfirm() {
        warningPopupDialog.open()
    }

    function showConfirmOk() {
        scheduleTableView.selection.clear()
        scheduleTableView.selection.select(0)
        scheduleTableView.currentRow = 0
        scheduleTableView.positionViewAtRow(0, ListView.Beginning)
    }

    function registerNew() {
        if (scheduleDataModel.size() >= scheduleLimit) {
            dialog.dialogText = qsTr("スケジュールが50件登録されています。これ以上登録できません。")
            dialog.open()
            return
        }
        state = "NotEdit"
        modifyId = 0
        send("ACT_SCHEDULE_REGISTER_NEW", "")
        scheduleEdit.dspInitializeNew()
        calendar.visible = false
        scheduleTableView.selection.clear()
    }

    function weekdayMask() {
        var ticked = [monChecked, tueChecked, wedChecked, thuChecked, friChecked, satChecked,
                      sunChecked]
        var mask = 0
        for (var i = 0, weight = 1; i < ticked.length; ++i, weight *= 2) {
            if (ticked[i])
                mask += weight
        }
        return mask
    }

    function repetition() {
        if (everyMonthChecked)
            return 3
        if (everyWeekChecked)
            return 2
        if (everyDayChecked)
            return 1
        return 0
    }

    // An operation the combo box does not know (a stored code other than 0
    // and 1) keeps its code instead of turning into a UPS stop.
    function operateItem() {
        if (scheduleEdit.operateComboBox.currentIndex < 0)
            return ITEM_SCHEDULE_REGISTER_OPERATE_ITEM
        return scheduleEdit.operateComboBox.currentIndex
    }

    // Why the agent would refuse the entry, or "" when it would not: a
    // weekly schedule needs a day of the week.
    function refusalReason(repeat) {
        if (repeat === 2 && weekdayMask() === 0)
            return qsTr("毎週が選択されていますが、曜日が1つも選択されていません。") + "\n"
                    + qsTr("曜日を1つ以上選択してください。")
        return ""
    }

    // Why the entry can never run, or "" when it can.
    function neverRunsReason(repeat) {
        if (repeat === 0) {
            var stop = new Date(stopScheduleEditYear.value, stopScheduleEditMonth.value - 1,
                                stopScheduleEditDay.value, stopScheduleEditHour.value,
                                stopScheduleEditMinute.value)
            if (stop.getTime() <= Date.now())
                return qsTr("1回のみのスケジュールの日時が過ぎています。")
        }
        return ""
    }

    function check() {
        if (send("ACT_SCHEDULE_REGISTER_CHECK", "")) {
            state = ""
            scheduleDataModel.updateData()
        }
    }

    function submit() {
        // A typed number a field cannot take is refused, never sent changed.
        var refused = FieldRange.firstOutOfRange(root)
        if (refused) {
            dialog.dialogText = refused.rangeText()
            dialog.open()
            return
        }
        var operate = operateItem()
        var repeat = repetition()
        var startup = operate === 0 && enableScheduleOperationChecked
        var entry = [
            ["ITEM_SCHEDULE_REGISTER_SET_NUMBER", modifyId],
            ["ITEM_SCHEDULE_REGISTER_SET_OPERATE_ITEM", operate],
            ["ITEM_SCHEDULE_REGISTER_SET_REPETITION_SETTING", repeat],
            ["ITEM_SCHEDULE_REGISTER_SET_REPETITION_DAY", weekdayMask()],
            ["ITEM_SCHEDULE_REGISTER_SET_EXCEPTION_SETTING", scheduleExceptionDataModel.outputStringData()],
            ["ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_YEAR", stopScheduleEditYear.value],
            ["ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_MONTH", repeat === 3 ? 1 : stopScheduleEditMonth.value],
            ["ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_DAY", stopScheduleEditDay.value],
            ["ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_HOUR", stopScheduleEditHour.value],
            ["ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_MINUTE", stopScheduleEditMinute.value],
            ["ITEM_SCHEDULE_REGISTER_SET_ENABLE_SCHEDULE_OPERATION", startup ? 1 : 0],
            ["ITEM_SCHEDULE_REGISTER_SET_STARTUP_MINUTE",
             startup ? startupScheduleEditHour.value * 60 + startupScheduleEditMinute.value : 0]
        ]
        for (var i = 0; i < entry.length; ++i)
            dataUpdate.updateData(entry[i][0], entry[i][1])
        var refusal = refusalReason(repeat)
        if (refusal !== "") {
            dialog.dialogText = refusal
            dialog.open()
            return
        }
        var reason = neverRunsReason(repeat)
        if (reason !== "") {
            neverRunsDialog.dialogText = reason + "\n" + qsTr("このスケジュールは実行されません。登録しますか？")
            neverRunsDialog.open()
            return
        }
        check()
    }

    newButton.onClicked: registerNew()

    scheduleListTable.onModifyClicked: {
        modifyId = selectId
        send("ACT_SCHEDULE_REGISTER_MODIFY", modifyId)
        state = "NotEdit"
        scheduleEdit.dspInitializeModify()
        calendar.visible = false
    }

    scheduleListTable.onDeleteClicked: {
        send("ACT_SCHEDULE_REGISTER_DELETE", selectId)
        state = ""
        scheduleDataModel.updateData()
        scheduleTableView.selection.clear()
    }

    buttonOkCancel.onOkClicked: submit()

    buttonOkCancel.onCancelClicked: {
        send("ACT_SCHEDULE_REGISTER_CANCEL", "")
        state = ""
    }

    // Only an applied schedule closes the editor; a failed apply keeps the
    // entry for another try.
    warningPopupDialog.onAccepted: {
        if (!send("ACT_SCHEDULE_REGISTER_APPLY", ""))
            return
        state = ""
        scheduleDataModel.updateData()
        showConfirmOk()
    }

    Component.onCompleted: {
        scheduleDataModel.updateData()
        read.readOnlyCheck(readOnlyList)
    }
}
