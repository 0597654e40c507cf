import QtQuick 2.4

// The newest lines of the agent's event log. Plain text: the detail texts
// come from the agent and are never read as markup.
Rectangle {
    id: rectangle_log_info

    property alias eventLogText: text_log_info.text

    height: 60
    border.width: 1

    Text {
        id: text_log_info
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 5
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignTop
        font.pixelSize: 12
    }
}
