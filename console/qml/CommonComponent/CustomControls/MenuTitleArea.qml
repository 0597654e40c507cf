import QtQuick 2.4
import QtQuick.Controls 1.3

// The title row of a screen: its title in large type.
Rectangle {
    id: rectangle_title_area

    property alias label_menu_title: label_menu_title.text

    width: 100
    height: 45
    color: "#00000000"
    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.rightMargin: 2

    // Its line ends 3 px above the frame in every script (a CJK line is
    // taller than a Latin one); a title too long is elided with a tooltip.
    Label {
        id: label_menu_title
        text: qsTr("")
        font.pointSize: 20
        anchors.left: parent.left
        anchors.leftMargin: 5
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 3
        verticalAlignment: Text.AlignBottom
        elide: Text.ElideRight
    }
    ToolTip {
        anchors.fill: label_menu_title
        text: label_menu_title.text
        enabled: label_menu_title.truncated
        acceptedButtons: Qt.NoButton
    }
}
