import QtQuick 2.4
import QtQuick.Controls 1.3

// One tile of the UPS selector: a radio button showing one UPS.
Rectangle {
    id: rectangle_ups_select

    property string ups_id: ""
    property alias checked: radioButton_ups_select.checked
    property alias exclusiveGroup: radioButton_ups_select.exclusiveGroup
    property alias ups_select: radioButton_ups_select
    property alias ups_port: label_ups_port
    property alias ups_name: label_ups_name
    property alias ups_status: label_ups_status
    property alias battery_status: label_battery_status
    property alias ups_port_width: rectangle_ups_port.width
    property alias ups_info_status: rectangle_ups_info_status
    property alias ups_info_battery_status: rectangle_ups_info_battery_status

    signal selectUPS(string clicked_id, string clicked_port, string clicked_usp_name)

    height: 20
    color: "#00000000"
    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined

    RadioButton {
        id: radioButton_ups_select
        anchors.fill: parent
        anchors.margins: 1
        activeFocusOnPress: false
        text: ""
        // The row's UPS name, which the button itself does not draw.
        Accessible.name: label_ups_name.text
        onClicked: rectangle_ups_select.selectUPS(rectangle_ups_select.ups_id,
                                                  label_ups_port.text, label_ups_name.text)

        states: [
            State {
                name: "HoverOver"
                when: radioButton_ups_select.hovered && radioButton_ups_select.enabled
                PropertyChanges {
                    target: rectangle_ups_select
                    border.width: 2
                    border.color: "#0446a7"
                }
            },
            State {
                name: "HoverOut"
                when: radioButton_ups_select.enabled && !radioButton_ups_select.hovered
                PropertyChanges {
                    target: rectangle_ups_select
                    border.width: 0
                }
            }
        ]

        Rectangle {
            id: rectangle_ups_text_area
            color: "#00000000"
            anchors.fill: parent
            anchors.leftMargin: 25

            Image {
                id: image_ups_image
                width: 20
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.topMargin: 1
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 1
                source: "qrc:/images/resource/UPS.png"
                fillMode: Image.Stretch
            }

            Rectangle {
                id: rectangle_ups_port
                color: "#00000000"
                width: 51
                anchors.left: image_ups_image.right
                anchors.leftMargin: 6
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                Label {
                    id: label_ups_port
                    font.bold: true
                    font.pointSize: 10
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            Rectangle {
                id: rectangle_ups_name
                color: "#00000000"
                width: 127
                anchors.left: rectangle_ups_port.right
                anchors.leftMargin: 6
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                Label {
                    id: label_ups_name
                    font.bold: true
                    font.pointSize: 10
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            Rectangle {
                id: rectangle_ups_info_status
                color: "#00000000"
                width: 172
                visible: false
                anchors.left: rectangle_ups_name.right
                anchors.leftMargin: 6
                anchors.top: parent.top
                anchors.topMargin: 1
                anchors.bottom: parent.bottom
                anchors.bottomMargin: -1
                Label {
                    id: label_ups_status
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            Rectangle {
                id: rectangle_ups_info_battery_status
                color: "#00000000"
                visible: false
                anchors.left: rectangle_ups_info_status.right
                anchors.leftMargin: 6
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.topMargin: 1
                anchors.bottom: parent.bottom
                anchors.bottomMargin: -1
                Label {
                    id: label_battery_status
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}
