import QtQuick 2.0
import QtQuick.Controls 1.3

// One row per slave agent; the power-failure delay is only a spacer here.
Item {
    id: item1

    property alias slaveTimeLineModel: repeater.model
    property real pixel_Rate: 1
    property bool show: true
    // Changes only when the rows are refreshed.
    property int slave_max_time_width: 0
    property alias rows: repeater

    height: childrenRect.height

    function slaveTimelineRefresh() {
        var maximum = 0
        for (var i = 0; i < repeater.count; ++i) {
            var row = repeater.itemAt(i)
            var total = row.waittime_pixel + row.delaytime_pixel + row.execCmdtime_pixel
                    + row.osShutdowntime_pixel
            console.log("slave[" + i + "]_width =[" + total + "]")
            if (maximum < total)
                maximum = total
        }
        slave_max_time_width = maximum
    }

    ListModel {
        id: slavemodel
    }

    Column {
        id: column1
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 5

        Repeater {
            id: repeater
            model: slavemodel

            TimeLineContext {
                id: timeline
                anchors.left: column1.left
                anchors.right: column1.right
                visible: item1.show
                height: visible ? 14 : 0
                title: egent
                waittime_sec: wait_sec
                delaytime_sec: delay_sec
                execCmdtime_sec: execCmd_sec
                osShutdowntime_sec: osShutdown_sec
                waittime_pixel: wait_sec * item1.pixel_Rate
                delaytime_pixel: delay_sec * item1.pixel_Rate
                execCmdtime_pixel: execCmd_sec * item1.pixel_Rate
                osShutdowntime_pixel: osShutdown_sec * item1.pixel_Rate
                otherDevicetime_sec: 0
                otherDevicetime_pixel: 0
                waittime_visible: false
                otherDevicetime_visible: false
            }
        }
    }

    Component.onCompleted: slaveTimelineRefresh()
}
