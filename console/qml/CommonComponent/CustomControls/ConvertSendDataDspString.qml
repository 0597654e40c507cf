import QtQuick 2.4

// The console's coded values: for each table a code property (data...), a
// translated text property (string...) and the conversions both ways. Codes
// are compared strictly, so models must deliver them as numbers.
Item {
    id: convert

    // Agent type
    property int dataAgentTypeMaster: 0
    property int dataAgentTypeSlave: 1
    property string stringAgentTypeMaster: qsTr("マスター")
    property string stringAgentTypeSlave: qsTr("スレーブ")

    // UPS state
    property int dataUpsStateNone: -1
    property int dataUpsStateDrive: 0
    property int dataUpsStateComError: 1
    property int dataUpsStateStanby: 2
    property int dataUpsStateShutdownWait: 3
    property int dataUpsStateRebootWait: 4
    property int dataUpsStateShutdown: 5
    property int dataUpsStateTrouble: 6
    property int dataUpsStateBuckup: 7
    property int dataUpsStateTest: 8
    property string stringUpsStateNone: ""
    property string stringUpsStateDrive: qsTr("商用運転中")
    property string stringUpsStateComError: qsTr("通信エラー")
    property string stringUpsStateStanby: qsTr("スタンバイ")
    property string stringUpsStateShutdownWait: qsTr("シャットダウン待ち")
    property string stringUpsStateRebootWait: qsTr("再起動待ち")
    property string stringUpsStateShutdown: qsTr("シャットダウン中")
    property string stringUpsStateTrouble: qsTr("故障中")
    property string stringUpsStateBuckup: qsTr("バックアップ中")
    property string stringUpsStateTest: qsTr("テスト中")

    // Battery state
    property int dataBatteryStateNone: -1
    property int dataBatteryStateNormal: 0
    property int dataBatteryStateBatteryNone: 1
    property int dataBatteryStateBatteryLow: 2
    property int dataBatteryStateBatteryDamage: 3
    property int dataBatteryStateTest: 4
    property int dataBatteryStateCharge: 5
    property int dataBatteryStateDischarge: 6
    property int dataBatteryStateCountOver: 7
    property int dataBatteryStateError: 8
    property string stringBatteryStateNone: ""
    property string stringBatteryStateNormal: qsTr("正常")
    property string stringBatteryStateBatteryNone: qsTr("バッテリ未接続")
    property string stringBatteryStateBatteryLow: qsTr("バッテリロー")
    property string stringBatteryStateBatteryDamage: qsTr("バッテリ劣化")
    property string stringBatteryStateTest: qsTr("テスト中")
    property string stringBatteryStateCharge: qsTr("充電中")
    property string stringBatteryStateDischarge: qsTr("放電中")
    property string stringBatteryStateCountOver: qsTr("バッテリ寿命超過")
    property string stringBatteryStateError: qsTr("バッテリ異常")

    // Schedule operation
    property int dataSchduleOperateStop: 0
    property int dataSchduleOperateTest: 1
    property string stringSchduleOperateStop: qsTr("停止日/起動日")
    property string stringSchduleOperateTest: qsTr("自己診断テスト")

    // Schedule calendar operation
    property int dataSchduleCalendarOperateStop: 0
    property int dataSchduleCalendarOperateTest: 1
    property int dataSchduleCalendarOperateStart: 2
    property string stringSchduleCalendarOperateStop: qsTr("停止")
    property string stringSchduleCalendarOperateTest: qsTr("自己診断")
    property string stringSchduleCalendarOperateStart: qsTr("起動")

    // Schedule repetition
    property int dataSchduleRepeatNone: 0
    property int dataSchduleRepeatDay: 1
    property int dataSchduleRepeatWeek: 2
    property int dataSchduleRepeatMonth: 3
    property string stringSchduleRepeatNone: qsTr("繰り返しなし")
    property string stringSchduleRepeatDay: qsTr("毎日")
    property string stringSchduleRepeatWeek: qsTr("毎週")
    property string stringSchduleRepeatMonth: qsTr("毎月")

    // Input sensitivity: the names and the texts do not run in the same order
    property int dataSensitivityHigh: 1
    property int dataSensitivityMiddle: 2
    property int dataSensitivityLow: 3
    property string stringSensitivityHigh: qsTr("標準感度")
    property string stringSensitivityMiddle: qsTr("低感度")
    property string stringSensitivityLow: qsTr("高感度")

    // Shutdown parameter: output outlet
    property int dataShutdownParamOutputA: 0
    property int dataShutdownParamOutputB: 1
    property int dataShutdownParamOutputC: 2
    property string stringShutdownParamOutputA: qsTr("出力コンセントA")
    property string stringShutdownParamOutputB: qsTr("出力コンセントB")
    property string stringShutdownParamOutputC: qsTr("出力コンセントC")
    property string stringShutdownParamOutputAfull: qsTr("出力コンセントA(制御なし)")
    property string stringShutdownParamOutputBfull: qsTr("出力コンセントB(制御あり)")
    property string stringShutdownParamOutputCfull: qsTr("出力コンセントC(制御あり)")

    // Shutdown parameter: who ends a virtual server
    property int dataShutdownParamVServerOSShutDown: 0
    property int dataShutdownParamVServerVYX: 1
    property string stringShutdownParamVServerOSShutDown: qsTr("OSが終了する")
    property string stringShutdownParamVServerVYX: qsTr("VYXが終了する")

    // Shutdown parameter: stop the UPS automatically
    property int dataShutdownParamDoUpsAutoStop: 1
    property int dataShutdownParamNotUpsAutoStop: 0
    property string stringShutdownParamDoUpsAutoStop: qsTr("する")
    property string stringShutdownParamNotUpsAutoStop: qsTr("しない")

    // Shutdown parameter: how the OS ends
    property int dataShutdownParamOSShutdown: 0
    property int dataShutdownParamOSPause: 1
    property string stringShutdownParamOSShutdown: qsTr("「シャットダウン」で終了する")
    property string stringShutdownParamOSPause: qsTr("休止する")

    // Shutdown parameter: how guest OSes of a virtual host end
    property int dataShutdownParamHostToGuestShutdown: 0
    property int dataShutdownParamVYXToOSShutdown: 1
    property int dataShutdownParamVYXToOSPause: 2
    property string stringShutdownParamHostToGuestShutdown: qsTr("ホストOSがゲストOSを終了")
    property string stringShutdownParamVYXToOSShutdown: qsTr("VYXがゲストOSを終了(シャットダウン)")
    property string stringShutdownParamVYXToOSPause: qsTr("VYXがゲストOSを終了(休止)")

    // Shutdown parameter: how a guest OS ends
    property int dataShutdownParamGuestOSShutdown: 0
    property int dataShutdownParamGuestOSPause: 1
    property string stringShutdownParamGuestOSShutdown: qsTr("シャットダウンで終了する")
    property string stringShutdownParamGuestOSPause: qsTr("休止する")

    // Shutdown script: run at shutdown
    property int dataScriptShutdownUse: 1
    property int dataScriptShutdownNoUse: 0
    property string stringScriptShutdownUse: qsTr("する")
    property string stringScriptShutdownNoUse: qsTr("しない")

    // Shutdown script: host OS
    property int dataScriptOsOther: 0
    property int dataScriptOsWindows: 1
    property int dataScriptOsLinux: 2
    property int dataScriptOsMac: 3
    property string stringScriptOsOther: qsTr("その他")
    property string stringScriptOsWindows: qsTr("Windows")
    property string stringScriptOsLinux: qsTr("Linux")
    property string stringScriptOsMac: qsTr("Mac")

    // Shutdown script: protocol
    property int dataScriptProtocolNone: 0
    property int dataScriptProtocolTelnet: 1
    property int dataScriptProtocolSSHV1: 2
    property int dataScriptProtocolSSHV2: 3
    property int dataScriptProtocolCommand: 4
    property string stringScriptProtocolNone: qsTr("なし")
    property string stringScriptProtocolTelnet: qsTr("Telnet")
    property string stringScriptProtocolSSHV1: qsTr("SSH V1")
    property string stringScriptProtocolSSHV2: qsTr("SSH V2")
    property string stringScriptProtocolCommand: qsTr("コマンドライン")

    // Days of the week as a bit set; Sunday is the highest bit
    property int bitSun: 64
    property int bitMon: 1
    property int bitTue: 2
    property int bitWed: 4
    property int bitThu: 8
    property int bitFri: 16
    property int bitSat: 32
    property string sun: qsTr("sun")
    property string mon: qsTr("mon")
    property string tue: qsTr("tue")
    property string wed: qsTr("wed")
    property string thu: qsTr("thu")
    property string fri: qsTr("fri")
    property string sat: qsTr("sat")

    // Pairs of [code, text] searched in order.
    function codeToText(rows, data) {
        for (var i = 0; i < rows.length; ++i) {
            if (rows[i][0] === data)
                return rows[i][1]
        }
        return ""
    }
    function textToCode(rows, text) {
        for (var i = 0; i < rows.length; ++i) {
            if (rows[i][1] === text)
                return rows[i][0]
        }
        return 0
    }

    function agentTypeRows() {
        return [[dataAgentTypeMaster, stringAgentTypeMaster],
                [dataAgentTypeSlave, stringAgentTypeSlave]]
    }
    function upsStateRows() {
        return [[dataUpsStateNone, stringUpsStateNone],
                [dataUpsStateDrive, stringUpsStateDrive],
                [dataUpsStateComError, stringUpsStateComError],
                [dataUpsStateStanby, stringUpsStateStanby],
                [dataUpsStateShutdownWait, stringUpsStateShutdownWait],
                [dataUpsStateRebootWait, stringUpsStateRebootWait],
                [dataUpsStateShutdown, stringUpsStateShutdown],
                [dataUpsStateTrouble, stringUpsStateTrouble],
                [dataUpsStateBuckup, stringUpsStateBuckup],
                [dataUpsStateTest, stringUpsStateTest]]
    }
    function batteryStateRows() {
        return [[dataBatteryStateNone, stringBatteryStateNone],
                [dataBatteryStateNormal, stringBatteryStateNormal],
                [dataBatteryStateBatteryNone, stringBatteryStateBatteryNone],
                [dataBatteryStateBatteryLow, stringBatteryStateBatteryLow],
                [dataBatteryStateBatteryDamage, stringBatteryStateBatteryDamage],
                [dataBatteryStateTest, stringBatteryStateTest],
                [dataBatteryStateCharge, stringBatteryStateCharge],
                [dataBatteryStateDischarge, stringBatteryStateDischarge],
                [dataBatteryStateCountOver, stringBatteryStateCountOver],
                [dataBatteryStateError, stringBatteryStateError]]
    }
    function schduleOperateRows() {
        return [[dataSchduleOperateStop, stringSchduleOperateStop],
                [dataSchduleOperateTest, stringSchduleOperateTest]]
    }
    function schduleCalendarOperateRows() {
        return [[dataSchduleCalendarOperateStop, stringSchduleCalendarOperateStop],
                [dataSchduleCalendarOperateTest, stringSchduleCalendarOperateTest],
                [dataSchduleCalendarOperateStart, stringSchduleCalendarOperateStart]]
    }
    function schduleRepeatRows() {
        return [[dataSchduleRepeatNone, stringSchduleRepeatNone],
                [dataSchduleRepeatDay, stringSchduleRepeatDay],
                [dataSchduleRepeatWeek, stringSchduleRepeatWeek],
                [dataSchduleRepeatMonth, stringSchduleRepeatMonth]]
    }
    function sensitivityRows() {
        return [[dataSensitivityHigh, stringSensitivityHigh],
                [dataSensitivityMiddle, stringSensitivityMiddle],
                [dataSensitivityLow, stringSensitivityLow]]
    }
    function scriptShutdownRows() {
        return [[dataScriptShutdownUse, stringScriptShutdownUse],
                [dataScriptShutdownNoUse, stringScriptShutdownNoUse]]
    }
    function scriptOsRows() {
        return [[dataScriptOsOther, stringScriptOsOther],
                [dataScriptOsWindows, stringScriptOsWindows],
                [dataScriptOsLinux, stringScriptOsLinux],
                [dataScriptOsMac, stringScriptOsMac]]
    }
    function scriptProtocolRows() {
        return [[dataScriptProtocolNone, stringScriptProtocolNone],
                [dataScriptProtocolTelnet, stringScriptProtocolTelnet],
                [dataScriptProtocolSSHV1, stringScriptProtocolSSHV1],
                [dataScriptProtocolSSHV2, stringScriptProtocolSSHV2],
                [dataScriptProtocolCommand, stringScriptProtocolCommand]]
    }

    function scheduleListDayofWeekString(deyNum) {
        var days = [[bitSun, sun], [bitMon, mon], [bitTue, tue], [bitWed, wed],
                    [bitThu, thu], [bitFri, fri], [bitSat, sat]]
        var bits = deyNum | 0
        var result = ""
        for (var i = 0; i < days.length; ++i) {
            if ((bits & days[i][0]) !== 0) {
                result += days[i][1]
                if (i < days.length - 1)
                    result += " "
            }
        }
        return result
    }

    function agentTypeDataToString(data) {
        return codeToText(agentTypeRows(), data)
    }
    function agentTypeStringToData(string) {
        return textToCode(agentTypeRows(), string)
    }
    function upsStateDataToString(data) {
        return codeToText(upsStateRows(), data)
    }
    // The empty text comes first in the rows, so it reads as -1.
    function upsStateStringToData(string) {
        return textToCode(upsStateRows(), string)
    }
    function batteryStateDataToString(data) {
        return codeToText(batteryStateRows(), data)
    }
    function batteryStateStringToData(string) {
        return textToCode(batteryStateRows(), string)
    }
    function schduleOperateDataToString(data) {
        return codeToText(schduleOperateRows(), data)
    }
    function schduleOperateStringToData(string) {
        return textToCode(schduleOperateRows(), string)
    }
    function schduleCalendarOperateDataToString(data) {
        return codeToText(schduleCalendarOperateRows(), data)
    }
    function schduleCalendarOperateStringToData(string) {
        return textToCode(schduleCalendarOperateRows(), string)
    }
    function schduleRepeatDataToString(data) {
        return codeToText(schduleRepeatRows(), data)
    }
    function schduleRepeatStringToData(string) {
        return textToCode(schduleRepeatRows(), string)
    }
    function sensitivityDataToString(data) {
        return codeToText(sensitivityRows(), data)
    }
    function sensitivityStringToData(string) {
        return textToCode(sensitivityRows(), string)
    }

    function shutdownParamOutputDataToString(data) {
        console.debug(data)
        var rows = [[dataShutdownParamOutputA, stringShutdownParamOutputA, "A"],
                    [dataShutdownParamOutputB, stringShutdownParamOutputB, "B"],
                    [dataShutdownParamOutputC, stringShutdownParamOutputC, "C"]]
        for (var i = 0; i < rows.length; ++i) {
            if (rows[i][0] === data) {
                console.debug("結果w:", rows[i][2])
                return rows[i][1]
            }
        }
        return ""
    }
    function shutdownParamVserverDataToString(data) {
        console.debug(data)
        return codeToText([[dataShutdownParamVServerOSShutDown, stringShutdownParamVServerOSShutDown],
                           [dataShutdownParamVServerVYX, stringShutdownParamVServerVYX]], data)
    }
    function shutdownParamDoDataToString(data) {
        console.debug(data)
        return codeToText([[dataShutdownParamDoUpsAutoStop, stringShutdownParamDoUpsAutoStop],
                           [dataShutdownParamNotUpsAutoStop, stringShutdownParamNotUpsAutoStop]], data)
    }
    function shutdownParamOSShutdownDataToString(data) {
        console.debug(data)
        return codeToText([[dataShutdownParamOSShutdown, stringShutdownParamOSShutdown],
                           [dataShutdownParamOSPause, stringShutdownParamOSPause]], data)
    }
    function shutdownParamGuestShutdownDataToString(data) {
        console.debug(data)
        return codeToText([[dataShutdownParamGuestOSShutdown, stringShutdownParamGuestOSShutdown],
                           [dataShutdownParamGuestOSPause, stringShutdownParamGuestOSPause]], data)
    }

    // A virtual-server code and a guest OS code make one combined text;
    // undefined when the guest code is neither of its two values.
    function shutdownParamVSvrDataToString(data1, data2) {
        if (data1 === dataShutdownParamVServerOSShutDown)
            return stringShutdownParamHostToGuestShutdown
        if (data2 === dataShutdownParamGuestOSShutdown)
            return stringShutdownParamVYXToOSShutdown
        if (data2 === dataShutdownParamGuestOSPause)
            return stringShutdownParamVYXToOSPause
        return undefined
    }
    function shutdownParamVSvrStringToData(string) {
        if (string === stringShutdownParamOSShutdown)
            return 0
        if (string === stringShutdownParamVYXToOSShutdown)
            return 1
        if (string === stringShutdownParamVYXToOSPause)
            return 1
        return 0
    }
    function shutdownParamguestOSStringToData(string) {
        console.debug(string)
        console.debug(stringShutdownParamOSShutdown)
        console.debug(stringShutdownParamVYXToOSShutdown)
        console.debug(stringShutdownParamVYXToOSPause)
        if (string === stringShutdownParamOSShutdown)
            return 0
        if (string === stringShutdownParamVYXToOSShutdown)
            return 0
        if (string === stringShutdownParamVYXToOSPause)
            return 1
        return 0
    }

    // The one way back for every shutdown-parameter text; outlets match by
    // containment so that the short and the long texts both hit.
    function shutdownParamStringToData(str) {
        var outlets = [[stringShutdownParamOutputA, 0, "A"],
                       [stringShutdownParamOutputB, 1, "B"],
                       [stringShutdownParamOutputC, 2, "C"]]
        var text = String(str)
        for (var i = 0; i < outlets.length; ++i) {
            if (text.indexOf(outlets[i][0]) !== -1) {
                console.debug("結果:", outlets[i][2])
                return outlets[i][1]
            }
        }
        var exact = [[stringShutdownParamVServerOSShutDown, 0],
                     [stringShutdownParamVServerVYX, 1],
                     [stringShutdownParamDoUpsAutoStop, 1],
                     [stringShutdownParamNotUpsAutoStop, 0],
                     [stringShutdownParamOSShutdown, 0],
                     [stringShutdownParamOSPause, 1],
                     [stringShutdownParamGuestOSShutdown, 0],
                     [stringShutdownParamGuestOSPause, 1]]
        for (var j = 0; j < exact.length; ++j) {
            if (str === exact[j][0])
                return exact[j][1]
        }
        return 0
    }

    function comSettingDataToString(data) {
        console.debug("data→string:", data)
        var result = ""
        if (data === 1)
            result = stringShutdownParamDoUpsAutoStop
        else if (data === 0)
            result = stringShutdownParamNotUpsAutoStop
        else
            return ""
        console.debug("結果:", result)
        return result
    }
    function comSettingStringToData(str) {
        console.debug("string→data:", str)
        var result
        if (str === stringShutdownParamDoUpsAutoStop)
            result = 1
        else if (str === stringShutdownParamNotUpsAutoStop)
            result = 0
        else
            return undefined
        console.debug("結果:", result)
        return result
    }
    function comSettingBoolToData(bool) {
        console.debug("bool→data:", bool)
        var result = bool === true ? 1 : 0
        console.debug("結果:", String(result))
        return result
    }
    function comSettingDataToBool(data) {
        console.debug("data→bool:", data)
        var result = data !== 0
        console.debug("結果:", String(result))
        return result
    }

    function scriptShutdownDataToString(data) {
        return codeToText(scriptShutdownRows(), Number(data))
    }
    function scriptShutdownStringToData(string) {
        return textToCode(scriptShutdownRows(), string)
    }
    function scriptOsDataToString(data) {
        console.debug(data)
        return codeToText(scriptOsRows(), data)
    }
    function scriptOsStringToData(string) {
        console.debug(string)
        return textToCode(scriptOsRows(), string)
    }
    function scriptProtocolDataToString(data) {
        return codeToText(scriptProtocolRows(), Number(data))
    }
    function scriptProtocolStringToData(string) {
        return textToCode(scriptProtocolRows(), string)
    }
}
