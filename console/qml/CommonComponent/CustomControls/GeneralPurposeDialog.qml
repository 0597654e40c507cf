import QtQuick 2.4
import QtQuick.Dialogs 1.2

// The console's one message box: OK, or OK and Cancel when isCancel is set.
// Users attach their own handlers to accepted (OK) and rejected (Cancel).
// Under QApplication the box reports one OK twice (as the button's click and
// as the widget's own accept), so each open() passes on only its first answer.
Item {
    id: root

    property bool isCancel: false
    property alias dialogText: messageDialog.text
    property alias text: messageDialog.text
    property alias title: messageDialog.title
    property alias modality: messageDialog.modality
    readonly property alias shown: messageDialog.visible
    readonly property alias standardButtons: messageDialog.standardButtons

    signal accepted
    signal rejected

    property bool answered: true
    // The buttons of the question being asked: a page may reset isCancel
    // right after open().
    property bool offersCancel: false

    function open() {
        answered = false
        offersCancel = isCancel
        messageDialog.open()
    }

    function close() {
        messageDialog.close()
    }

    function answer(ok) {
        if (answered)
            return
        answered = true
        if (ok)
            root.accepted()
        else
            root.rejected()
    }

    MessageDialog {
        id: messageDialog
        title: qsTr("VYX")
        modality: Qt.ApplicationModal
        standardButtons: (visible ? root.offersCancel : root.isCancel) ? (StandardButton.Ok | StandardButton.Cancel) : StandardButton.Ok
        onAccepted: root.answer(true)
        onRejected: root.answer(false)
    }
}
