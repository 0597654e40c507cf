import QtQuick 2.4
import QtQuick.Controls 1.4
import "../CommonComponent/CustomControls"
import "../CommonComponent/CustomControls/FieldRange.js" as FieldRange

// The shutdown script page: the agent's scripts in priority order, moving
// one up or down, adding, modifying, deleting, and testing the one being
// edited. Everything reaches the agent through the script actions; the
// typed credentials go to the console-local items only for the request,
// and a stored script's credentials are never shown (empty fields keep the
// stored ones).
ShutdownScriptSettingsForm {
    id: root
    objectName: "OBJECT_NAME_SCRIPT_SETTING"

    readonly property string screenId: "SCREEN_ID_SCRIPT_SETTING"
    readonly property int scriptLimit: 20

    property int rowNum: 0
    property int selectScriptNo: 0
    property string filePath: ""
    property bool isSimulate: false
    property bool isSimulateResultShow: false
    property bool deleteButtonEnabled: true
    property ListModel scriptListModelTest: ListModel {}

    shutdownScriptSettingsArea.simulating: isSimulate

    ReadOnly {
        id: read
    }

    ConvertSendDataDspString {
        id: convert
    }

    GeneralPurposeDialog {
        id: dialog
    }

    // A script without a name and without a connection type does nothing the
    // agent could run; the administrator confirms it first.
    GeneralPurposeDialog {
        id: neverRunsDialog
        objectName: "neverRunsDialog"
        isCancel: true
        dialogText: qsTr("スクリプト名がなく、コマンド種別が「なし」のため、このスクリプトは実行されません。登録しますか？")
        onAccepted: store()
    }

    GeneralPurposeDialog {
        id: rangeDialog
        objectName: "rangeDialog"
    }

    Component {
        id: modify_component
        Button {
            id: button_modify
            objectName: "button_modify"
            text: qsTr("修正")
            enabled: styleData.selected
            onClicked: root.modify(styleData.row)
        }
    }

    Component {
        id: delete_component
        Button {
            id: button_delete
            objectName: "button_delete"
            text: qsTr("削除")
            enabled: !root.readOnly() && root.deleteButtonEnabled && styleData.selected
            onClicked: root.deleteScript(styleData.row)
        }
    }

    function readOnly() {
        return typeof ITEM_USER_ACCESS_AUTH !== "undefined" && ITEM_USER_ACCESS_AUTH === 1
    }
    function send(action, data) {
        return qmlTranse.sendEvent(action, screenId, data)
    }
    function scripts() {
        return typeof ITEM_SCRIPT_SETTING_INFO_LIST === "undefined" ? [] : ITEM_SCRIPT_SETTING_INFO_LIST
    }
    function rowOf(element, listNo) {
        var record = dataUpdate.getCommandClass(element)
        return {
            "no": dataUpdate.getItem(record, "STRUCT_SCRIPT_NO"),
            "name": dataUpdate.getItem(record, "STRUCT_SCRIPT_NAME"),
            "shutdown": dataUpdate.getItem(record, "STRUCT_SCRIPT_USE"),
            "ipAddress": dataUpdate.getItem(record, "STRUCT_SCRIPT_DEVICE_ID"),
            "command": dataUpdate.getItem(record, "STRUCT_SCRIPT_COMMAND_TYPE"),
            "listNo": String(listNo)
        }
    }
    function initListModel() {
        scriptListModelTest.clear()
        var list = scripts()
        for (var i = 0; i < list.length; ++i)
            scriptListModelTest.append(rowOf(list[i], i + 1))
    }
    function rowOfScript(no) {
        for (var i = 0; i < scriptListModelTest.count; ++i) {
            if (Number(scriptListModelTest.get(i).no) === Number(no))
                return i
        }
        return -1
    }
    function selectRow(row) {
        scriptList.selection.clear()
        if (row < 0 || row >= scriptListModelTest.count)
            return
        scriptList.currentRow = row
        scriptList.selection.select(row)
    }
    function listCheck() {
        var r = scriptList.currentRow
        var n = scriptListModelTest.count
        sectionFrameUpButton.enabled = true
        sectionFrameDownButton.enabled = true
        if (r + 2 > n)
            sectionFrameDownButton.enabled = false
        if (r <= 0)
            sectionFrameUpButton.enabled = false
        if (n <= 1 || scriptList.selection.count === 0) {
            sectionFrameUpButton.enabled = false
            sectionFrameDownButton.enabled = false
        }
    }
    // Moves the selected script by `offset` rows: the agent swaps the two
    // priorities, the list comes back in its order, and the selection follows
    // the script by its number.
    function move(offset) {
        var r = scriptList.currentRow
        var other = r + offset
        if (r < 0 || other < 0 || other >= scriptListModelTest.count)
            return
        var moved = scriptListModelTest.get(r).no
        dataUpdate.updateData("ITEM_REPLACE_SCRIPT_NUMBER_FIRST", parseInt(moved))
        dataUpdate.updateData("ITEM_REPLACE_SCRIPT_NUMBER_SECOND",
                              parseInt(scriptListModelTest.get(other).no))
        send("ACT_SCRIPT_SETTING_REPLACE", "")
        initListModel()
        var at = rowOfScript(moved)
        selectRow(at)
        rowNum = at
        listCheck()
        if (at >= 0)
            scriptList.positionViewAtRow(at, at === 0 ? ListView.Beginning
                                                      : at === scriptListModelTest.count - 1
                                                        ? ListView.End : ListView.Contain)
    }
    function up() {
        move(-1)
    }
    function down() {
        move(1)
    }
    function clearResult() {
        isSimulateResultShow = false
        shutdownScriptSettingsArea.textField_result.text = ""
    }
    function clearCredentials() {
        textField_value_user_id_name.text = ""
        textField_value_adm_id_name.text = ""
        textField_value_user_pass_name.text = ""
        textField_value_adm_pass_name.text = ""
    }
    function newScript() {
        if (scriptListModelTest.count >= scriptLimit) {
            dialog.text = qsTr("スクリプトが20件登録されています。これ以上登録できません。")
            dialog.open()
            return
        }
        textField_value_script_name.text = ""
        selectScriptNo = -1
        send("ACT_SCRIPT_SETTING_NEW", "")
        customSpinBox_command_exec_time.value = 120
        customSpinBox_connect_retry.value = 0
        customSpinBox_connect_timeout.value = 120
        comboBoxCommandType.currentIndex = 0
        comboBoxOSType.currentIndex = 0
        shutdownScriptSettingsArea.selectCharCode("")
        comboBoxShutdownType.currentIndex = 0
        textField_value_ip_name.text = ""
        clearCredentials()
        clearResult()
        scriptFilePathModel.updateData()
        comboBoxScriptFilePath.currentIndex = 0
        scriptList.selection.clear()
        root.state = "AddComponent"
        shutdownScriptSettingsArea.state = shutdownScriptSettingsArea.stateForCommand()
    }
    function modify(row) {
        rowNum = row
        selectScriptNo = parseInt(scriptListModelTest.get(row).no)
        if (!send("ACT_SCRIPT_SETTING_MODIFY", String(selectScriptNo)))
            return
        checkComboBox()
        shutdownScriptSettingsArea.state = shutdownScriptSettingsArea.stateForCommand()
        root.state = "AddComponent"
        scriptFilePathModel.updateData()
        var file = comboBoxScriptFilePath.find(ITEM_SCRIPT_SETTING_SCRIPT_FILE_PATH_GET)
        comboBoxScriptFilePath.currentIndex = file < 0 ? 0 : file
        textField_value_script_name.text = ITEM_SCRIPT_SETTING_SCRIPT_NAME_GET
        customSpinBox_connect_retry.value = ITEM_SCRIPT_SETTING_CONNECT_RETRY_COUNT_GET
        customSpinBox_connect_timeout.value = ITEM_SCRIPT_SETTING_CONNECT_TIMEOUT_GET
        customSpinBox_command_exec_time.value = ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_EXEC_TIME_GET
        textField_value_ip_name.text = ITEM_SCRIPT_SETTING_DEVICE_IP_ADDRESS_GET
        // The agent never sends stored credentials: empty fields keep them.
        clearCredentials()
        clearResult()
    }
    function checkComboBox() {
        var area = shutdownScriptSettingsArea
        comboBoxCommandType.currentIndex = area.rowOfCode(area.protocolListModel,
                                                          ITEM_SCRIPT_SETTING_COMMAND_TYPE_GET)
        comboBoxOSType.currentIndex = area.rowOfCode(area.osListModel,
                                                     ITEM_SCRIPT_SETTING_OS_CLOSE_MODE_GET)
        area.selectCharCode(ITEM_SCRIPT_SETTING_CHAR_CODE_GET)
        comboBoxShutdownType.currentIndex = area.rowOfCode(area.shutDownUseModel,
                                                           ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_USE_GET)
    }
    function codeOf(combo, model) {
        return shutdownScriptSettingsArea.codeOfRow(model, combo.currentIndex)
    }
    function storeCredentials() {
        dataUpdate.updateData("ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_USER_ID", textField_value_user_id_name.text)
        dataUpdate.updateData("ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_USER_PASSWORD", textField_value_user_pass_name.text)
        dataUpdate.updateData("ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_ADM_USER_ID", textField_value_adm_id_name.text)
        dataUpdate.updateData("ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_ADM_USER_PASSWORD", textField_value_adm_pass_name.text)
    }
    function apply() {
        // A typed number a field cannot take is refused, never sent changed.
        var refused = FieldRange.firstOutOfRange(shutdownScriptSettingsArea)
        if (refused) {
            rangeDialog.dialogText = refused.rangeText()
            rangeDialog.open()
            return
        }
        if (textField_value_script_name.text.trim() === ""
                && codeOf(comboBoxCommandType, shutdownScriptSettingsArea.protocolListModel) === 0) {
            neverRunsDialog.open()
            return
        }
        store()
    }
    function store() {
        var area = shutdownScriptSettingsArea
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_SCRIPT_NUMBER_SET", selectScriptNo)
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_SCRIPT_NAME_SET", textField_value_script_name.text)
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_COMMAND_TYPE_SET", codeOf(comboBoxCommandType, area.protocolListModel))
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_DEVICE_IP_ADDRESS_SET", textField_value_ip_name.text)
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_OS_CLOSE_MODE_SET", codeOf(comboBoxOSType, area.osListModel))
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_CHAR_CODE_SET", comboBoxCharCodeType.currentText)
        storeCredentials()
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_CONNECT_RETRY_COUNT_SET", customSpinBox_connect_retry.value)
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_CONNECT_TIMEOUT_SET", customSpinBox_connect_timeout.value)
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_SCRIPT_FILE_PATH_SET",
                              comboBoxScriptFilePath.count === 0 ? filePath : comboBoxScriptFilePath.currentText)
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_EXEC_TIME_SET", customSpinBox_command_exec_time.value)
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_USE_SET", codeOf(comboBoxShutdownType, area.shutDownUseModel))
        // A refused or failed submit keeps the editor and what was typed.
        if (!send("ACT_SCRIPT_SETTING_APPLY", ""))
            return
        clearCredentials()
        var edited = selectScriptNo
        root.state = ""
        initListModel()
        var at = edited < 0 ? scriptListModelTest.count - 1 : rowOfScript(edited)
        rowNum = at
        selectRow(at)
        listCheck()
    }
    function deleteScript(row) {
        rowNum = row
        selectScriptNo = parseInt(scriptListModelTest.get(row).no)
        send("ACT_SCRIPT_SETTING_DELETE", String(selectScriptNo))
        scriptList.selection.clear()
        initListModel()
        listCheck()
    }
    function cancel() {
        send("ACT_SCRIPT_SETTING_CANCEL", "")
        clearCredentials()
        root.state = ""
        if (!readOnly())
            listCheck()
    }
    function simulate() {
        var area = shutdownScriptSettingsArea
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_EXEC_COMMAND_TYPE", codeOf(comboBoxCommandType, area.protocolListModel))
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_EXEC_DEVICE_IP_ADDRESS", textField_value_ip_name.text)
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_EXEC_OS_CLOSE_MODE", codeOf(comboBoxOSType, area.osListModel))
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_EXEC_CHAR_CODE", comboBoxCharCodeType.currentText)
        storeCredentials()
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_EXEC_CONNECT_RETRY_COUNT", customSpinBox_connect_retry.value)
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_EXEC_CONNECT_TIMEOUT", customSpinBox_connect_timeout.value)
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_EXEC_SCRIPT_FILE_PATH", comboBoxScriptFilePath.currentText)
        dataUpdate.updateData("ITEM_SCRIPT_SETTING_EXEC_TIME", customSpinBox_command_exec_time.value)
        isSimulateResultShow = true
        if (send("ACT_SCRIPT_SETTING_TEST", "")) {
            area.textField_result.text = simulationResultText("", true)
            isSimulate = true
        } else {
            // The agent's reason, such as "Busy Error".
            area.textField_result.text = typeof ITEM_SCRIPT_SETTING_EXEC_SCRIPT_SIMURATION_RSLT === "undefined"
                    ? "" : String(ITEM_SCRIPT_SETTING_EXEC_SCRIPT_SIMURATION_RSLT)
        }
    }
    // The Test's result: "Testing..." while it runs, and once it has ended
    // "success" or the agent's error under it, one line for each line of
    // the error (the agent ends each of its parts with CR LF).
    function simulationResultText(result, running) {
        var shown = "Testing..."
        if (running)
            return shown
        var lines = String(result).split(/\r\n|\r|\n/)
        for (var i = 0; i < lines.length; ++i) {
            if (lines[i].trim() !== "")
                shown += "\n" + lines[i]
        }
        return shown
    }
    function scriptRefrect() {
        var ended = ITEM_SCRIPT_SETTING_EXEC_RESULT_STATUS == 0
        if (isSimulateResultShow)
            shutdownScriptSettingsArea.textField_result.text =
                    simulationResultText(ITEM_SCRIPT_SETTING_EXEC_SCRIPT_SIMURATION_RSLT, !ended)
        else
            shutdownScriptSettingsArea.textField_result.text = ""
        if (ended)
            isSimulate = false
    }
    function cancelSimulation() {
        if (isSimulate) {
            send("ACT_SCRIPT_SETTING_SIM_CANCEL", "")
            isSimulate = false
        }
        isSimulateResultShow = false
    }
    function translate() {
        if (root.state === "AddComponent")
            cancelSimulation()
    }

    onStateChanged: {
        if (state === "")
            cancelSimulation()
    }

    scriptList.onClicked: {
        root.state = "SelectList"
        rowNum = row
        selectScriptNo = parseInt(scriptListModelTest.get(row).no)
        if (!readOnly())
            listCheck()
    }
    scriptListArea.onUpKeysPressed: if (!readOnly()) listCheck()
    scriptListArea.onDownKeysPressed: if (!readOnly()) listCheck()
    sectionFrameUpButton.onClicked: up()
    sectionFrameDownButton.onClicked: down()
    buttonNew.onClicked: newScript()
    buttonApply.onClicked: apply()
    buttonCancel.onClicked: cancel()
    shutdownScriptSettingsArea.onScriptSimulate: simulate()

    Component.onCompleted: {
        scriptList.selection.clear()
        read.readOnlyCheck(readOnlyList)
        shutdownScriptSettingsArea.textField_result.text = ""
        initListModel()
        scriptList.model = scriptListModelTest
        textField_value_script_name.text = ""
    }
}
