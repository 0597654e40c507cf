import QtQuick 2.4
import QtQuick.Layouts 1.2
import QtQuick.Controls 1.3

// Right-aligned Submit and Cancel; the screen applies or discards.
Item {
    id: buttonOKCancelComponent

    property bool buttonOKEnabled: true
    property bool buttonCancelEnabled: true
    property alias buttonOk: button_ok
    property alias buttonCancel: button_cancel

    signal okClicked
    signal cancelClicked

    anchors.left: parent ? parent.left : undefined
    anchors.leftMargin: 0
    anchors.right: parent ? parent.right : undefined

    Row {
        id: row1
        spacing: 10
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right

        Button {
            id: button_ok
            text: qsTr("適用")
            enabled: buttonOKCancelComponent.buttonOKEnabled
            anchors.verticalCenter: parent.verticalCenter
            onClicked: buttonOKCancelComponent.okClicked()
        }

        Button {
            id: button_cancel
            text: qsTr("キャンセル")
            enabled: buttonOKCancelComponent.buttonCancelEnabled
            anchors.verticalCenter: parent.verticalCenter
            onClicked: buttonOKCancelComponent.cancelClicked()
        }
    }
}
