import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"
import "../CommonComponent/UpsSelectComp"

Item {
    id: sendCommandForm

    property string select_id: ""
    property alias upsSelect: upsSelectComp
    property alias commandTextField: commandArea.commandTextField
    property alias commandSendButton: commandArea.commandSendButton
    property alias commandRecvTextArea: commandArea.commandRecvTextArea
    property var readOnlyList: [sendCommand]

    TitleFrame {
        id: title
        label_menu_title: qsTr("コマンド送信")

        SectionFrame {
            id: upsSelect
            section_title: qsTr("UPS選択")
            anchors.top: title.top

            UpsSelectComp {
                id: upsSelectComp
                model: topPageInfoUpsListModel
                anchors.top: upsSelect.rectangle_title_area.bottom
                height: childrenRect.height
            }
        }

        SectionFrame {
            id: sendCommand
            section_title: qsTr("コマンド")
            anchors.top: upsSelect.bottom
            anchors.bottom: title.bottom
            anchors.bottomMargin: 5

            CommandArea {
                id: commandArea
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: sendCommand.rectangle_title_area.bottom
                anchors.topMargin: 5
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 5
            }
        }
    }
}
