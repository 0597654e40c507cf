import QtQuick 2.4

// A labelled progress bar with the value in percent below it.
Item {
    id: root

    property int progValue: 20
    property int progMax: 100

    anchors.left: parent ? parent.left : undefined
    anchors.leftMargin: 10
    anchors.right: parent ? parent.right : undefined
    anchors.rightMargin: 10
    height: column.height

    Column {
        id: column
        width: parent.width
        spacing: 5

        Text {
            text: "処理中"
            font.pixelSize: 15
        }

        Rectangle {
            id: baseBar
            width: root.width
            height: 20
            radius: 5
            border.color: "#777777"
            gradient: Gradient {
                GradientStop { position: 0; color: "#ffffff" }
                GradientStop { position: 0.63; color: "#bbbbbb" }
                GradientStop { position: 1; color: "#cccccc" }
            }

            Rectangle {
                id: valueBar
                height: 18
                radius: 5
                anchors.verticalCenter: parent.verticalCenter
                width: root.progMax >= root.progValue ? root.width / root.progMax * root.progValue
                                                      : root.width
                gradient: Gradient {
                    GradientStop { position: 0; color: "#B1E8F5" }
                    GradientStop { position: 0.3; color: "#B1E8F5" }
                    GradientStop { position: 0.6; color: "#134CB7" }
                    GradientStop { position: 0.7; color: "#134CB7" }
                    GradientStop { position: 1; color: "#4B7FDF" }
                }
                Behavior on width {
                    NumberAnimation { duration: 300; easing.type: Easing.OutCubic }
                }
            }
        }

        Item {
            width: root.width
            height: 15
            Text {
                anchors.centerIn: parent
                text: root.progValue + "%"
                font.pixelSize: 15
            }
        }
    }
}
