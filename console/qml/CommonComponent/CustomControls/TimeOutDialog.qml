import QtQuick 2.4

GeneralPurposeDialog {
    dialogText: "タイムアウトのためログオフしました。"
    onAccepted: {
    }
}
