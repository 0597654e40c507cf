import QtQuick 2.4
import QtQuick.Window 2.2
import QtQuick.Controls 1.3

// A fixed-size modal window with two progress bars and a Cancel button.
Window {
    id: progressDialog

    property alias progressBar1: progressBar1
    property alias progressBar2: progressBar2

    width: 400
    height: 100
    minimumWidth: 400
    maximumWidth: 400
    minimumHeight: 100
    maximumHeight: 100
    modality: Qt.ApplicationModal

    Column {
        anchors.fill: parent
        anchors.topMargin: 5
        spacing: 5
        CustomProgressBar {
            id: progressBar1
        }
        CustomProgressBar {
            id: progressBar2
            visible: false
        }
    }

    Button {
        text: qsTr("キャンセル")
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 5
        onClicked: progressDialog.close()
    }
}
