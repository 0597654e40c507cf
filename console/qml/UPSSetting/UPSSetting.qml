import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

UPSSettingForm {
    id: upsSetting
    objectName: "OBJECT_NAME_UPS_SETTING"

    property string select_id: ""
    property int selectUpsStatus: 0
    property bool isGraySens: false
    property bool isCheck: false

    readonly property string screenId: "SCREEN_ID_UPS_SETTING"

    function send(action) {
        return qmlTranse.sendEvent(action, screenId, select_id)
    }

    function readOnly() {
        return ITEM_USER_ACCESS_AUTH === 1
    }

    function componentEnabled(isEnabled) {
        secBatteryAutoTest = readOnly() ? false : isEnabled
        secSensitivity = readOnly() ? false : isEnabled
        secBatteryChangeDate = readOnly() ? false : isEnabled
        buttonBatteryChangeDate = readOnly() ? false : isEnabled
    }

    function updateUpsList() {
        upsSelect.execDisp()
        isGraySens = isCheck
        isCheck = false
    }

    function checkSensData() {
        isCheck = true
        isGraySens = true
    }

    function hideCalendars() {
        calendarChangeBattery.visible = false
        calendarNextChangeBattery.visible = false
        calendarUseUpsDate.visible = false
    }

    function upsUpdate() {
        var row = upsSettingUpsListModel.getSelectRow()
        updateUpsList()
        if (row === -1) {
            componentEnabled(false)
            hideCalendars()
        } else {
            componentEnabled(true)
        }
        makeSensitivityList()
    }

    function makeSensitivityList() {
        voltageListModel.clear()
        sensitivityListModel.clear()
        voltage.enabled = false
        sensitivity.enabled = false
        if (isGraySens)
            return
        for (var i = 0; i < upsSettingVoltageDataModel.rowCount(); ++i) {
            voltageListModel.append({ text: String(upsSettingVoltageDataModel.get(i).voltage) })
            voltage.enabled = true
        }
        for (var j = 0; j < upsSettingSensitivityDataModel.rowCount(); ++j) {
            sensitivityListModel.append({ text: convert.sensitivityDataToString(upsSettingSensitivityDataModel.get(j).sensitivity) })
            sensitivity.enabled = true
        }
    }

    function indexOfText(model, text) {
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i).text === text)
                return i
        }
        return -1
    }

    function refreshBatteryAutoTest() {
        batteryAutoTest.currentIndex = ITEM_UPS_SETTING_AUTO_BATTERY_TEST
    }

    function refreshSensitivity() {
        voltage.currentIndex = indexOfText(voltageListModel, String(ITEM_UPS_SETTING_SELECTED_VOLTAGE))
        sensitivity.currentIndex = indexOfText(sensitivityListModel,
                                               convert.sensitivityDataToString(ITEM_UPS_SETTING_SELECTED_SENSITIVITY))
    }

    // What Submit sends for each box: the user's choice, else the value the
    // UPS reports now; 0 when there is neither.
    function knownNumber(value) {
        var number = Number(value)
        return isNaN(number) || number <= 0 ? 0 : number
    }
    function voltageToSend() {
        if (voltage.currentIndex >= 0 && voltage.currentText !== "")
            return knownNumber(voltage.currentText)
        return knownNumber(typeof ITEM_UPS_SETTING_SELECTED_VOLTAGE === "undefined"
                           ? 0 : ITEM_UPS_SETTING_SELECTED_VOLTAGE)
    }
    function sensitivityToSend() {
        var code = sensitivity.currentIndex >= 0
                ? knownNumber(convert.sensitivityStringToData(sensitivity.currentText)) : 0
        if (code > 0)
            return code
        return knownNumber(typeof ITEM_UPS_SETTING_SELECTED_SENSITIVITY === "undefined"
                           ? 0 : ITEM_UPS_SETTING_SELECTED_SENSITIVITY)
    }

    function refreshDate() {
        if (upsSettingUpsListModel.getSelectRow() === -1) {
            componentEnabled(false)
            labelbatteryexChange.text = ""
            textFieldChangeBattery.text = ""
            textFieldNextChangeBattery.text = ""
            textFieldUseUpsDate.text = ""
            return
        }
        textFieldUseUpsDate.text = ITEM_UPS_SETTING_USE_START_DATE
        textFieldChangeBattery.text = ITEM_UPS_SETTING_BATTERY_REPLACEMENT_DATE
        textFieldNextChangeBattery.text = ITEM_UPS_SETTING_BATTERY_REPLACEMENT_NEXT_DATE
        labelbatteryexChange.text = Qt.binding(function () {
            return ITEM_UPS_SETTING_BATTERY_REPLACEMENT_LAST_DATE
        })
    }

    function toggleCalendar(shown, others) {
        for (var i = 0; i < others.length; ++i)
            others[i].visible = false
        shown.visible = !shown.visible
    }

    // The sections need a UPS; voltage and sensitivity also one that offers
    // them and is not running on mains.
    rectangleOutputVoltage.enabled: !isGraySens && selectUpsStatus !== 0
    rectangleInputSensitivity.enabled: !isGraySens && selectUpsStatus !== 0
    buttonSensitivityApply.enabled: voltageToSend() > 0 && sensitivityToSend() > 0

    ConvertSendDataDspString {
        id: convert
    }

    ReadOnly {
        id: read
    }

    Connections {
        target: upsSelect
        function onSelectUPSClicked(clicked_id, clicked_port, clicked_usp_name, clicked_row) {
            console.debug("upsSelect selectUPSClicked")
            if (select_id === clicked_id)
                return
            select_id = clicked_id
            select_port = clicked_port
            select_ups = clicked_usp_name
            send("ACT_UPS_SETTING_UPS_SELECT")
            upsSettingVoltageDataModel.inputStringData(ITEM_UPS_SETTING_VOLTAGE_LIST)
            upsSettingSensitivityDataModel.inputStringData(ITEM_UPS_SETTING_SENSITIVITY_LIST)
            refreshBatteryAutoTest()
            makeSensitivityList()
            refreshSensitivity()
            refreshDate()
        }
        function onSelectUPSNone() {
            select_id = ""
            select_port = ""
            select_ups = ""
        }
        function onSelectUPSStates(upsStatus) {
            console.debug("selectUPSStates " + upsStatus)
            selectUpsStatus = upsStatus
        }
    }

    Connections {
        target: toolButtonUseUpsDate
        function onClicked() {
            if (select_id === "")
                return
            console.debug("toolButtonUseUpsDate clicked")
            toggleCalendar(calendarUseUpsDate, [calendarChangeBattery, calendarNextChangeBattery])
        }
    }
    Connections {
        target: toolButtonChangeBattery
        function onClicked() {
            if (select_id === "")
                return
            console.debug("toolButtonChangeBattery clicked")
            toggleCalendar(calendarChangeBattery, [calendarUseUpsDate, calendarNextChangeBattery])
        }
    }
    Connections {
        target: toolButtonNextChangeBattery
        function onClicked() {
            if (select_id === "")
                return
            console.debug("toolButtonNextChangeBattery clicked")
            toggleCalendar(calendarNextChangeBattery, [calendarUseUpsDate, calendarChangeBattery])
        }
    }
    Connections {
        target: calendarUseUpsDate
        function onSelect() {
            if (select_id === "")
                return
            console.debug("calendarUseUpsDate clicked")
            textFieldUseUpsDate.text = calendarUseUpsDate.text
        }
    }
    Connections {
        target: calendarChangeBattery
        function onSelect() {
            if (select_id === "")
                return
            console.debug("calendarChangeBattery clicked")
            textFieldChangeBattery.text = calendarChangeBattery.text
        }
    }
    Connections {
        target: calendarNextChangeBattery
        function onSelect() {
            if (select_id === "")
                return
            console.debug("calendarNextChangeBattery clicked")
            textFieldNextChangeBattery.text = calendarNextChangeBattery.text
        }
    }

    // After each submit the section shows what the UPS now holds, also when
    // it refused the new value.
    Connections {
        target: buttonBatteryAutoTestApply
        function onClicked() {
            if (select_id === "")
                return
            console.debug("buttonBatteryAutoTestApply clicked")
            dataUpdate.updateData("ITEM_UPS_SETTING_SET_AUTO_BATTERY_TEST", batteryAutoTest.currentIndex)
            send("ACT_UPS_SETTING_BATTERY_TEST_APPLY")
            refreshBatteryAutoTest()
        }
    }
    Connections {
        target: buttonBatteryAutoTestCancel
        function onClicked() {
            if (select_id === "")
                return
            console.debug("buttonBatteryAutoTestCancel clicked")
            send("ACT_UPS_SETTING_BATTERY_TEST_CANCEL")
            refreshBatteryAutoTest()
        }
    }
    Connections {
        target: buttonSensitivityApply
        function onClicked() {
            if (select_id === "")
                return
            console.debug("buttonSensitivityApply clicked")
            var volts = voltageToSend()
            var code = sensitivityToSend()
            // Never an unset 0: it would reach the UPS as a setting.
            if (volts <= 0 || code <= 0)
                return
            dataUpdate.updateData("ITEM_UPS_SETTING_SET_SELECTED_VOLTAGE", volts)
            dataUpdate.updateData("ITEM_UPS_SETTING_SET_SELECTED_SENSITIVITY", code)
            send("ACT_UPS_SETTING_SENSITIVITY_APPLY")
            refreshSensitivity()
        }
    }
    Connections {
        target: buttonSensitivityCancel
        function onClicked() {
            if (select_id === "")
                return
            console.debug("buttonSensitivityCancel clicked")
            send("ACT_UPS_SETTING_SENSITIVITY_CANCEL")
            refreshSensitivity()
        }
    }
    Connections {
        target: buttonBatteryChangeDateOk
        function onClicked() {
            if (select_id === "")
                return
            console.debug("buttonBatteryChangeDateOk clicked")
            dataUpdate.updateData("ITEM_UPS_SETTING_LOCALDATA_USE_START_DATE", textFieldUseUpsDate.text)
            dataUpdate.updateData("ITEM_UPS_SETTING_LOCALDATA_BATTERY_REPLACEMENT_DATE", textFieldChangeBattery.text)
            dataUpdate.updateData("ITEM_UPS_SETTING_LOCALDATA_BATTERY_REPLACEMENT_NEXT_DATE", textFieldNextChangeBattery.text)
            send("ACT_UPS_SETTING_BATTERY_CHANGE_DATE_APPLY")
            refreshDate()
        }
    }
    Connections {
        target: buttonBatteryChangeDateCancel
        function onClicked() {
            if (select_id === "")
                return
            console.debug("buttonBatteryChangeDateCancel clicked")
            send("ACT_UPS_SETTING_BATTERY_CHANGE_DATE_CANCEL")
            refreshDate()
        }
    }

    Component.onCompleted: {
        refreshBatteryAutoTest()
        makeSensitivityList()
        refreshSensitivity()
        refreshDate()
        read.readOnlyCheck(readOnlyList)
        select_id = ""
        if (upsSettingUpsListModel.getSelectRow() === -1) {
            componentEnabled(false)
            labelbatteryexChange.text = ""
            textFieldChangeBattery.text = ""
            textFieldNextChangeBattery.text = ""
            textFieldUseUpsDate.text = ""
            upsUpdate()
            read.readOnlyCheck(readOnlyList)
        }
    }
}
