import QtQuick 2.4

// A panel under a title row that a click folds and unfolds.
Item {
    id: accordionPanel

    property bool expanded: true
    property alias title: titleRow

    width: 800
    height: 250

    Rectangle {
        id: titleRow
        color: "white"
        height: 20
        anchors.left: parent.left
        anchors.right: parent.right
        MouseArea {
            anchors.fill: parent
            onClicked: {
                console.debug("onclicked")
                accordionPanel.expanded = !accordionPanel.expanded
            }
        }
    }

    Rectangle {
        id: panel
        color: "#e4e4e4"
        border.width: 2
        clip: true
        anchors.top: titleRow.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: accordionPanel.expanded && accordionPanel.parent
                ? accordionPanel.parent.height - titleRow.height : 0
        Behavior on height {
            NumberAnimation { duration: 100; easing.type: Easing.InOutQuad }
        }
    }
}
