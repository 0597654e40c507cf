import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

// This computer's shutdown sequence: the outlet that powers it, the four
// times and the UPS auto stop. Every accepted change raises timelineRefresh;
// the screen reads the values through the aliases.
Rectangle {
    id: rectangle_shutdownParamSettings

    property int master_wait_time: 0
    property int master_delay_time: 0
    property int master_execCmd_time: 0
    property int master_osShutdown_time: 0
    property bool masterA_visible: false
    property bool masterB_visible: false
    property bool masterC_visible: false
    property bool upsShutdownBar_visible: false
    property ListModel outletSelectModel: ListModel {}
    property int textFieldWidthForValue: 60

    property alias upsAutoStop: upsAutoStopDropdown
    property alias outletSelect: outletSelectDropdown
    property alias spnBoxWait: masterWaitSpinbox
    property alias masterDelaySpinbox: masterDelaySpinbox
    property alias scriptExecutionSpinbox: scriptExecutionSpinbox
    property alias masterOsShutdownSpinbox: masterOsShutdownSpinbox
    property alias externalCommand: rectangle3

    // The power-failure delay one up-click before each wider band, and where
    // that click lands on the wider band's grid.
    readonly property var waitBandJumps: [[60, 70, 120], [1800, 1860, 2100], [3600, 3900, 5400]]
    property int previousWait: 0

    signal showDetailScriptList
    signal timelineRefresh

    visible: true
    height: 125
    color: "#00000000"

    ConvertSendDataDspString {
        id: convert
    }

    function outletAvailable(code) {
        if (code === 1)
            return ITEM_SHUTDOWN_PARAM_OUTPUT_B_GRAY != 0
        if (code === 2)
            return ITEM_SHUTDOWN_PARAM_OUTPUT_C_GRAY != 0
        return code === 0
    }

    // Entries carry the outlet code, so that a UPS with outlet C but not B
    // still offers C.
    function initOutletSelectModel() {
        outletSelectModel.clear()
        var outlets = [[0, convert.stringShutdownParamOutputAfull],
                       [1, convert.stringShutdownParamOutputBfull],
                       [2, convert.stringShutdownParamOutputCfull]]
        for (var i = 0; i < outlets.length; ++i) {
            if (outletAvailable(outlets[i][0]))
                outletSelectModel.append({ text: outlets[i][1], code: outlets[i][0] })
        }
    }

    function indexOfOutlet(code) {
        for (var i = 0; i < outletSelectModel.count; ++i) {
            if (outletSelectModel.get(i).code === code)
                return i
        }
        return -1
    }

    // The outlet chosen: 0 A, 1 B, 2 C.
    function selectedOutlet() {
        var index = outletSelectDropdown.currentIndex
        if (index < 0 || index >= outletSelectModel.count)
            return 0
        return outletSelectModel.get(index).code
    }

    function initComboBoxIndex() {
        var wanted = indexOfOutlet(parseInt(ITEM_SHUTDOWN_PARAM_UPS_OUTPUT_SELECT))
        outletSelectDropdown.currentIndex = wanted < 0 ? 0 : wanted
        outletChanged()
        upsAutoStopDropdown.select(convert.shutdownParamDoDataToString(ITEM_SHUTDOWN_PARAM_UPS_AUTO_STOP))
    }

    function checkParameterSet() {
        // A value set here is no click: it must not jump bands.
        previousWait = master_wait_time
        masterWaitSpinbox.value = master_wait_time
        masterDelaySpinbox.value = master_delay_time
        scriptExecutionSpinbox.value = master_execCmd_time
        masterOsShutdownSpinbox.value = master_osShutdown_time
    }

    function outletChanged() {
        var code = selectedOutlet()
        masterA_visible = code === 0
        masterB_visible = code === 1
        masterC_visible = code === 2
        timelineRefresh()
    }

    function waitStep(value) {
        if (value <= 60)
            return 10
        if (value <= 1800)
            return 60
        if (value <= 3600)
            return 300
        if (value < masterWaitSpinbox.maximumValue)
            return 1800
        return masterWaitSpinbox.stepSize
    }

    // Only an up-click from the top of a band jumps onto the next band's
    // grid; a value loaded from the agent stays as it is.
    function waitChanged(value) {
        var previous = previousWait
        previousWait = value
        masterWaitSpinbox.stepSize = waitStep(value)
        for (var i = 0; i < waitBandJumps.length; ++i) {
            if (previous === waitBandJumps[i][0] && value === waitBandJumps[i][1]) {
                masterWaitSpinbox.value = waitBandJumps[i][2]
                return
            }
        }
        master_wait_time = value
        timelineRefresh()
    }

    Row {
        id: column1
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.margins: 5
        spacing: 5

        Column {
            id: column2
            spacing: 5

            DropdownComponent {
                id: outletSelectDropdown
                width: 298
                height: 20
                caption: qsTr("使用する出力コンセント")
                unit: ""
                unitWidth: 0
                // Wide enough for "出力コンセントA(制御なし)".
                comboBox.width: 215
                model: outletSelectModel
                onCurrentIndexChanged: rectangle_shutdownParamSettings.outletChanged()

                ToolTip {
                    anchors.left: parent.left
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    width: 188
                    text: qsTr("シャットダウン動作に使用する出力コンセントを選択します。")
                }
            }

            SpinBoxComponent {
                id: masterWaitSpinbox
                caption: qsTr("停電確認時間")
                unit: qsTr("秒")
                unitWidth: 20
                minimumValue: 0
                maximumValue: 36000
                stepSize: 10
                value: 0
                onValueChanged: rectangle_shutdownParamSettings.waitChanged(value)
                Rectangle {
                    width: 175; height: parent.height; z: -1; color: "#fff0f0"
                }
            }

            SpinBoxComponent {
                id: masterDelaySpinbox
                caption: qsTr("シャットダウン開始遅延時間")
                unit: qsTr("秒")
                unitWidth: 20
                minimumValue: 0
                maximumValue: 7200
                stepSize: 60
                value: 60
                onValueChanged: {
                    master_delay_time = value
                    timelineRefresh()
                }
                Rectangle {
                    width: 175; height: parent.height; z: -1; color: "#ffb0b0"
                }
            }

            SpinBoxComponent {
                id: scriptExecutionSpinbox
                caption: qsTr("スクリプト実行時間")
                unit: qsTr("秒")
                unitWidth: 20
                minimumValue: 0
                maximumValue: 7200
                stepSize: 60
                value: 120
                onValueChanged: {
                    master_execCmd_time = value
                    timelineRefresh()
                }
                Rectangle {
                    width: 175; height: parent.height; z: -1; color: "#ff8080"
                }
            }

            SpinBoxComponent {
                id: masterOsShutdownSpinbox
                caption: qsTr("シャットダウン所要時間")
                unit: qsTr("秒")
                unitWidth: 20
                minimumValue: 0
                maximumValue: 1800
                stepSize: 60
                value: 180
                onValueChanged: {
                    master_osShutdown_time = value
                    timelineRefresh()
                }
                Rectangle {
                    width: 175; height: parent.height; z: -1; color: "#ff0000"
                }
            }
        }

        Column {
            id: column3
            spacing: 5

            Rectangle {
                id: rectangle3
                color: "#00000000"
                width: 340
                height: 20

                Row {
                    anchors.fill: parent
                    spacing: 5

                    Label {
                        id: label4
                        text: qsTr("スクリプト")
                        width: 172
                        horizontalAlignment: Text.AlignRight
                        verticalAlignment: Text.AlignVCenter
                        anchors.verticalCenter: parent.verticalCenter
                    }

                    Button {
                        id: button_detail_script
                        objectName: "button_detail_script"
                        text: qsTr("詳細")
                        onClicked: rectangle_shutdownParamSettings.showDetailScriptList()
                    }
                }
            }

            DropdownComponent {
                id: upsAutoStopDropdown
                caption: qsTr("UPS自動停止")
                unit: ""
                unitWidth: 0
                model: [convert.stringShutdownParamDoUpsAutoStop, convert.stringShutdownParamNotUpsAutoStop]
                onCurrentIndexChanged: upsShutdownBar_visible = currentIndex !== 1
            }
        }
    }
}
