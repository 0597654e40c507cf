import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"
import "../CommonComponent/CustomControls/FieldRange.js" as FieldRange

// The warning time before a scheduled shutdown: 0 to 60 seconds in steps of
// 10, then 120 to 600 in steps of 60.
ScheduleSettingsFrom {
    id: root

    readonly property string screenId: "SCREEN_ID_SCHEDULE_SETTING"

    ReadOnly {
        id: read
    }

    // The value before the last change, and whether the change is the
    // agent's value being shown (which is never moved to a step).
    property int previousValue: 0
    property bool loading: false

    function dspInitialize() {
        loading = true
        spinBox.value = ITEM_SCHEDULE_SETTING_GET_SHUTWARN
        loading = false
        previousValue = spinBox.value
    }

    // A typed number the field cannot take is refused, never stored changed.
    GeneralPurposeDialog {
        id: rangeDialog
        objectName: "rangeDialog"
    }

    okCancelButton.onOkClicked: {
        var refused = FieldRange.firstOutOfRange(root)
        if (refused) {
            rangeDialog.dialogText = refused.rangeText()
            rangeDialog.open()
            return
        }
        dataUpdate.updateData("ITEM_SCHEDULE_SETTING_SET_SHUTWARN", spinBox.value)
        qmlTranse.sendEvent("ACT_SCHEDULE_SETTING_APPLY", screenId, "")
        dspInitialize()
    }

    okCancelButton.onCancelClicked: {
        qmlTranse.sendEvent("ACT_SCHEDULE_SETTING_CANCEL", screenId, "")
        dspInitialize()
    }

    defaultButton.onClicked: {
        qmlTranse.sendEvent("ACT_SCHEDULE_SETTING_DSP", screenId, "1")
        dspInitialize()
    }

    // Only an up-click from the top of the first band jumps to 120; stored
    // and typed values stay as they are.
    spinBox.onValueChanged: {
        var value = spinBox.value
        if (!loading && previousValue === 60 && value === 70)
            value = 120
        spinBox.stepSize = value <= 60 ? 10 : 60
        previousValue = value
        if (value !== spinBox.value)
            spinBox.value = value
    }

    Component.onCompleted: {
        dspInitialize()
        read.readOnlyCheck(readOnlyList)
    }
}
