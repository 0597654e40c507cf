import QtQuick 2.4
import QtQuick.Controls 1.3

// The time line of one UPS outlet: this agent's row, the slave agents' rows
// and the outlet's own row, each of which can be switched off.
Item {
    id: item1

    property bool masterAgent_visible: true
    property bool slaveAgent_visible: true
    property bool otherDevice_visible: true
    property alias slavemodel: slaveTimeLine.slaveTimeLineModel
    property real pixelPerTime: 1
    property string consentName: qsTr("コンセント")

    property int master_waittime_sec: 60
    property int master_delaytime_sec: 0
    property int master_execCmdtime_sec: 0
    property int master_osShutdowntime_sec: 0
    property int master_waittime_pixel: 60
    property int master_delaytime_pixel: 0
    property int master_execCmdtime_pixel: 0
    property int master_osShutdowntime_pixel: 0
    property int otherDevice_stoptime_sec: 0
    property int otherDevice_stoptime_pixel: 0

    property alias startACFAIL: rectangle_MasterContext.startPosi1
    property alias startShutdown: rectangle_MasterContext.startPosi2
    property alias rectangle_WaitTime: rectangle_MasterContext.rectangle_WaitTime
    property alias masterRow: rectangle_MasterContext
    property alias slaveRows: slaveTimeLine
    property alias otherDeviceRow: otherDeviceContext

    // The longest of the three rows, name cell not counted.
    property int alltime_width: slaveTimeLine.slave_max_time_width
                                > rectangle_MasterContext.master_max_time_width
                                ? Math.max(slaveTimeLine.slave_max_time_width,
                                           otherDeviceContext.other_max_time_width)
                                : Math.max(rectangle_MasterContext.master_max_time_width,
                                           otherDeviceContext.other_max_time_width)

    y: 0
    height: childrenRect.height

    function timeLineRefresh() {
        rectangle_MasterContext.masterTimeLineRefresh()
        slaveTimeLine.slaveTimelineRefresh()
        otherDeviceContext.otherTimelineRefresh()
    }

    Rectangle {
        id: rectangle1
        color: "#00000000"
        border.width: 1
        anchors.left: parent.left
        anchors.right: parent.right
        y: 0
        height: childrenRect.height

        Column {
            id: column1
            anchors.left: parent.left
            anchors.right: parent.right
            y: 0
            spacing: 10

            Rectangle {
                id: rectangle2
                color: "#00000000"
                height: 15
                anchors.left: parent.left
                anchors.right: parent.right

                Label {
                    id: label_Consent
                    x: 5
                    y: 5
                    text: item1.consentName
                }
            }

            MasterTimeLine {
                id: rectangle_MasterContext
                anchors.left: parent.left
                anchors.right: parent.right
                visible: item1.masterAgent_visible
                mster_Wait_sec: item1.master_waittime_sec
                mster_delay_sec: item1.master_delaytime_sec
                mster_cmd_sec: item1.master_execCmdtime_sec
                mster_osShut_sec: item1.master_osShutdowntime_sec
                mster_Wait_pixel: item1.master_waittime_pixel
                mster_delay_pixel: item1.master_delaytime_pixel
                mster_cmd_pixel: item1.master_execCmdtime_pixel
                mster_osShut_pixel: item1.master_osShutdowntime_pixel
            }

            SlaveTimeLine {
                id: slaveTimeLine
                anchors.left: parent.left
                anchors.right: parent.right
                visible: item1.slaveAgent_visible
                show: item1.slaveAgent_visible
                pixel_Rate: item1.pixelPerTime
            }

            OtherDeviceTimeLine {
                id: otherDeviceContext
                anchors.left: parent.left
                anchors.right: parent.right
                visible: item1.otherDevice_visible
                otherDevice_WaitTime_sec: item1.master_waittime_sec
                otherDevice_WaitTime_pixel: item1.master_waittime_pixel
                otherDevice_StopTime_sec: item1.otherDevice_stoptime_sec
                otherDevice_StopTime_pixel: item1.otherDevice_stoptime_pixel
            }
        }
    }
}
