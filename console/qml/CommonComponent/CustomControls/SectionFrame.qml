import QtQuick 2.4
import QtQuick.Controls 1.3

// A group of controls under a blue title bar, outlined together; the frame's
// height follows its controls, so sections anchored below move with it.
Rectangle {
    id: rectangle1

    property alias section_title: label_section_title.text
    property alias rectangle_title_area: rectangle_title_area
    property alias sectionFrameLogButton: logButton
    property alias sectionFrameDownButton: downButton
    property alias sectionFrameUpButton: upButton
    property alias sectionFrameNewButton: newButton

    color: "#00000000"
    anchors.left: parent ? parent.left : undefined
    anchors.leftMargin: 10
    anchors.right: parent ? parent.right : undefined
    anchors.rightMargin: 10
    anchors.topMargin: rectangle_title_area.height + 10
    height: childrenRect.height - 30

    Rectangle {
        id: rectangle_title_area
        height: 30
        color: "#0350bb"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: -height

        // Centred in the bar: a CJK line is taller than the bar's Latin one,
        // and a title too long for the bar is elided with a tooltip.
        Label {
            id: label_section_title
            text: qsTr("")
            color: "#FFFFFF"
            font.pointSize: 16
            anchors.left: parent.left
            anchors.leftMargin: 5
            anchors.right: titleButtons.left
            anchors.rightMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        ToolTip {
            anchors.fill: label_section_title
            text: label_section_title.text
            enabled: label_section_title.truncated
            acceptedButtons: Qt.NoButton
        }

        Row {
            id: titleButtons
            spacing: 5
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            anchors.rightMargin: 5

            Button {
                id: logButton
                text: qsTr("ログ")
                visible: false
                anchors.verticalCenter: parent.verticalCenter
            }
            Button {
                id: downButton
                text: qsTr("▼")
                width: 30
                visible: false
                anchors.verticalCenter: parent.verticalCenter
            }
            Button {
                id: upButton
                text: qsTr("▲")
                width: 30
                visible: false
                anchors.verticalCenter: parent.verticalCenter
            }
            Button {
                id: newButton
                text: qsTr("新規登録")
                visible: false
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    Rectangle {
        id: outlineHolder
        color: "#00000000"
        height: 0
        anchors.top: parent.top
        anchors.topMargin: -(rectangle_title_area.height + 5)
        anchors.left: parent.left
        anchors.leftMargin: -5
        anchors.right: parent.right
        anchors.rightMargin: -5

        Rectangle {
            id: rectangle_section_outline
            color: "#00000000"
            border.width: 1
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            height: rectangle1.childrenRect.height + 5
        }
    }
}
