import QtQuick 2.4
import QtQuick.Dialogs 1.2

Dialog {
    id: dialog

    title: "ユーザ登録"
    width: 600
    height: 100
    standardButtons: StandardButton.Ok | StandardButton.Cancel

    UserRegistComponent {
        width: parent ? parent.width : 600
    }
}
