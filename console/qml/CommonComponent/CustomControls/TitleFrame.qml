import QtQuick 2.4
import QtQuick.Controls 1.3

// The bordered frame of a content screen with its title row standing above it.
Rectangle {
    id: titleFrame

    property alias label_menu_title: rectangle_title_area.label_menu_title
    property alias label_menu_height: rectangle_title_area.height

    width: 770
    height: 620
    color: "#00000000"
    border.width: 1
    anchors.top: parent ? parent.top : undefined
    anchors.topMargin: rectangle_title_area.height
    anchors.left: parent ? parent.left : undefined
    anchors.leftMargin: 5

    MenuTitleArea {
        id: rectangle_title_area
        anchors.top: parent.top
        anchors.topMargin: -height
    }
}
