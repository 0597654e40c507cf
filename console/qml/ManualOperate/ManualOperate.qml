import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

ManualOperateForm {
    id: manualOperate
    objectName: "OBJECT_NAME_MANUAL_OPETATE"
    width: 750

    property int selectUpsStatus: 0

    readonly property string screenId: "SCREEN_ID_MANUAL_OPERATE"

    function send(action) {
        return qmlTranse.sendEvent(action, screenId, select_id)
    }

    // Called by the view after each refresh.
    function updateUpsList() {
        upsSelect.execDisp()
    }

    // Called by the view when the agent's number of UPSes changed.
    function upsUpdate() {
        var row = topPageInfoUpsListModel.getSelectRow()
        upsSelect.execDisp()
        componentEnabled(row !== -1)
    }

    function componentEnabled(isEnabled) {
        var readOnly = typeof ITEM_USER_ACCESS_AUTH !== "undefined" && ITEM_USER_ACCESS_AUTH === 1
        sectionUpsBuzzer.enabled = readOnly ? false : isEnabled
        sectionSelfTest.enabled = readOnly ? false : isEnabled
        sectionOutretB.enabled = readOnly ? false : isEnabled
        sectionOutretC.enabled = readOnly ? false : isEnabled
    }

    // The buzzer codes this UPS offers, in ascending order.
    function buzzerCodes() {
        var offered = String(typeof ITEM_BUZZER_ONOFF === "undefined" ? "" : ITEM_BUZZER_ONOFF)
        var codes = []
        for (var code = 0; code <= 2; ++code) {
            if (offered.indexOf(String(code)) >= 0)
                codes.push(String(code))
        }
        return codes
    }

    function refreshBuzzerParam() {
        var texts = [buzzerState0, buzzerState1, buzzerState2]
        var codes = buzzerCodes()
        buzzerState.clear()
        for (var i = 0; i < codes.length; ++i)
            buzzerState.append({ text: texts[Number(codes[i])] })
        var current = typeof ITEM_GET_BUZZER_ONOFF === "undefined" ? "" : String(ITEM_GET_BUZZER_ONOFF)
        buzzerSettingDropdown.currentIndex = codes.indexOf(current)
    }

    function getBuzzerParam(index) {
        return Number(buzzerCodes()[index])
    }

    // The result of the last self test, as the agent reports it.
    function selfTestText(started, result, date) {
        if (started !== 0)
            return qsTr("失敗")
        switch (result) {
        case 0:
            return qsTr("成功") + " (" + date + ")"
        case 1:
            return qsTr("テスト中")
        case 2:
            return qsTr("テスト結果異常(\"バッテリ劣化\")") + " " + date
        case 3:
            return qsTr("テスト結果異常(\"ハードウェア異常\")") + " " + date
        }
        return ""
    }

    // The outcome of this very request: the action answers true only when
    // the UPS carried the order out.
    function outletOrder(action, resultItem, field, successText) {
        var carriedOut = send(action)
        console.debug(action + " = " + resultItem())
        field.text = carriedOut && resultItem() === 0 ? successText : qsTr("失敗")
    }

    textFieldSelfTestResult.text: selfTestText(
        typeof ITEM_MANUAL_OPERATE_SELF_TEST === "undefined" ? 0 : ITEM_MANUAL_OPERATE_SELF_TEST,
        typeof ITEM_MANUAL_OPERATE_RESULT_SELF_TEST === "undefined" ? 99 : ITEM_MANUAL_OPERATE_RESULT_SELF_TEST,
        typeof ITEM_MANUAL_OPERATE_RESULT_SELF_TEST_DATE === "undefined" ? "" : ITEM_MANUAL_OPERATE_RESULT_SELF_TEST_DATE)

    // The buttons follow the outlet state the agent reports: start while it
    // is stopped, stop while it runs, neither when it is unknown.
    buttonOutretBStart.enabled: typeof ITEM_OUTPUT_B_STATE !== "undefined" && ITEM_OUTPUT_B_STATE === 0
    buttonOutretBStop.enabled: typeof ITEM_OUTPUT_B_STATE !== "undefined" && ITEM_OUTPUT_B_STATE === 1
    buttonOutretCStart.enabled: typeof ITEM_OUTPUT_C_STATE !== "undefined" && ITEM_OUTPUT_C_STATE === 0
    buttonOutretCStop.enabled: typeof ITEM_OUTPUT_C_STATE !== "undefined" && ITEM_OUTPUT_C_STATE === 1
    buttonSelfTest.enabled: selectUpsStatus === 0

    ListModel {
        id: buzzerState
    }

    ReadOnly {
        id: read
    }

    GeneralPurposeDialog {
        id: dialog
    }

    ManualShutDownDialog {
        id: manualShutdownDialog
        visible: false
    }

    Connections {
        target: upsSelect
        function onSelectUPSClicked(clicked_id, clicked_port, clicked_usp_name, clicked_row) {
            select_id = clicked_id
            select_row = clicked_row
            dataUpdate.updateData("ITEM_MANUAL_OPERATE_UPS_SELECT_LOCALDATA", select_id)
            send("ACT_MANUAL_OPERATE_UPS_SELECT")
            refreshBuzzerParam()
        }
        function onSelectUPSNone() {
            select_id = ""
            dataUpdate.updateData("ITEM_MANUAL_OPERATE_UPS_SELECT_LOCALDATA", "")
            refreshBuzzerParam()
        }
        function onSelectUPSStates(upsStatus) {
            console.debug("selectUPSStates " + upsStatus)
            selectUpsStatus = upsStatus
        }
    }

    Connections {
        target: buttonBuzzerTest
        function onClicked() {
            if (select_id === "")
                return
            console.debug("Buzzer Test UPS = " + select_id)
            dataUpdate.updateData("ITEM_EXEC_BUZZER_PORT", select_id)
            send("ACT_MANUAL_OPERATE_BUZZER_TEST")
        }
    }

    Connections {
        target: buzzerSettingDropdown
        function onActivated(index) {
            if (select_id === "")
                return
            console.debug("combobox index = " + index + " upsid = " + select_id)
            dataUpdate.updateData("ITEM_SET_BUZZER_ONOFF", getBuzzerParam(index))
            dataUpdate.updateData("ITEM_SET_BUZZER_ONOFF_PORT", select_id)
            // A refused setting leaves the box on what the UPS still holds.
            if (!send("ACT_MANUAL_OPERATE_SET_BUZZER"))
                refreshBuzzerParam()
        }
    }

    Connections {
        target: button_func_immediate_shutdown
        function onClicked() {
            manualShutdownDialog.show()
        }
    }

    Connections {
        target: manualShutdownDialog.okButton
        function onClicked() {
            // A typed time the box cannot take is refused, never sent changed.
            if (manualShutdownDialog.delayTimeSpinbox.outOfRange) {
                dialog.dialogText = manualShutdownDialog.delayTimeSpinbox.rangeText()
                dialog.open()
                return
            }
            dataUpdate.updateData("ITEM_SHUTDOWN_DELAYTIME_SET", manualShutdownDialog.delayTimeSpinbox.value)
            send("ACT_MANUAL_OPERATE_SHUTDOWN_DELAY")
            manualShutdownDialog.close()
        }
    }

    Connections {
        target: manualShutdownDialog.cancelButton
        function onClicked() {
            if (typeof ITEM_SHUTDOWN_DELAYTIME === "number")
                manualShutdownDialog.delayTimeSpinbox.value = ITEM_SHUTDOWN_DELAYTIME
            manualShutdownDialog.close()
        }
    }

    Connections {
        target: buttonSelfTest
        function onClicked() {
            // The notice only for a test the UPS really started; otherwise
            // the result field already reads "Failure".
            if (send("ACT_MANUAL_OPERATE_EXEC_SELF_TEST") && ITEM_MANUAL_OPERATE_SELF_TEST === 0) {
                dialog.dialogText = qsTr("自己診断テストを開始しました。\n（テスト完了後、自動で結果が表示されます。）")
                dialog.open()
            }
        }
    }

    Connections {
        target: buttonOutretBStart
        function onClicked() {
            outletOrder("ACT_MANUAL_OPERATE_OUTPUT_B_STERT", function () { return ITEM_MANUAL_OPERATE_OUTPUT_B_START },
                        textFieldOutretBLog, qsTr("出力コンセントB(制御あり)の出力を開始しました"))
        }
    }
    Connections {
        target: buttonOutretBStop
        function onClicked() {
            outletOrder("ACT_MANUAL_OPERATE_OUTPUT_B_STOP", function () { return ITEM_MANUAL_OPERATE_OUTPUT_B_STOP },
                        textFieldOutretBLog, qsTr("出力コンセントB(制御あり)の出力を停止しました"))
        }
    }
    Connections {
        target: buttonOutretCStart
        function onClicked() {
            outletOrder("ACT_MANUAL_OPERATE_OUTPUT_C_STERT", function () { return ITEM_MANUAL_OPERATE_OUTPUT_C_START },
                        textFieldOutretCLog, qsTr("出力コンセントC(制御あり)の出力を開始しました"))
        }
    }
    Connections {
        target: buttonOutretCStop
        function onClicked() {
            outletOrder("ACT_MANUAL_OPERATE_OUTPUT_C_STOP", function () { return ITEM_MANUAL_OPERATE_OUTPUT_C_STOP },
                        textFieldOutretCLog, qsTr("出力コンセントC(制御あり)の出力を停止しました"))
        }
    }

    Connections {
        target: importButton
        function onClicked() {
            console.debug("importButton clicked")
            send("ACT_SYSTEM_INFO_IMPORT")
        }
    }
    Connections {
        target: exportButton
        function onClicked() {
            console.debug("exportButton clicked")
            send("ACT_SYSTEM_INFO_EXPORT")
        }
    }

    Component.onCompleted: {
        if (topPageInfoUpsListModel.getSelectRow() === -1)
            componentEnabled(false)
        read.readOnlyCheck(readOnlyList)
        buzzerSettingDropdown.model = buzzerState
        refreshBuzzerParam()
        upsUpdate()
    }
}
