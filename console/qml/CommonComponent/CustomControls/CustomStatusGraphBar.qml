import QtQuick 2.5
import QtQuick.Controls.Styles 1.4
import QtQuick.Controls 1.4

// One measurement on a linear scale of five steps from scaleNum, with a lower
// and an upper limit line; the fill turns red outside the limits.
Rectangle {
    id: progressBar

    property alias progWidth: progressBar.width
    property alias progHeight: progressBar.height
    property real progValue: 0
    property real progMaxValue: scaleOffset === 0 ? 100 : 5 * scaleOffset
    property int scaleNum: 0
    property int scaleOffset: 50
    property int lowerLimit: 0
    property int upperLimit: 0

    // pixels per value unit
    readonly property real unitWidth: width / progMaxValue

    function limitX(limit) {
        return (limit - scaleNum) * unitWidth
    }
    function limitVisible(limit) {
        return !(width < limitX(limit)) && limit > scaleNum
    }

    width: 100
    height: 25
    color: "#e2edfa"
    radius: 1

    Rectangle {
        id: upperLimitBar
        color: "black"
        width: 1
        height: progressBar.height
        z: 1
        x: progressBar.limitX(progressBar.upperLimit)
        visible: progressBar.limitVisible(progressBar.upperLimit)
    }

    Rectangle {
        id: lowerLimitBar
        color: "black"
        width: 1
        height: progressBar.height
        z: 1
        x: progressBar.limitX(progressBar.lowerLimit)
        visible: progressBar.limitVisible(progressBar.lowerLimit)
    }

    Rectangle {
        id: progress
        readonly property real fillWidth: (progressBar.progValue - progressBar.scaleNum) * progressBar.unitWidth
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        height: progressBar.height * 0.7
        radius: 1
        width: progressBar.width < fillWidth ? progressBar.width : fillWidth
        color: progressBar.lowerLimit <= progressBar.progValue && progressBar.progValue <= progressBar.upperLimit
               ? "#3987f3" : "red"

        Text {
            id: scale1
            text: String(progressBar.scaleNum + 0 * progressBar.scaleOffset)
            font.bold: true
            font.pointSize: 9
            anchors.left: progress.left
            anchors.leftMargin: progressBar.width * 0 / 5 - 8
            anchors.top: progress.top
        }
        Text {
            id: scale2
            text: String(progressBar.scaleNum + 1 * progressBar.scaleOffset)
            font.bold: true
            font.pointSize: 9
            anchors.left: progress.left
            anchors.leftMargin: progressBar.width * 1 / 5 - 8
            anchors.top: progress.top
        }
        Text {
            id: scale3
            text: String(progressBar.scaleNum + 2 * progressBar.scaleOffset)
            font.bold: true
            font.pointSize: 9
            anchors.left: progress.left
            anchors.leftMargin: progressBar.width * 2 / 5 - 8
            anchors.top: progress.top
        }
        Text {
            id: scale4
            text: String(progressBar.scaleNum + 3 * progressBar.scaleOffset)
            font.bold: true
            font.pointSize: 9
            anchors.left: progress.left
            anchors.leftMargin: progressBar.width * 3 / 5 - 8
            anchors.top: progress.top
        }
        Text {
            id: scale5
            text: String(progressBar.scaleNum + 4 * progressBar.scaleOffset)
            font.bold: true
            font.pointSize: 9
            anchors.left: progress.left
            anchors.leftMargin: progressBar.width * 4 / 5 - 8
            anchors.top: progress.top
        }
        Text {
            id: scale6
            text: String(progressBar.scaleNum + 5 * progressBar.scaleOffset)
            font.bold: true
            font.pointSize: 9
            anchors.left: progress.left
            anchors.leftMargin: progressBar.width * 5 / 5 - 8
            anchors.top: progress.top
        }
    }
}
