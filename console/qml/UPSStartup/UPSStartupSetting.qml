import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"
import "../CommonComponent/CustomControls/FieldRange.js" as FieldRange

UPSStartupSettingForm {
    id: upsStartupSetting

    property string select_id: ""

    GeneralPurposeDialog {
        id: rangeDialog
        objectName: "rangeDialog"
    }
    // While the controls are filled from the agent's values, the start delay
    // is shown as the UPS holds it; the minute rule is for the user's steps.
    property bool filling: false
    // Outlets whose delay the user chose since the last filling; the others
    // send back what the UPS holds.
    property var delayChosen: ({})

    readonly property string screenId: "SCREEN_ID_UPS_STARTUP_SETTING"

    function send(action) {
        return qmlTranse.sendEvent(action, screenId, select_id)
    }

    function componentEnabled(isEnabled) {
        title_frame.enabled = isEnabled
        upsReboot.enabled = isEnabled
        upsOutretTime.enabled = isEnabled
        upsColdStart.enabled = isEnabled
        oKCancelButton.enabled = isEnabled
    }

    function upsUpdate() {
        var row = topPageInfoUpsListModel.getSelectRow()
        if (row === -1) {
            componentEnabled(false)
            return
        }
        componentEnabled(true)
        read.readOnlyCheck(readOnlyList)
        select_id = topPageInfoUpsListModel.get(row).id
        send("ACT_UPS_STARTUP_SETTING_UPS_SELECT")
        init()
    }

    function fillDelays(model, seconds) {
        model.clear()
        var list = seconds || []
        for (var i = 0; i < list.length; ++i)
            model.append({ text: String(list[i]) })
    }

    function offers(seconds, current) {
        var list = seconds || []
        for (var i = 0; i < list.length; ++i) {
            if (Number(list[i]) === Number(current))
                return i
        }
        return -1
    }

    function selectDelay(selector, seconds, current) {
        // Not offered: show none; the submit sends the UPS's value back.
        selector.currentIndex = offers(seconds, current)
    }

    // The delay to send for an outlet: the entry the user chose or the one
    // that shows the UPS's value; otherwise what the UPS holds, never a
    // number made up from an empty or unrelated choice.
    function chosenDelay(outlet, selector, seconds, current) {
        var chosen = parseInt(selector.currentText, 10)
        var known = delayChosen[outlet] === true || offers(seconds, current) >= 0
        return !known || selector.currentIndex < 0 || isNaN(chosen) ? Number(current) : chosen
    }

    function restoreMissingDelays() {
        selectDelay(spinboxOutretATime, ITEM_UPS_STARTUP_SETTING_OUTPUT_A_SEC, ITEM_UPS_STARTUP_SETTING_OUTPUT_A_GET)
        selectDelay(spinboxOutretBTime, ITEM_UPS_STARTUP_SETTING_OUTPUT_B_SEC, ITEM_UPS_STARTUP_SETTING_OUTPUT_B_GET)
        selectDelay(spinboxOutretCTime, ITEM_UPS_STARTUP_SETTING_OUTPUT_C_SEC, ITEM_UPS_STARTUP_SETTING_OUTPUT_C_GET)
    }

    function init() {
        filling = true
        delayChosen = ({})
        dropdownComponentUpsReboot.currentIndex = ITEM_UPS_STARTUP_SETTING_REBOOT_GET
        dropdownComponentOutretCommand.currentIndex = ITEM_UPS_STARTUP_SETTING_SEND_COMMAND_GET
        dropdownComponentColdStart.currentIndex = ITEM_UPS_STARTUP_COLDSTART_GET
        spinboxBootDelayTime.value = ITEM_UPS_STARTUP_SETTING_DELAY_TIME_GET
        spinboxBootBattery.value = ITEM_UPS_STARTUP_SETTING_BATTERY_CAPACITY_GET
        fillDelays(delayA, ITEM_UPS_STARTUP_SETTING_OUTPUT_A_SEC)
        fillDelays(delayB, ITEM_UPS_STARTUP_SETTING_OUTPUT_B_SEC)
        fillDelays(delayC, ITEM_UPS_STARTUP_SETTING_OUTPUT_C_SEC)
        restoreMissingDelays()
        filling = false
    }

    ReadOnly {
        id: read
    }

    Connections {
        target: spinboxOutretATime.comboBox
        function onActivated(index) { delayChosen["A"] = true }
    }
    Connections {
        target: spinboxOutretBTime.comboBox
        function onActivated(index) { delayChosen["B"] = true }
    }
    Connections {
        target: spinboxOutretCTime.comboBox
        function onActivated(index) { delayChosen["C"] = true }
    }

    // One second a step up to a minute, then whole minutes from two minutes.
    Connections {
        target: spinboxBootDelayTime
        function onValueChanged() {
            var spin = spinboxBootDelayTime
            if (spin.value <= 60)
                spin.stepSize = 1
            else if (spin.value < spin.maximumValue)
                spin.stepSize = 60
            if (!filling && spin.value > 60 && spin.value < 120)
                spin.value = 120
        }
    }

    Connections {
        target: buttonOk
        function onClicked() {
            if (select_id === "")
                return
            // A typed number a field cannot take is refused, never sent changed.
            var refused = FieldRange.firstOutOfRange(upsStartupSetting)
            if (refused) {
                rangeDialog.dialogText = refused.rangeText()
                rangeDialog.open()
                return
            }
            dataUpdate.updateData("ITEM_UPS_STARTUP_SETTING_REBOOT_SET", dropdownComponentUpsReboot.comboBox.currentIndex)
            dataUpdate.updateData("ITEM_UPS_STARTUP_SETTING_DELAY_TIME_SET", spinboxBootDelayTime.value)
            dataUpdate.updateData("ITEM_UPS_STARTUP_SETTING_BATTERY_CAPACITY_SET", spinboxBootBattery.value)
            dataUpdate.updateData("ITEM_UPS_STARTUP_SETTING_SEND_COMMAND_SET", dropdownComponentOutretCommand.comboBox.currentIndex)
            dataUpdate.updateData("ITEM_UPS_STARTUP_SETTING_OUTPUT_A_SET",
                                  chosenDelay("A", spinboxOutretATime, ITEM_UPS_STARTUP_SETTING_OUTPUT_A_SEC,
                                              ITEM_UPS_STARTUP_SETTING_OUTPUT_A_GET))
            dataUpdate.updateData("ITEM_UPS_STARTUP_SETTING_OUTPUT_B_SET",
                                  chosenDelay("B", spinboxOutretBTime, ITEM_UPS_STARTUP_SETTING_OUTPUT_B_SEC,
                                              ITEM_UPS_STARTUP_SETTING_OUTPUT_B_GET))
            dataUpdate.updateData("ITEM_UPS_STARTUP_SETTING_OUTPUT_C_SET",
                                  chosenDelay("C", spinboxOutretCTime, ITEM_UPS_STARTUP_SETTING_OUTPUT_C_SEC,
                                              ITEM_UPS_STARTUP_SETTING_OUTPUT_C_GET))
            dataUpdate.updateData("ITEM_UPS_STARTUP_COLDSTART_SET", dropdownComponentColdStart.comboBox.currentIndex)
            send("ACT_UPS_STARTUP_SETTING_APPLY")
            send("ACT_UPS_STARTUP_SETTING_UPS_SELECT")
            init()
        }
    }

    Connections {
        target: buttonCancel
        function onClicked() {
            if (select_id === "")
                return
            send("ACT_UPS_STARTUP_SETTING_CANCEL")
            init()
        }
    }

    Connections {
        target: defaultButton
        function onClicked() {
            if (select_id === "")
                return
            send("ACT_UPS_STARTUP_SETTING_DEFAULT")
            init()
        }
    }

    Component.onCompleted: {
        var row = topPageInfoUpsListModel.getSelectRow()
        if (row === -1) {
            componentEnabled(false)
        } else {
            select_id = topPageInfoUpsListModel.get(row).id
            send("ACT_UPS_STARTUP_SETTING_UPS_SELECT")
        }
        init()
        upsUpdate()
        read.readOnlyCheck(readOnlyList)
        // A combo box picks its first entry when it completes, after this
        // handler; show "none" again for a delay the UPS list lacks.
        Qt.callLater(restoreMissingDelays)
    }
}
