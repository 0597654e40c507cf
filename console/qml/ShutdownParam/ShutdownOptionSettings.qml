import QtQuick 2.4
import "../CommonComponent/CustomControls"

// The shutdown option page: the agent's options in the boxes, sent back on
// Submit.
ShutdownOptionSettingsForm {
    id: root

    readonly property string screenId: "SCREEN_ID_OPTION_SETTING"

    ReadOnly {
        id: read
    }

    function dspInitialize() {
        emergencyShutdownChecked = ITEM_SHUTDOWN_OPTION_EMERGENCY_SHUTDOWN
        cancelShutdownChecked = ITEM_SHUTDOWN_OPTION_CANCEL_SHUTDOWN
        errorShutdownChecked = ITEM_SHUTDOWN_OPTION_COM_ERROR_SHUTDOWN
        hardwareChecked = ITEM_SHUTDOWN_OPTION_HARDWARE_ERROR
        outputVoltageChecked = ITEM_SHUTDOWN_OPTION_OUTPUT_VOLTAGE_ERROR
        dcBusChecked = ITEM_SHUTDOWN_OPTION_DC_BUS_ERROR
        overloadChecked = ITEM_SHUTDOWN_OPTION_OVERLOAD_ERROR
        outputShortChecked = ITEM_SHUTDOWN_OPTION_OUTPUT_SHORT_ERROR
        batteryOverchargeChecked = ITEM_SHUTDOWN_OPTION_BATTERY_OVERCHARGE_ERROR
        batteryInsufficientChecked = ITEM_SHUTDOWN_OPTION_BATTERY_INSUFFICIENT_CHARGE_ERROR
        tempChecked = ITEM_SHUTDOWN_OPTION_TEMP_ERROR
        fanChecked = ITEM_SHUTDOWN_OPTION_FAN_ERROR
        transChecked = ITEM_SHUTDOWN_OPTION_TRANS_ERROR
        batteryDeteriorationChecked = ITEM_SHUTDOWN_OPTION_BATTERY_DETERIORATION
        selfDiagnosisBatteryChecked = ITEM_SHUTDOWN_OPTION_SELF_DIAGNOSIS_BATTERY_ERROR
        selfDiagnosisHardwareChecked = ITEM_SHUTDOWN_OPTION_SELF_DIAGNOSIS_HARDWARE_ERROR
        bypassChecked = ITEM_SHUTDOWN_OPTION_BYPASS
        connectiongCapacityChecked = ITEM_SHUTDOWN_OPTION_CONNECTING_CAPACITY_OVER
    }

    function submit() {
        console.debug("buttonOkCancel OK clicked")
        dataUpdate.updateData("ITEM_SHUTDOWN_OPTION_SET_EMERGENCY_SHUTDOWN", emergencyShutdownChecked)
        dataUpdate.updateData("ITEM_SHUTDOWN_OPTION_SET_CANCEL_SHUTDOWN", cancelShutdownChecked)
        dataUpdate.updateData("ITEM_SHUTDOWN_OPTION_SET_COM_ERROR_SHUTDOWN", errorShutdownChecked)
        dataUpdate.updateData("ITEM_SHUTDOWN_OPTION_SET_HARDWARE_ERROR", hardwareChecked)
        dataUpdate.updateData("ITEM_SHUTDOWN_OPTION_SET_OUTPUT_VOLTAGE_ERROR", outputVoltageChecked)
        dataUpdate.updateData("ITEM_SHUTDOWN_OPTION_SET_DC_BUS_ERROR", dcBusChecked)
        dataUpdate.updateData("ITEM_SHUTDOWN_OPTION_SET_OVERLOAD_ERROR", overloadChecked)
        dataUpdate.updateData("ITEM_SHUTDOWN_OPTION_SET_OUTPUT_SHORT_ERROR", outputShortChecked)
        dataUpdate.updateData("ITEM_SHUTDOWN_OPTION_SET_BATTERY_OVERCHARGE_ERROR", batteryOverchargeChecked)
        dataUpdate.updateData("ITEM_SHUTDOWN_OPTION_SET_BATTERY_INSUFFICIENT_CHARGE_ERROR", batteryInsufficientChecked)
        dataUpdate.updateData("ITEM_SHUTDOWN_OPTION_SET_TEMP_ERROR", tempChecked)
        dataUpdate.updateData("ITEM_SHUTDOWN_OPTION_SET_FAN_ERROR", fanChecked)
        dataUpdate.updateData("ITEM_SHUTDOWN_OPTION_SET_TRANS_ERROR", transChecked)
        dataUpdate.updateData("ITEM_SHUTDOWN_OPTION_SET_BATTERY_DETERIORATION", batteryDeteriorationChecked)
        dataUpdate.updateData("ITEM_SHUTDOWN_OPTION_SET_SELF_DIAGNOSIS_BATTERY_ERROR", selfDiagnosisBatteryChecked)
        dataUpdate.updateData("ITEM_SHUTDOWN_OPTION_SET_SELF_DIAGNOSIS_HARDWARE_ERROR", selfDiagnosisHardwareChecked)
        dataUpdate.updateData("ITEM_SHUTDOWN_OPTION_SET_BYPASS", bypassChecked)
        dataUpdate.updateData("ITEM_SHUTDOWN_OPTION_SET_CONNECTING_CAPACITY_OVER", connectiongCapacityChecked)
        // Accepted or refused, the boxes then show what the agent holds: the
        // action has read the options again.
        qmlTranse.sendEvent("ACT_OPTION_SETTING_APPLY", screenId, "")
        dspInitialize()
    }

    function cancel() {
        console.debug("buttonOkCancel Cancel clicked")
        qmlTranse.sendEvent("ACT_OPTION_SETTING_CANCEL", screenId, "")
        dspInitialize()
    }

    Connections {
        target: buttonOkCancel
        function onOkClicked() { root.submit() }
        function onCancelClicked() { root.cancel() }
    }

    Component.onCompleted: {
        dspInitialize()
        read.readOnlyCheck(readOnlyList)
    }
}
