import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

// The warning time before a scheduled shutdown: 0 to 60 seconds in steps of
// 10, then 120 to 600 in steps of 60.
ScheduleSettingsFrom {
    id: root

    readonly property string screenId: "SCREEN_ID_SCHEDULE_SETTING"

    ReadOnly {
        id: read
    }

    function dspInitialize() {
        spinBox.value = ITEM_SCHEDULE_SETTING_GET_SHUTWARN
    }

    okCancelButton.onOkClicked: {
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

    spinBox.onValueChanged: {
        var value = spinBox.value
        if (value <= 60)
            spinBox.stepSize = 10
        else if (value < spinBox.maximumValue)
            spinBox.stepSize = 60
        if (value > 60 && value < 120)
            spinBox.value = 120
    }

    Component.onCompleted: {
        dspInitialize()
        read.readOnlyCheck(readOnlyList)
    }
}
