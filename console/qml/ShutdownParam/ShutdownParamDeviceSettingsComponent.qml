import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

// When each UPS outlet stops after a power failure, and the longest time the
// UPS may run on battery. An outlet's requested time is what the user last
// asked for (at most 1800 s); its effective time is what the screen made of
// it.
Rectangle {
    id: rectangle_deviceSettings

    property int other_deviceA_time: 0
    property int other_deviceB_time: 0
    property int other_deviceC_time: 0
    property int other_deviceA_reuest_time: 0
    property int other_deviceB_reuest_time: 0
    property int other_deviceC_reuest_time: 0
    property int max_backup_minute: 0
    property int textFieldWidthForValue: 60
    readonly property int requestLimit: 1800

    property alias electricalOutletA: row_SpinboxParam5
    property alias electricalOutletB: row_SpinboxParam6
    property alias electricalOutletC: row_SpinboxParam7
    property alias maxBackupTime: row_InputParam1

    signal timelineRefresh

    visible: true
    height: 64
    color: "#00000000"

    function checkParameterSet() {
        row_SpinboxParam5.value = other_deviceA_time
        row_SpinboxParam6.value = other_deviceB_time
        row_SpinboxParam7.value = other_deviceC_time
        row_InputParam1.value = max_backup_minute
    }

    // A value above the limit is shown until the screen recomputes; it is
    // never taken as the request.
    function requestedAfter(requested, value) {
        return value <= requestLimit ? value : requested
    }

    Column {
        id: column2
        anchors.fill: parent

        Rectangle {
            id: rectangle3
            width: parent.width
            height: 64
            border.width: 1
            color: "#00000000"

            Row {
                anchors.fill: parent
                anchors.margins: 5
                spacing: 10

                Column {
                    spacing: 5

                    SpinBoxComponent {
                        id: row_SpinboxParam5
                        caption: qsTr("出力コンセントA")
                        unit: qsTr("秒")
                        unitWidth: 50
                        minimumValue: 0
                        maximumValue: 16200
                        stepSize: 60
                        value: 0
                        onValueChanged: {
                            console.debug("other_deviceA_time:", other_deviceA_time)
                            console.debug("value:", value)
                            if (value == other_deviceA_time)
                                return
                            other_deviceA_time = value
                            other_deviceA_reuest_time = requestedAfter(other_deviceA_reuest_time, value)
                            timelineRefresh()
                        }
                    }

                    SpinBoxComponent {
                        id: row_SpinboxParam7
                        caption: qsTr("出力コンセントC")
                        unit: qsTr("秒")
                        minimumValue: 0
                        maximumValue: 16200
                        stepSize: 60
                        value: 0
                        enabled: ITEM_SHUTDOWN_PARAM_OUTPUT_C_GRAY != 0
                        onValueChanged: {
                            if (value == other_deviceC_time)
                                return
                            other_deviceC_time = value
                            other_deviceC_reuest_time = requestedAfter(other_deviceC_reuest_time, value)
                            timelineRefresh()
                        }
                    }
                }

                Column {
                    spacing: 5

                    SpinBoxComponent {
                        id: row_SpinboxParam6
                        caption: qsTr("出力コンセントB")
                        captionWidth: 120
                        unit: qsTr("秒")
                        minimumValue: 0
                        maximumValue: 16200
                        stepSize: 60
                        value: 0
                        enabled: ITEM_SHUTDOWN_PARAM_OUTPUT_B_GRAY != 0
                        onValueChanged: {
                            if (value == other_deviceB_time)
                                return
                            other_deviceB_time = value
                            other_deviceB_reuest_time = requestedAfter(other_deviceB_reuest_time, value)
                            timelineRefresh()
                        }
                    }

                    // Minutes, 0 for no limit; typed only. A number outside
                    // the range, or an emptied field, is never taken as the
                    // time: the page refuses the one, the field shows the
                    // stored time again for the other.
                    SpinBoxComponent {
                        id: row_InputParam1
                        x: 60
                        caption: qsTr("停電時最大バックアップ時間")
                        captionWidth: 170
                        unit: qsTr("分")
                        textFieldWidth: 60
                        steppable: false
                        minimumValue: 0
                        maximumValue: 9999
                        stepSize: 1
                        value: 60
                        enabled: ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME_GRAY != 0
                        onValueChanged: max_backup_minute = value
                    }
                }
            }
        }
    }
}
