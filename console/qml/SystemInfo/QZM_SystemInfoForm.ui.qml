import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"
import "../CommonComponent/UpsSelectComp"

Item {
    id: systemInfoForm

    property string select_port: ""
    property string select_ups: ""
    property string select_ups_id: ""
    property alias saveButton: button1
    property alias importButton: button2
    property alias exportButton: button3
    property alias upsSelect: upsSelectComp
    property var readOnlyList: [button1, button2, button3]

    TitleFrame {
        id: title
        label_menu_title: qsTr("システム情報")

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
            id: sysInfo
            section_title: qsTr("システム情報の保存")
            anchors.top: upsSelect.bottom

            Label {
                id: note
                anchors.left: parent.left
                anchors.top: sysInfo.top
                anchors.topMargin: 20
                text: qsTr("メンテナンスまたはカスタマーサポートが使用する機能です。")
            }

            Item {
                id: spacer
                height: 20
                anchors.top: note.bottom
                anchors.left: parent.left
                anchors.right: parent.right
            }
        }

        Row {
            anchors.top: sysInfo.bottom
            anchors.right: parent.right
            anchors.margins: 5
            spacing: 5

            Button {
                id: button1
                text: qsTr("保存")
            }
            // Settings are imported and exported from the manual-operation screen.
            Button {
                id: button2
                text: qsTr("インポート")
                visible: false
            }
            Button {
                id: button3
                text: qsTr("エクスポート")
                visible: false
            }
        }
    }
}
