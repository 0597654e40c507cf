import QtQuick 2.4
import QtQuick.Layouts 1.2
import QtQuick.Controls 1.3
import "TimeLineComponent"
import "../CommonComponent/CustomControls"

// The shutdown sequence after a power failure, one time line per outlet on
// one common scale, with the power failure, the shutdown start and the UPS
// stop marked above the lines and the maximum backup time below them.
SectionFrame {
    id: rectangle_ParamView
    section_title: qsTr("シャットダウンパラメータ")

    property int master_waittime: 30
    property int master_delaytime: 120
    property int master_execCmdtime: 150
    property int master_osShutdowntime: 80
    property bool masterA_visible: true
    property bool masterB_visible: false
    property bool masterC_visible: false
    property bool upsShutdownBar_visible: true
    property int other_deviceA_time: 0
    property int other_deviceB_time: 0
    property int other_deviceC_time: 0
    property int max_backup_minute: 60
    property real pixel_Rate: 1
    property alias outputA: timeLineComponent_OutputA
    property alias outputB: timeLineComponent_OutputB
    property alias outputC: timeLineComponent_OutputC
    property alias dispArea: item_dispArea
    property alias backupBar: rectangle_Backuptime
    property alias backupText: label1_backuptime.text
    property alias startMarker: rectangle_start
    property alias shutdownStartMarker: rectangle_shutdownstart
    property alias shutdownEndMarker: rectangle_shutdownend
    property alias redLine: rectangle_redline
    property alias redLineShutdownStart: rectangle_redline_shutdownstart
    property alias redLineShutdownEnd: rectangle_redline_shutdownend

    // The line whose master row places the power failure and the shutdown
    // start, and the longest line, which places the UPS stop.
    readonly property var referenceLine: masterA_visible ? outputA
                                         : masterB_visible ? outputB : outputC
    readonly property var longestLine: outputA.alltime_width > outputB.alltime_width
                                       && outputA.alltime_width > outputC.alltime_width
                                       ? outputA
                                       : outputB.alltime_width > outputC.alltime_width
                                         ? outputB : outputC
    readonly property real powerFailureX: referenceLine.anchors.leftMargin
                                          + referenceLine.startACFAIL
    readonly property real shutdownStartX: referenceLine.anchors.leftMargin
                                           + referenceLine.startShutdown + 110
    readonly property real upsStopX: rectangle_redline.x + longestLine.anchors.leftMargin
                                     + longestLine.alltime_width
    readonly property real linesHeight: heightOf(outputA) + heightOf(outputB) + heightOf(outputC)

    function heightOf(line) {
        return line.visible === true ? line.height : -5
    }

    // The bar lengths follow the durations now shown; a phase whose later
    // phases all last 0 seconds reaches to the end of the line.
    function timelineRefresh() {
        var lines = [timeLineComponent_OutputA, timeLineComponent_OutputB,
                     timeLineComponent_OutputC]
        var names = ["A", "B", "C"]
        var W = item_dispArea.width
        var maxtotal = 0
        var total
        var X
        var i
        for (var n = 0; n < 3; ++n) {
            X = lines[n]
            if (X.masterAgent_visible) {
                total = X.master_waittime_sec + X.master_delaytime_sec + X.master_execCmdtime_sec
                        + X.master_osShutdowntime_sec
                console.log(names[n] + "_master_total =[" + total + "]")
                if (maxtotal < total)
                    maxtotal = total
            }
            if (X.slaveAgent_visible) {
                for (i = 0; i < X.slavemodel.count; ++i) {
                    var slave = X.slavemodel.get(i)
                    total = slave.wait_sec + slave.delay_sec + slave.execCmd_sec + slave.osShutdown_sec
                    console.log(names[n] + "_slave[" + i + "]_total =[" + total + "], maxtotal=["
                                + maxtotal + "]")
                    if (maxtotal < total)
                        maxtotal = total
                }
            }
        }
        for (n = 0; n < 3; ++n) {
            X = lines[n]
            total = X.master_waittime_sec + X.otherDevice_stoptime_sec
            console.log(names[n] + "_other_total =[" + total + "]")
            if (maxtotal < total)
                maxtotal = total
        }
        // Nothing lasts at all: every bar keeps its 1-pixel minimum.
        pixel_Rate = maxtotal > 0 ? (W - rectangle_redline.x) / maxtotal : 0

        for (n = 0; n < 3; ++n)
            masterBars(lines[n], W)
        for (n = 0; n < 3; ++n) {
            X = lines[n]
            // A bar of 0 s is still drawn 1 pixel wide.
            var limit = W - 110 - X.master_waittime_pixel - (X.master_waittime_sec === 0 ? 1 : 0)
            X.otherDevice_stoptime_pixel = Math.min(X.otherDevice_stoptime_sec * pixel_Rate, limit)
        }

        console.log("item_dispArea.width " + W)
        console.log("rectangle_redline.x " + rectangle_redline.x)
        console.log("pixel_Rate " + pixel_Rate)
        console.log("maxtotal " + maxtotal)
        console.log("=====================")
        console.debug(" timeLineComponent_OutputA.master_waittime_pixel:",
                      timeLineComponent_OutputA.master_waittime_pixel, "\n",
                      " timeLineComponent_OutputA.master_delaytime_pixel:",
                      timeLineComponent_OutputA.master_delaytime_pixel, "\n",
                      " timeLineComponent_OutputA.master_execCmdtime_pixel:",
                      timeLineComponent_OutputA.master_execCmdtime_pixel, "\n",
                      " timeLineComponent_OutputA.master_osShutdowntime_pixel:",
                      timeLineComponent_OutputA.master_osShutdowntime_pixel, "\n",
                      " timeLineComponent_OutputA.otherDevice_stoptime_pixel",
                      timeLineComponent_OutputA.otherDevice_stoptime_pixel, "\n",
                      " timeLineComponent_OutputB.otherDevice_stoptime_pixel",
                      timeLineComponent_OutputB.otherDevice_stoptime_pixel, "\n",
                      " timeLineComponent_OutputC.otherDevice_stoptime_pixel",
                      timeLineComponent_OutputC.otherDevice_stoptime_pixel, "\n")
        console.log("=====================")

        timeLineComponent_OutputA.timeLineRefresh()
        timeLineComponent_OutputB.timeLineRefresh()
        timeLineComponent_OutputC.timeLineRefresh()
    }

    function masterBars(X, W) {
        if (pixel_Rate === 0) {
            X.master_waittime_pixel = 0
            X.master_delaytime_pixel = 0
            X.master_execCmdtime_pixel = 0
            X.master_osShutdowntime_pixel = 0
            return
        }
        var stop = X.otherDevice_stoptime_sec
        var os = X.master_osShutdowntime_sec
        var exec = X.master_execCmdtime_sec
        X.master_waittime_pixel = X.master_waittime_sec * pixel_Rate
        if (exec === 0 && os === 0 && stop === 0)
            X.master_delaytime_pixel = W - 110 - X.master_waittime_pixel
        else
            X.master_delaytime_pixel = X.master_delaytime_sec * pixel_Rate
        if (os === 0 && stop === 0)
            X.master_execCmdtime_pixel = W - 110 - X.master_waittime_pixel - X.master_delaytime_pixel
        else
            X.master_execCmdtime_pixel = exec * pixel_Rate
        if (stop === 0)
            X.master_osShutdowntime_pixel = W - 110 - X.master_waittime_pixel
                    - X.master_delaytime_pixel - X.master_execCmdtime_pixel
        else
            X.master_osShutdowntime_pixel = os * pixel_Rate

        // Bars that add up to more than the line end where the line ends.
        var wait = X.master_waittime_pixel
        var delay = X.master_delaytime_pixel
        var cmd = X.master_execCmdtime_pixel
        var osPixels = X.master_osShutdowntime_pixel
        if (wait + delay + cmd + osPixels <= 566)
            return
        var lower = X.master_waittime_sec === 0 ? 1 : 0
        if (osPixels > 1)
            X.master_osShutdowntime_pixel = W - 110 - (cmd + delay + wait) - lower
        else if (cmd > 1)
            X.master_execCmdtime_pixel = W - 110 - (delay + wait) - lower
        else if (delay > 1)
            X.master_delaytime_pixel = W - 110 - wait - lower
    }

    ScrollView {
        id: scrollView
        height: 250
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff

        Rectangle {
            id: rectangle_scrollArea
            color: "#00000000"
            width: 730
            height: childrenRect.height

            Column {
                id: column
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 5

                Rectangle {
                    id: rectangle_space
                    color: "#00000000"
                    height: 25
                    anchors.left: parent.left
                    anchors.leftMargin: 0
                    anchors.right: parent.right
                    anchors.rightMargin: 1
                }

                TimeLineComponent {
                    id: timeLineComponent_OutputA
                    objectName: "timeLineComponent_OutputA"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.rightMargin: 50
                    consentName: qsTr("出力コンセントA")
                    masterAgent_visible: rectangle_ParamView.masterA_visible
                    slaveAgent_visible: false
                    master_waittime_sec: rectangle_ParamView.master_waittime
                    master_delaytime_sec: rectangle_ParamView.master_delaytime
                    master_execCmdtime_sec: rectangle_ParamView.master_execCmdtime
                    master_osShutdowntime_sec: rectangle_ParamView.master_osShutdowntime
                    otherDevice_stoptime_sec: rectangle_ParamView.other_deviceA_time
                    pixelPerTime: rectangle_ParamView.pixel_Rate
                }
                TimeLineComponent {
                    id: timeLineComponent_OutputB
                    objectName: "timeLineComponent_OutputB"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.rightMargin: 50
                    visible: ITEM_SHUTDOWN_PARAM_OUTPUT_B_GRAY != 0
                    consentName: qsTr("出力コンセントB")
                    masterAgent_visible: rectangle_ParamView.masterB_visible
                    slaveAgent_visible: false
                    master_waittime_sec: rectangle_ParamView.master_waittime
                    master_delaytime_sec: rectangle_ParamView.master_delaytime
                    master_execCmdtime_sec: rectangle_ParamView.master_execCmdtime
                    master_osShutdowntime_sec: rectangle_ParamView.master_osShutdowntime
                    otherDevice_stoptime_sec: rectangle_ParamView.other_deviceB_time
                    pixelPerTime: rectangle_ParamView.pixel_Rate
                }
                TimeLineComponent {
                    id: timeLineComponent_OutputC
                    objectName: "timeLineComponent_OutputC"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.rightMargin: 50
                    visible: ITEM_SHUTDOWN_PARAM_OUTPUT_C_GRAY != 0
                    consentName: qsTr("出力コンセントC")
                    masterAgent_visible: rectangle_ParamView.masterC_visible
                    slaveAgent_visible: false
                    master_waittime_sec: rectangle_ParamView.master_waittime
                    master_delaytime_sec: rectangle_ParamView.master_delaytime
                    master_execCmdtime_sec: rectangle_ParamView.master_execCmdtime
                    master_osShutdowntime_sec: rectangle_ParamView.master_osShutdowntime
                    otherDevice_stoptime_sec: rectangle_ParamView.other_deviceC_time
                }

                Rectangle {
                    id: rectangle_Backuptime
                    color: "#ffffff"
                    border.width: 1
                    height: 15
                    visible: ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME_GRAY != 0
                    x: rectangle_ParamView.powerFailureX
                    width: column.width - x

                    Label {
                        id: label1_backuptime
                        anchors.fill: parent
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: qsTr("停電時最大バックアップ時間") + " "
                              + qsTr("%1分").arg(rectangle_ParamView.max_backup_minute)
                    }
                }
            }

            Item {
                id: item_dispArea
                z: -1
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: 50
                height: column.height

                Repeater {
                    model: [timeLineComponent_OutputA, timeLineComponent_OutputB,
                        timeLineComponent_OutputC]
                    Rectangle {
                        color: "#cadaf2"
                        z: -2
                        x: modelData.x
                        y: modelData.y
                        width: modelData.width
                        height: modelData.height
                        visible: modelData.visible
                    }
                }

                Rectangle {
                    id: rectangle_start
                    color: "#FFFFFF"
                    border.width: 2
                    border.color: "#ff0000"
                    // Wide enough for the text in every language.
                    width: Math.max(80, label_start.implicitWidth + 8)
                    height: Math.max(14, label_start.implicitHeight)
                    y: 16
                    x: rectangle_ParamView.powerFailureX - width / 2
                    Label {
                        id: label_start
                        anchors.fill: parent
                        color: "#ff0000"
                        font.pointSize: 10
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: qsTr("停電")
                    }
                }
                Rectangle {
                    id: rectangle_shutdownstart
                    color: "#FFFFFF"
                    border.width: 2
                    border.color: "#ff0000"
                    // Wide enough for the text in every language.
                    width: Math.max(96, label_shutdownstart.implicitWidth + 8)
                    height: Math.max(14, label_shutdownstart.implicitHeight)
                    y: 1
                    x: rectangle_ParamView.shutdownStartX - width / 2
                    Label {
                        id: label_shutdownstart
                        anchors.fill: parent
                        color: "#ff0000"
                        font.pointSize: 10
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: qsTr("シャットダウン開始")
                    }
                }
                Rectangle {
                    id: rectangle_shutdownend
                    color: "#FFFFFF"
                    border.width: 2
                    border.color: "#ff0000"
                    // Wide enough for the text in every language.
                    width: Math.max(100, label_shutdownend.implicitWidth + 8)
                    height: Math.max(14, label_shutdownend.implicitHeight)
                    y: 16
                    x: rectangle_ParamView.upsStopX - width / 2
                    visible: rectangle_ParamView.upsShutdownBar_visible
                    Label {
                        id: label_shutdownend
                        anchors.fill: parent
                        color: "#ff0000"
                        font.pointSize: 10
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: qsTr("UPS運転停止")
                    }
                }

                Rectangle {
                    id: rectangle_redline_shutdownstart
                    color: "#ff0000"
                    z: -1
                    width: 2
                    y: 15
                    x: rectangle_ParamView.shutdownStartX
                    height: 25 + rectangle_ParamView.linesHeight
                }
                Rectangle {
                    id: rectangle_redline
                    color: "#ff0000"
                    z: -1
                    width: 2
                    y: 30
                    x: rectangle_ParamView.powerFailureX
                    height: 10 + rectangle_ParamView.linesHeight
                }
                Rectangle {
                    id: rectangle_redline_shutdownend
                    color: "#ff0000"
                    z: -1
                    width: 2
                    y: 30
                    x: rectangle_ParamView.upsStopX
                    height: 10 + rectangle_ParamView.linesHeight
                    visible: rectangle_ParamView.upsShutdownBar_visible
                }

                Component.onCompleted: rectangle_ParamView.timelineRefresh()
            }
        }
    }
}
