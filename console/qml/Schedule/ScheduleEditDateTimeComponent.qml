import QtQuick 2.5
import QtQuick.Controls 1.4
import "../CommonComponent/CustomControls"

// The stop date above the stop time. The fields do not carry into each other
// and know no month lengths; the check action judges the whole date.
Rectangle {
    id: rectangle2

    property alias year: spinboxParamYear
    property alias month: spinboxParamMonth
    property alias day: spinboxParamDay
    property alias hour: spinboxParamHour
    property alias minute: spinboxParamMinute

    color: "#00000000"
    anchors.left: parent ? parent.left : undefined
    anchors.leftMargin: 0
    anchors.right: parent ? parent.right : undefined
    height: rectangle3.height + rectangle4.height

    Rectangle {
        id: rectangle3
        color: "#00000000"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: row3.height + 5

        Row {
            id: row3
            height: 26
            spacing: 10
            anchors.left: parent.left
            anchors.right: parent.right

            Label {
                id: label4
                text: qsTr("日付")
                anchors.verticalCenter: parent.verticalCenter
            }
            Rectangle {
                id: rectangle1
                color: "#00000000"
                height: 26
                width: rectangle3.width - label4.width - row3.spacing

                Row {
                    id: row2
                    anchors.fill: parent
                    spacing: 5
                    Item {
                        width: 80
                        height: row2.height
                        SpinBoxComponent {
                            id: spinboxParamYear
                            name: qsTr("年")
                            caption: ""
                            captionWidth: 0
                            unit: ""
                            minimumValue: 2016
                            maximumValue: 2037
                            stepSize: 1
                            value: 2016
                            textFieldWidth: 40
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    Label {
                        id: label1
                        text: qsTr("年")
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Item {
                        width: 70
                        height: row2.height
                        SpinBoxComponent {
                            id: spinboxParamMonth
                            name: qsTr("月")
                            caption: ""
                            captionWidth: 0
                            unit: ""
                            minimumValue: 1
                            maximumValue: 12
                            stepSize: 1
                            value: 1
                            textFieldWidth: 30
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    Label {
                        id: label2
                        text: qsTr("月")
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Item {
                        width: 70
                        height: row2.height
                        SpinBoxComponent {
                            id: spinboxParamDay
                            name: qsTr("日")
                            caption: ""
                            captionWidth: 0
                            unit: ""
                            minimumValue: 1
                            maximumValue: 31
                            stepSize: 1
                            value: 1
                            textFieldWidth: 30
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    Label {
                        id: label3
                        text: qsTr("日")
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }

    Rectangle {
        id: rectangle4
        color: "#00000000"
        anchors.top: rectangle3.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: row1.height + 5

        Row {
            id: row1
            height: 20
            spacing: 10
            anchors.left: parent.left
            anchors.right: parent.right

            Label {
                id: label7
                text: qsTr("時間")
                anchors.verticalCenter: parent.verticalCenter
            }
            Item {
                width: 70
                height: row1.height
                SpinBoxComponent {
                    id: spinboxParamHour
                    // Hour and minute share the label beside them; each is
                    // told apart by its part of the time.
                    name: qsTr("時間（時）")
                    caption: ""
                    captionWidth: 0
                    unit: ""
                    minimumValue: 0
                    maximumValue: 23
                    stepSize: 1
                    value: 0
                    textFieldWidth: 30
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Label {
                id: label5
                text: qsTr("：")
                anchors.verticalCenter: parent.verticalCenter
            }
            Item {
                width: 70
                height: row1.height
                SpinBoxComponent {
                    id: spinboxParamMinute
                    name: qsTr("時間（分）")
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
        }
    }
}
