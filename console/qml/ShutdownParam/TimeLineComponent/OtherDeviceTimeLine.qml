import QtQuick 2.0
import QtQuick.Controls 1.3

// The outlet's row: a spacer as long as the power-failure delay, then the
// time until the outlet's output stops.
Item {
    id: root

    property alias show: timeLine.visible
    property int otherDevice_WaitTime_sec: 60
    property int otherDevice_StopTime_sec: 0
    property int otherDevice_WaitTime_pixel: 60
    property int otherDevice_StopTime_pixel: 0
    property alias row: timeLine
    // Changes only when the row is refreshed.
    property int other_max_time_width: 0

    height: childrenRect.height

    function otherTimelineRefresh() {
        var total = otherDevice_WaitTime_pixel + otherDevice_StopTime_pixel
        console.log("other_width =[" + total + "]")
        other_max_time_width = total
    }

    TimeLineContext {
        id: timeLine
        anchors.left: parent.left
        anchors.right: parent.right
        visible: true
        height: visible ? 14 : 0
        title: " "
        waittime_sec: root.otherDevice_WaitTime_sec
        waittime_pixel: root.otherDevice_WaitTime_pixel
        otherDevicetime_sec: root.otherDevice_StopTime_sec
        otherDevicetime_pixel: root.otherDevice_StopTime_pixel
        delaytime_sec: 0
        execCmdtime_sec: 0
        osShutdowntime_sec: 0
        delaytime_pixel: 0
        execCmdtime_pixel: 0
        osShutdowntime_pixel: 0
        otherDevicetime_visible: true
        waittime_visible: false
        delaytime_visible: false
        execCmdtime_visible: false
        osShutdowntime_visible: false
    }

    Component.onCompleted: otherTimelineRefresh()
}
