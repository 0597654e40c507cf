import QtQuick 2.4
import QtQuick.Controls 1.3
import "../../CommonComponent/CustomControls"

// One phase bar of a time line row: its duration as text when the bar is wide
// enough for it, the caption and duration in a box on hover.
Rectangle {
    id: segment

    property string caption: ""
    property int seconds: 0
    property int pixels: 0
    // Power-failure delays under a minute read in seconds; every other phase
    // reads in minutes.
    property bool secondsBelowMinute: false
    // Row position from which the hover box is moved left, so that it stays
    // inside the row.
    property real tipLimit: 0
    property alias toolTip: toolTipArea
    property alias textLabel: label_text
    readonly property real longTextWidth: measure_long.width
    readonly property real shortTextWidth: measure_short.width

    // Minutes to one decimal at most: 10 s is "0.2", never a long fraction.
    property string shortText: (secondsBelowMinute && seconds < 60)
                               ? qsTr("%1秒").arg(seconds)
                               : qsTr("%1分").arg(Math.round(seconds / 6) / 10)
    property string longText: caption + " " + shortText

    width: pixels === 0 ? 1 : pixels
    height: parent ? parent.height : 14

    // Never seen: they give the natural widths of the two texts.
    Label {
        id: measure_long
        text: segment.longText
        font.pointSize: 10
        color: "#00000000"
    }
    Label {
        id: measure_short
        text: segment.shortText
        font.pointSize: 10
        color: "#00000000"
    }

    Label {
        id: label_text
        anchors.fill: parent
        anchors.margins: 5
        font.pointSize: 10
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        visible: segment.seconds !== 0
        text: segment.width > measure_long.width ? segment.longText
              : segment.width > measure_short.width ? segment.shortText : ""
    }

    ToolTip {
        id: toolTipArea
        anchors.fill: parent
        text: segment.longText
        onHoveredChanged: {
            console.debug("x:" + segment.x)
            rectLabel.x = segment.x > segment.tipLimit ? segment.tipLimit - segment.x : 0
        }
    }
}
