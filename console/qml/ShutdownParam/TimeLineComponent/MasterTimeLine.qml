import QtQuick 2.0
import QtQuick.Controls 1.3

// This agent's own row: power-failure delay, shutdown start delay, script
// execution and OS shutdown.
Item {
    id: root

    property int mster_Wait_sec: 60
    property int mster_delay_sec: 0
    property int mster_cmd_sec: 0
    property int mster_osShut_sec: 0
    property int mster_Wait_pixel: 60
    property int mster_delay_pixel: 0
    property int mster_cmd_pixel: 0
    property int mster_osShut_pixel: 0
    property alias show: rectangle_MasterContext.visible
    property alias startPosi1: rectangle_MasterContext.startPosi1
    property alias startPosi2: rectangle_MasterContext.startPosi2
    property alias rectangle_WaitTime: rectangle_MasterContext.rectangle_WaitTime
    property alias row: rectangle_MasterContext
    // Changes only when the row is refreshed.
    property int master_max_time_width: 0

    height: childrenRect.height

    function masterTimeLineRefresh() {
        var total = mster_Wait_pixel + mster_delay_pixel + mster_cmd_pixel + mster_osShut_pixel
        console.log("master_width =[" + total + "]")
        master_max_time_width = total
    }

    TimeLineContext {
        id: rectangle_MasterContext
        anchors.left: parent.left
        anchors.right: parent.right
        visible: true
        height: visible ? 14 : 0
        title: qsTr("エージェント")
        waittime_sec: root.mster_Wait_sec
        delaytime_sec: root.mster_delay_sec
        execCmdtime_sec: root.mster_cmd_sec
        osShutdowntime_sec: root.mster_osShut_sec
        waittime_pixel: root.mster_Wait_pixel
        delaytime_pixel: root.mster_delay_pixel
        execCmdtime_pixel: root.mster_cmd_pixel
        osShutdowntime_pixel: root.mster_osShut_pixel
        otherDevicetime_sec: 0
        otherDevicetime_pixel: 0
        otherDevicetime_visible: false
    }

    Component.onCompleted: masterTimeLineRefresh()
}
