import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"
import "../CommonComponent/CustomControls/FieldRange.js" as FieldRange

// The shutdown parameter page. The easy menu's page is this one under its
// own screen id, so that every redisplay stays on the page that asked.
ShutdownParamForm {
    id: root
    objectName: "OBJECT_NAME_SHUTDOWN_PARAM"

    property string screenId: "SCREEN_ID_SHUTDOWN_PARAMETER_SETTING"
    readonly property int requestLimit: 1800

    property int init_master_wait: ITEM_SHUTDOWN_PARAM_WAIT_TIME
    property int init_master_delay: ITEM_SHUTDOWN_PARAM_START_DELAY_TIME
    property int init_master_execCmd: ITEM_SHUTDOWN_PARAM_EXCOMMAND_EXEC_TIME
    property int init_master_osShutdown: ITEM_SHUTDOWN_PARAM_NECESSART_TIME
    property int init_other_deviceA: ITEM_SHUTDOWN_PARAM_OUTPUT_A
    property int init_other_deviceB: ITEM_SHUTDOWN_PARAM_OUTPUT_B
    property int init_other_deviceC: ITEM_SHUTDOWN_PARAM_OUTPUT_C
    property int init_max_backup: ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME

    shutdownScriptList.screenID: screenId

    ReadOnly {
        id: read
    }

    GeneralPurposeDialog {
        id: maxBuckupDialog
        dialogText: qsTr("最大バックアップ時間が不足しています。")
    }

    // A typed number a field cannot take is refused, never stored changed.
    GeneralPurposeDialog {
        id: rangeDialog
        objectName: "rangeDialog"
    }

    ConvertSendDataDspString {
        id: convert
    }

    function send(action, data) {
        return qmlTranse.sendEvent(action, screenId, data)
    }

    function reflectParameter() {
        console.debug(ITEM_SHUTDOWN_PARAM_WAIT_TIME)
        console.debug(ITEM_SHUTDOWN_PARAM_START_DELAY_TIME)
        console.debug(ITEM_SHUTDOWN_PARAM_EXCOMMAND_EXEC_TIME)
        console.debug(ITEM_SHUTDOWN_PARAM_NECESSART_TIME)
        console.debug(ITEM_SHUTDOWN_PARAM_OUTPUT_A)
        console.debug(ITEM_SHUTDOWN_PARAM_OUTPUT_B)
        console.debug(ITEM_SHUTDOWN_PARAM_OUTPUT_C)
        console.debug(ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME)
        init_master_wait = ITEM_SHUTDOWN_PARAM_WAIT_TIME
        init_master_delay = ITEM_SHUTDOWN_PARAM_START_DELAY_TIME
        init_master_execCmd = ITEM_SHUTDOWN_PARAM_EXCOMMAND_EXEC_TIME
        init_master_osShutdown = ITEM_SHUTDOWN_PARAM_NECESSART_TIME
        init_other_deviceA = ITEM_SHUTDOWN_PARAM_OUTPUT_A
        init_other_deviceB = ITEM_SHUTDOWN_PARAM_OUTPUT_B
        init_other_deviceC = ITEM_SHUTDOWN_PARAM_OUTPUT_C
        init_max_backup = ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME

        master_wait = init_master_wait
        master_delay = init_master_delay
        master_execCmd = init_master_execCmd
        master_osShutdown = init_master_osShutdown
        other_deviceA = init_other_deviceA
        other_deviceB = init_other_deviceB
        other_deviceC = init_other_deviceC
        other_deviceA_req = Math.min(init_other_deviceA, requestLimit)
        other_deviceB_req = Math.min(init_other_deviceB, requestLimit)
        other_deviceC_req = Math.min(init_other_deviceC, requestLimit)
        max_backup = ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME_GRAY != 0 ? init_max_backup : 0

        shutdownParamSettings.initComboBoxIndex()
        checkParameter()
        shutdownParamDisplay.timelineRefresh()
    }

    // Keeps the outlets' stop times consistent with this computer's own
    // sequence: outlet A, which has no control, never stops before this
    // computer has shut down, nor before outlet B or C.
    function checkParameter() {
        var D = master_delay
        var E = master_execCmd
        var T = D + E + master_osShutdown
        var L = D + E + requestLimit
        var A = other_deviceA_req
        var B = other_deviceB_req
        var C = other_deviceC_req
        console.debug("checkParameter_start A[" + other_deviceA + "]B[" + other_deviceB + "]C[" + other_deviceC + "]")

        function within(time) {
            if (time < T)
                return T
            return time - (D + E) >= requestLimit ? L : time
        }
        if (masterB) {
            B = within(B)
            A = Math.max(A, B)
        }
        if (masterC) {
            C = within(C)
            A = Math.max(A, C)
        }
        A = within(A)
        B = Math.min(B, A)
        C = Math.min(C, A)

        other_deviceA = A
        other_deviceB = B
        other_deviceC = C
        console.debug("checkParameter_end   A[" + A + "]B[" + B + "]C[" + C + "]")
        shutdownParamSettings.checkParameterSet()
        shutdownParamDeviceSettings.checkParameterSet()
    }

    // The longest run on battery (wait plus outlet A) must fit the maximum
    // backup time; 0 means no limit.
    function maxBackupSuffices() {
        var limit = parseInt(max_backup)
        return limit === 0 || parseInt(master_wait) + parseInt(other_deviceA) <= limit * 60
    }

    function submit() {
        console.debug("buttonOKCancelComponent OK clicked")
        var refused = FieldRange.firstOutOfRange(root)
        if (refused) {
            rangeDialog.dialogText = refused.rangeText()
            rangeDialog.open()
            return false
        }
        if (!maxBackupSuffices()) {
            maxBuckupDialog.open()
            console.debug("error max_backup")
            return false
        }
        dataUpdate.updateData("ITEM_SHUTDOWN_PARAM_SET_UPS_OUTPUT_SELECT", shutdownParamSettings.selectedOutlet())
        dataUpdate.updateData("ITEM_SHUTDOWN_PARAM_SET_WAIT_TIME", parseInt(master_wait))
        dataUpdate.updateData("ITEM_SHUTDOWN_PARAM_SET_START_DELAY_TIME", parseInt(master_delay))
        dataUpdate.updateData("ITEM_SHUTDOWN_PARAM_SET_EXCOMMAND_EXEC_TIME", parseInt(master_execCmd))
        dataUpdate.updateData("ITEM_SHUTDOWN_PARAM_SET_NECESSART_TIME", parseInt(master_osShutdown))
        dataUpdate.updateData("ITEM_SHUTDOWN_PARAM_SET_UPS_AUTO_STOP", convert.shutdownParamStringToData(upsAutoStop.currentText))
        dataUpdate.updateData("ITEM_SHUTDOWN_PARAM_SET_OUTPUT_A", parseInt(other_deviceA))
        dataUpdate.updateData("ITEM_SHUTDOWN_PARAM_SET_OUTPUT_B", parseInt(other_deviceB))
        dataUpdate.updateData("ITEM_SHUTDOWN_PARAM_SET_OUTPUT_C", parseInt(other_deviceC))
        dataUpdate.updateData("ITEM_SHUTDOWN_PARAM_SET_MAX_BACKUP_TIME", parseInt(max_backup))
        dataUpdate.updateData("ITEM_SHUTDOWN_PARAM_SET_UPS_ID", "dummy")
        send("ACT_SHUTDOWN_PARAMETER_SETTING_APPLY", " ")
        return true
    }

    function loadDefaults(set) {
        send("ACT_SHUTDOWN_PARAMETER_SETTING_DSP", set)
        reflectParameter()
    }

    function upsUpdate() {
        send("ACT_SHUTDOWN_PARAMETER_SETTING_DSP", "")
        shutdownParamSettings.initOutletSelectModel()
    }

    Connections {
        target: buttonDefaultStandard
        function onClicked() { loadDefaults("1") }
    }
    Connections {
        target: buttonDefaultLong
        function onClicked() { loadDefaults("2") }
    }
    Connections {
        target: buttonDefaultShort
        function onClicked() { loadDefaults("3") }
    }
    Connections {
        target: shutdownParamSettings
        function onTimelineRefresh() {
            console.debug("shutdownParam timelineRefresh")
            checkParameter()
            shutdownParamDisplay.timelineRefresh()
        }
        function onShowDetailScriptList() {
            console.debug("shutdownParam showDetailScriptList")
            shutdownParamScriptInfoModel.updateData()
            shutdownScriptList.show()
        }
    }
    Connections {
        target: shutdownParamDeviceSettings
        function onTimelineRefresh() {
            console.debug("shutdownParamDeviceSettings timelineRefresh")
            checkParameter()
            shutdownParamDisplay.timelineRefresh()
        }
    }
    Connections {
        target: buttonOKCancel
        function onOkClicked() { submit() }
        function onCancelClicked() {
            console.debug("buttonOKCancelComponent Cancel clicked")
            send("ACT_SHUTDOWN_PARAMETER_SETTING_CANCEL", "")
        }
    }

    Component.onCompleted: {
        read.readOnlyCheck(readOnlyList)
        shutdownParamSettings.initOutletSelectModel()
    }
}
