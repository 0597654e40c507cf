import QtQuick 2.5
import QtQuick.Controls 1.4
import "../CommonComponent/CustomControls"

// Hours and minutes of the start-up delay after the stop. 1665 hours 59
// minutes is the longest delay the agent stores.
Rectangle {
    id: rectangle2

    property alias hour: spinboxParamHour
    property alias minute: spinboxParamMinute

    color: "#00000000"
    anchors.left: parent ? parent.left : undefined
    anchors.leftMargin: 0
    anchors.right: parent ? parent.right : undefined
    height: rectangle3.height

    Rectangle {
        id: rectangle3
        color: "#00000000"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: row1.height + 5

        Row {
            id: row1
            height: 20
            spacing: 10
            anchors.left: parent.left
            anchors.right: parent.right

            Item {
                width: 80
                height: row1.height
                SpinBoxComponent {
                    id: spinboxParamHour
                    name: qsTr("時間")
                    caption: ""
                    captionWidth: 0
                    unit: ""
                    minimumValue: 0
                    maximumValue: 1665
                    stepSize: 1
                    value: 0
                    textFieldWidth: 40
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Label {
                id: label5
                text: qsTr("時間")
                anchors.verticalCenter: parent.verticalCenter
            }
            Item {
                width: 70
                height: row1.height
                SpinBoxComponent {
                    id: spinboxParamMinute
                    name: qsTr("分後")
                    caption: ""
                    captionWidth: 0
                    unit: ""
                    minimumValue: 0
                    maximumValue: 59
                    stepSize: 1
                    value: 0
                    textFieldWidth: 30
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Label {
                id: label7
                text: qsTr("分後")
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
