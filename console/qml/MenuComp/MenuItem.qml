import QtQuick 2.5

// One entry of the side menu: a header or a sub-entry.
Item {
    id: menuItem1

    property string fontName: "Arial"
    property int fontSize: 10
    property color fontColor: "black"
    property bool fontBold: false
    property string text: "NOT SET"
    property var screenId
    property color bgColor: "#ffffff"
    property color bgSeleced: "#0350bb"
    property color bgPressed: "#0094ff"
    property color bgActive: "#0350bb"
    property color selectedTextColor: "#ffffff"
    property bool selected: false
    property bool selectable: true
    property int textIndent: 0

    signal clicked

    width: 200
    height: 40
    clip: true
    activeFocusOnTab: false

    // Assistive tools read the entry by its caption and are told it is
    // selected while it shows chosen (the page shown and its group's
    // heading), and their press does what a click does (nothing on a greyed
    // entry).
    Accessible.role: Accessible.MenuItem
    Accessible.name: text
    Accessible.selectable: selectable
    Accessible.selected: selected
    Accessible.onPressAction: {
        if (enabled)
            menuItem1.clicked()
    }

    Keys.onPressed: {
        if (event.key === Qt.Key_Return) {
            event.accepted = true
            menuItem1.clicked()
        }
    }

    Rectangle {
        id: backRectangle
        anchors.fill: parent
        anchors.margins: 2
        color: menuItem1.bgColor
        border.width: 0
    }

    // An entry too wide for the menu in some language takes a smaller size
    // before it would be elided.
    Text {
        id: itemText
        text: menuItem1.text
        fontSizeMode: Text.HorizontalFit
        minimumPointSize: 7
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: menuItem1.fontColor
        font.family: menuItem1.fontName
        font.pointSize: menuItem1.fontSize
        font.bold: menuItem1.fontBold
        anchors.fill: parent
        anchors.leftMargin: menuItem1.textIndent + 8
        anchors.rightMargin: 8
        anchors.topMargin: 4
        anchors.bottomMargin: 4
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: menuItem1.clicked()
    }

    Rectangle {
        id: focusRectangle
        anchors.fill: parent
        color: "#00000000"
        border.width: 2
        border.color: "#7d7d7d"
        visible: menuItem1.activeFocus
    }

    // The first state whose condition holds wins: pressed, then selected,
    // then hovered.
    states: [
        State {
            name: "pressed"
            when: mouseArea.pressed
            PropertyChanges { target: backRectangle; color: menuItem1.bgPressed }
        },
        State {
            name: "selected"
            when: menuItem1.selected
            PropertyChanges { target: backRectangle; color: menuItem1.bgSeleced }
            PropertyChanges { target: itemText; color: menuItem1.selectedTextColor }
        },
        State {
            name: "active"
            when: mouseArea.containsMouse && !menuItem1.selected
            PropertyChanges { target: backRectangle; border.width: 2; border.color: menuItem1.bgActive }
        }
    ]
}
