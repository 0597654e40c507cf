import QtQuick 2.4
import QtQuick.Dialogs 1.2

// The console's one message box: OK, or OK and Cancel when isCancel is set.
// Users attach their own handlers to accepted (OK) and rejected (Cancel).
MessageDialog {
    id: messageDialog

    property bool isCancel: false
    property alias dialogText: messageDialog.text

    title: qsTr("VYX")
    modality: Qt.ApplicationModal
    standardButtons: isCancel ? (StandardButton.Ok | StandardButton.Cancel) : StandardButton.Ok

    onAccepted: {
    }
}
