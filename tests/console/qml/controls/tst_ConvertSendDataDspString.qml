import QtQuick 2.4
import QtTest 1.1
import "qrc:/qml/CommonComponent/CustomControls"

// The display value tables with the English catalogue loaded.
Item {
    id: page
    width: 800
    height: 600

    TestCase {
        anchors.fill: parent
        when: windowShown
        name: "ConvertSendDataDspString"

        ConvertSendDataDspString {
            id: convert
        }

        function call(fn, args) {
            return convert[fn].apply(convert, args)
        }

        function test_codeToText_data() {
            return [
                { tag: "ups 7", fn: "upsStateDataToString", args: [7], expected: "Backing up" },
                { tag: "ups 0", fn: "upsStateDataToString", args: [0], expected: "In commercial operation" },
                { tag: "ups -1", fn: "upsStateDataToString", args: [-1], expected: "" },
                { tag: "ups 9", fn: "upsStateDataToString", args: [9], expected: "" },
                { tag: "ups text 7", fn: "upsStateDataToString", args: ["7"], expected: "" },
                { tag: "battery 3", fn: "batteryStateDataToString", args: [3], expected: "Battery Weak" },
                { tag: "battery 8", fn: "batteryStateDataToString", args: [8], expected: "Battery Fault" },
                { tag: "battery text 8", fn: "batteryStateDataToString", args: ["8"], expected: "" },
                { tag: "agent slave", fn: "agentTypeDataToString", args: [1], expected: "Slave" },
                { tag: "agent 2", fn: "agentTypeDataToString", args: [2], expected: "" },
                { tag: "schedule test", fn: "schduleOperateDataToString", args: [1], expected: "Self Test" },
                { tag: "calendar start", fn: "schduleCalendarOperateDataToString", args: [2], expected: "On" },
                { tag: "repeat monthly", fn: "schduleRepeatDataToString", args: [3], expected: "Monthly" },
                { tag: "sensitivity 1", fn: "sensitivityDataToString", args: [1], expected: "Standard Sensitivity" },
                { tag: "sensitivity 3", fn: "sensitivityDataToString", args: [3], expected: "High Sensitivity" },
                { tag: "sensitivity 0", fn: "sensitivityDataToString", args: [0], expected: "" },
                { tag: "outlet C", fn: "shutdownParamOutputDataToString", args: [2], expected: "Outlet C" },
                { tag: "vserver VYX", fn: "shutdownParamVserverDataToString", args: [1], expected: "VYX terminates." },
                { tag: "auto stop yes", fn: "shutdownParamDoDataToString", args: [1], expected: "Yes" },
                { tag: "os shutdown", fn: "shutdownParamOSShutdownDataToString", args: [0], expected: "Terminates by \"Shutdown\"." },
                { tag: "guest pause", fn: "shutdownParamGuestShutdownDataToString", args: [1], expected: "Hibernates." },
                { tag: "vsvr host", fn: "shutdownParamVSvrDataToString", args: [0, 1], expected: "Host OS terminates Guest OS." },
                { tag: "vsvr shutdown", fn: "shutdownParamVSvrDataToString", args: [1, 0], expected: "VYX terminates Guest OS (Shut down)." },
                { tag: "vsvr hibernate", fn: "shutdownParamVSvrDataToString", args: [1, 1], expected: "VYX terminates Guest OS (Hibernate)." },
                { tag: "vsvr none", fn: "shutdownParamVSvrDataToString", args: [1, 2], expected: undefined },
                { tag: "com 1", fn: "comSettingDataToString", args: [1], expected: "Yes" },
                { tag: "com 2", fn: "comSettingDataToString", args: [2], expected: "" },
                { tag: "script shutdown text 1", fn: "scriptShutdownDataToString", args: ["1"], expected: "Yes" },
                { tag: "script shutdown nan", fn: "scriptShutdownDataToString", args: ["x"], expected: "" },
                { tag: "protocol 3", fn: "scriptProtocolDataToString", args: [3], expected: "SSH V2" },
                { tag: "protocol text 3", fn: "scriptProtocolDataToString", args: ["3"], expected: "SSH V2" },
                { tag: "protocol 4", fn: "scriptProtocolDataToString", args: [4], expected: "Command Line" },
                { tag: "os text 3", fn: "scriptOsDataToString", args: ["3"], expected: "" },
                { tag: "os 3", fn: "scriptOsDataToString", args: [3], expected: "Mac" },
                { tag: "os 4", fn: "scriptOsDataToString", args: [4], expected: "" },
            ]
        }

        function test_codeToText(row) {
            compare(call(row.fn, row.args), row.expected)
        }

        function test_textToCode_data() {
            return [
                { tag: "ups empty", fn: "upsStateStringToData", args: [""], expected: -1 },
                { tag: "ups unknown", fn: "upsStateStringToData", args: ["nothing"], expected: 0 },
                { tag: "ups testing", fn: "upsStateStringToData", args: ["Testing"], expected: 8 },
                { tag: "battery testing", fn: "batteryStateStringToData", args: ["Testing"], expected: 4 },
                { tag: "battery empty", fn: "batteryStateStringToData", args: [""], expected: -1 },
                { tag: "agent slave", fn: "agentTypeStringToData", args: ["Slave"], expected: 1 },
                { tag: "agent source text", fn: "agentTypeStringToData", args: ["スレーブ"], expected: 0 },
                { tag: "schedule test", fn: "schduleOperateStringToData", args: ["Self Test"], expected: 1 },
                { tag: "calendar on", fn: "schduleCalendarOperateStringToData", args: ["On"], expected: 2 },
                { tag: "repeat weekly", fn: "schduleRepeatStringToData", args: ["Weekly"], expected: 2 },
                { tag: "sensitivity low", fn: "sensitivityStringToData", args: ["Low Sensitivity"], expected: 2 },
                { tag: "sensitivity unknown", fn: "sensitivityStringToData", args: ["x"], expected: 0 },
                { tag: "vsvr hibernate", fn: "shutdownParamVSvrStringToData", args: ["VYX terminates Guest OS (Hibernate)."], expected: 1 },
                { tag: "vsvr host", fn: "shutdownParamVSvrStringToData", args: ["Host OS terminates Guest OS."], expected: 0 },
                { tag: "guest hibernate", fn: "shutdownParamguestOSStringToData", args: ["VYX terminates Guest OS (Hibernate)."], expected: 1 },
                { tag: "guest shutdown", fn: "shutdownParamguestOSStringToData", args: ["VYX terminates Guest OS (Shut down)."], expected: 0 },
                { tag: "param outlet B", fn: "shutdownParamStringToData", args: ["Outlet B"], expected: 1 },
                { tag: "param outlet C long", fn: "shutdownParamStringToData", args: ["Outlet C (long)"], expected: 2 },
                { tag: "param hibernates", fn: "shutdownParamStringToData", args: ["Hibernates."], expected: 1 },
                { tag: "param VYX", fn: "shutdownParamStringToData", args: ["VYX terminates."], expected: 1 },
                { tag: "param yes", fn: "shutdownParamStringToData", args: ["Yes"], expected: 1 },
                { tag: "param empty", fn: "shutdownParamStringToData", args: [""], expected: 0 },
                { tag: "com yes", fn: "comSettingStringToData", args: ["Yes"], expected: 1 },
                { tag: "com no", fn: "comSettingStringToData", args: ["No"], expected: 0 },
                { tag: "com unknown", fn: "comSettingStringToData", args: ["maybe"], expected: undefined },
                { tag: "bool true", fn: "comSettingBoolToData", args: [true], expected: 1 },
                { tag: "bool text true", fn: "comSettingBoolToData", args: ["true"], expected: 0 },
                { tag: "bool number 1", fn: "comSettingBoolToData", args: [1], expected: 0 },
                { tag: "data 0", fn: "comSettingDataToBool", args: [0], expected: false },
                { tag: "data text 0", fn: "comSettingDataToBool", args: ["0"], expected: true },
                { tag: "data undefined", fn: "comSettingDataToBool", args: [undefined], expected: true },
                { tag: "script yes", fn: "scriptShutdownStringToData", args: ["Yes"], expected: 1 },
                { tag: "os linux", fn: "scriptOsStringToData", args: ["Linux"], expected: 2 },
                { tag: "protocol telnet", fn: "scriptProtocolStringToData", args: ["Telnet"], expected: 1 },
                { tag: "protocol ssh v1", fn: "scriptProtocolStringToData", args: ["SSH V1"], expected: 2 },
            ]
        }

        function test_textToCode(row) {
            compare(call(row.fn, row.args), row.expected)
        }

        function test_daysOfWeek_data() {
            return [
                { tag: "all", bits: 127, expected: "sun mon tue wed thu fri sat" },
                { tag: "sun and mon", bits: 65, expected: "sun mon " },
                { tag: "sat only", bits: 32, expected: "sat" },
                { tag: "mon and wed", bits: 5, expected: "mon wed " },
                { tag: "none", bits: 0, expected: "" },
                { tag: "beyond sunday", bits: 128, expected: "" },
                { tag: "text", bits: "96", expected: "sun sat" },
            ]
        }

        function test_daysOfWeek(row) {
            compare(convert.scheduleListDayofWeekString(row.bits), row.expected)
        }

        // Every code of every table turns into its text and back into itself.
        function test_roundTrip_data() {
            return [
                { tag: "agent", to: "agentTypeDataToString", back: "agentTypeStringToData", codes: [0, 1] },
                { tag: "ups", to: "upsStateDataToString", back: "upsStateStringToData", codes: [-1, 0, 1, 2, 3, 4, 5, 6, 7, 8] },
                { tag: "battery", to: "batteryStateDataToString", back: "batteryStateStringToData", codes: [-1, 0, 1, 2, 3, 4, 5, 6, 7, 8] },
                { tag: "schedule", to: "schduleOperateDataToString", back: "schduleOperateStringToData", codes: [0, 1] },
                { tag: "calendar", to: "schduleCalendarOperateDataToString", back: "schduleCalendarOperateStringToData", codes: [0, 1, 2] },
                { tag: "repeat", to: "schduleRepeatDataToString", back: "schduleRepeatStringToData", codes: [0, 1, 2, 3] },
                { tag: "sensitivity", to: "sensitivityDataToString", back: "sensitivityStringToData", codes: [1, 2, 3] },
                { tag: "script shutdown", to: "scriptShutdownDataToString", back: "scriptShutdownStringToData", codes: [0, 1] },
                { tag: "script os", to: "scriptOsDataToString", back: "scriptOsStringToData", codes: [0, 1, 2, 3] },
                { tag: "protocol", to: "scriptProtocolDataToString", back: "scriptProtocolStringToData", codes: [0, 1, 2, 3, 4] },
                { tag: "com", to: "comSettingDataToString", back: "comSettingStringToData", codes: [0, 1] },
            ]
        }

        function test_roundTrip(row) {
            for (var i = 0; i < row.codes.length; ++i)
                compare(call(row.back, [call(row.to, [row.codes[i]])]), row.codes[i], row.to + " " + row.codes[i])
        }

        // The outlets' long texts exist as properties and still convert back.
        function test_longOutletTexts() {
            compare(convert.stringShutdownParamOutputBfull, "Outlet B")
            compare(convert.shutdownParamStringToData(convert.stringShutdownParamOutputCfull), 2)
        }
    }
}
