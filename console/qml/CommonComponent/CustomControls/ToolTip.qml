import QtQuick 2.4
import QtQuick.Layouts 1.2
import QtQuick.Controls 1.3

// Shows a framed label right above the area while the pointer is inside it.
MouseArea {
    id: toolTipArea

    property alias text: toolTipLabel.text
    property alias pointSize: toolTipLabel.font.pointSize
    property alias rectLabel: rectLabel

    hoverEnabled: true

    Rectangle {
        id: rectLabel
        border.width: 1
        width: childrenRect.width + 4
        height: childrenRect.height + 4
        anchors.top: parent.top
        anchors.topMargin: -(childrenRect.height + 4)
        visible: toolTipArea.containsMouse

        Label {
            id: toolTipLabel
            anchors.top: parent.top
            anchors.topMargin: 2
            anchors.left: parent.left
            anchors.leftMargin: 2
        }
    }
}
