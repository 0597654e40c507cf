import QtQuick 2.4
import QtQuick.Controls 1.3

// One row of the shutdown time line: a name cell, then the phases laid end to
// end as bars of the lengths the owner gives. A bar is at least 1 pixel wide.
Rectangle {
    id: root

    property string title: "タイトル"
    property int waittime_sec: 60
    property int delaytime_sec: 12
    property int execCmdtime_sec: 12
    property int osShutdowntime_sec: 30
    property int otherDevicetime_sec: 24
    property bool waittime_visible: true
    property bool delaytime_visible: true
    property bool execCmdtime_visible: true
    property bool osShutdowntime_visible: true
    property bool otherDevicetime_visible: true
    property int waittime_pixel: waittime_sec
    property int delaytime_pixel: delaytime_sec
    property int execCmdtime_pixel: execCmdtime_sec
    property int osShutdowntime_pixel: osShutdowntime_sec
    property int otherDevicetime_pixel: otherDevicetime_sec

    property alias startPosi1: rectangle_Name.width
    property alias startPosi2: rectangle_WaitTime.width
    property alias rectangle_WaitTime: rectangle_WaitTime
    property alias rectangle_delayTime: rectangle_delayTime
    property alias rectangle_ExecComdTime: rectangle_ExecComdTime
    property alias rectangle_OSShutdownTime: rectangle_OSShutdownTime
    property alias rectangle_OtherDeviceStopTime: rectangle_OtherDeviceStopTime

    color: "#00000000"
    height: 14

    Row {
        id: row
        anchors.fill: parent

        Rectangle {
            id: rectangle_Name
            color: "#00000000"
            width: 110
            height: parent.height

            Label {
                id: label_Name
                anchors.fill: parent
                anchors.margins: 5
                verticalAlignment: Text.AlignVCenter
                text: root.title
            }
        }

        // Always laid out: hidden, it still keeps the later bars in place.
        TimeLineSegment {
            id: rectangle_WaitTime
            caption: qsTr("停電遅延時間")
            seconds: root.waittime_sec
            pixels: root.waittime_pixel
            secondsBelowMinute: true
            tipLimit: 564
            color: !root.waittime_visible ? "#00000000" : width === 1 ? "red" : "#fff0f0"
            border.width: root.waittime_visible ? 1 : 0
            border.color: width === 1 ? "red" : "black"
            textLabel.visible: root.waittime_sec !== 0 && root.waittime_visible
            toolTip.enabled: root.waittime_visible
        }
        TimeLineSegment {
            id: rectangle_delayTime
            caption: qsTr("シャットダウン開始遅延時間")
            seconds: root.delaytime_sec
            pixels: root.delaytime_pixel
            tipLimit: 559
            color: "#ffb0b0"
            border.width: 1
            visible: root.delaytime_sec !== 0 && root.delaytime_visible
        }
        TimeLineSegment {
            id: rectangle_ExecComdTime
            caption: qsTr("スクリプト実行時間")
            seconds: root.execCmdtime_sec
            pixels: root.execCmdtime_pixel
            tipLimit: 583
            color: "#ff8080"
            border.width: 1
            visible: root.execCmdtime_sec !== 0 && root.execCmdtime_visible
        }
        TimeLineSegment {
            id: rectangle_OSShutdownTime
            caption: qsTr("シャットダウン所要時間")
            seconds: root.osShutdowntime_sec
            pixels: root.osShutdowntime_pixel
            tipLimit: 564
            color: "#ff0000"
            border.width: 1
            visible: root.osShutdowntime_sec !== 0 && root.osShutdowntime_visible
        }
        TimeLineSegment {
            id: rectangle_OtherDeviceStopTime
            caption: qsTr("出力停止までの時間")
            seconds: root.otherDevicetime_sec
            pixels: root.otherDevicetime_pixel
            tipLimit: 573
            color: "#f9d19f"
            border.width: 1
            visible: root.otherDevicetime_sec !== 0 && root.otherDevicetime_visible
        }
    }
}
