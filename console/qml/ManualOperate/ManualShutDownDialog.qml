import QtQuick 2.4
import QtQuick.Controls 1.3
import QtQuick.Window 2.2
import "../CommonComponent/CustomControls"

// Confirms the immediate shutdown and asks for the wait before it starts.
Window {
    id: manualShutDownDialog

    property alias okButton: button1
    property alias cancelButton: button2
    property alias delayTimeSpinbox: row_SpinboxParam1

    title: qsTr("即時シャットダウン")
    width: 320
    height: 140
    minimumWidth: 320
    maximumWidth: 320
    minimumHeight: 140
    maximumHeight: 140
    modality: Qt.ApplicationModal
    flags: Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint

    Rectangle {
        anchors.fill: parent
        anchors.margins: 10
        color: "white"

        Column {
            anchors.centerIn: parent
            spacing: 10

            Label {
                id: label_question
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("即時シャットダウンを開始します。\nよろしいですか？\n待機時間")
            }
            SpinBoxComponent {
                id: row_SpinboxParam1
                anchors.horizontalCenter: parent.horizontalCenter
                caption: ""
                captionWidth: 0
                // Named by the question's last line, the wait above it, as
                // its range message is.
                name: label_question.text.split("\n").pop()
                unit: qsTr("秒")
                minimumValue: 0
                maximumValue: 600
                stepSize: 10
                value: 60
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                Button { id: button1; text: qsTr("OK") }
                Button { id: button2; text: qsTr("キャンセル") }
            }
        }
    }

    // Ten seconds a step up to a minute, then whole minutes; nothing between
    // one and two minutes.
    Connections {
        target: row_SpinboxParam1
        function onValueChanged() {
            var spin = row_SpinboxParam1
            if (spin.value <= 60)
                spin.stepSize = 10
            else if (spin.value < spin.maximumValue)
                spin.stepSize = 60
            if (spin.value > 60 && spin.value < 120)
                spin.value = 120
        }
    }
}
