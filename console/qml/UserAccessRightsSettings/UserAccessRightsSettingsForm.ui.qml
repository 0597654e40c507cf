import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

Item {
    id: userAccessRightsSettingsForm

    property alias newButton: userAccessRightsList.sectionFrameNewButton
    property alias logButton: userAccessRightsList.sectionFrameLogButton
    property alias okCancelButton: buttonOkCancelComponent
    property alias logCloseButton: button_close_log
    property alias userAccessListTable: userAccessListTable
    property alias userAccessTableView: userAccessListTable.userAccessTableView
    property alias userAccessAuthorityAcountArea: userAccessAuthorityAcountArea
    property alias userAccessAuthorityCheckBoxArea: userAccessAuthorityCheckBoxArea1
    property alias checkBoxList: userAccessAuthorityCheckBoxArea1.checkBoxList
    property alias authIDList: userAccessAuthorityCheckBoxArea1.authIDList
    property alias loginField: userAccessAuthorityAcountArea.loginField
    property alias passField1: userAccessAuthorityAcountArea.passField1
    property alias passField2: userAccessAuthorityAcountArea.passField2
    property alias radioFull: userAccessAuthorityAcountArea.radioFull
    property alias radioRead: userAccessAuthorityAcountArea.radioRead
    property alias radioCustom: userAccessAuthorityAcountArea.radioCustom
    property alias userAccessLogTable: logTable.tableViewUserAccessLog
    property alias frameSettingArea: settingArea
    property var readOnlyList: [userAccessRightsList.sectionFrameNewButton, settingArea,
        buttonOkCancelComponent.buttonOk]

    TitleFrame {
        id: title
        label_menu_title: qsTr("ユーザアクセス権設定")

        SectionFrame {
            id: userAccessRightsList
            objectName: "userAccessRightsList"
            anchors.top: title.top
            section_title: qsTr("ユーザアクセス権")
            sectionFrameNewButton.visible: true
            sectionFrameLogButton.visible: true

            UserAccessListTable {
                id: userAccessListTable
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: 222
            }
        }

        SectionFrame {
            id: logArea
            anchors.top: userAccessRightsList.bottom
            // Room below for the Close button inside the frame.
            height: title.height - (userAccessRightsList.y + userAccessRightsList.height) - 80
            section_title: qsTr("ログ")
            visible: false

            UserAccessLogTable {
                id: logTable
                anchors.fill: parent
            }
        }

        Button {
            id: button_close_log
            objectName: "userAccessLogClose"
            text: qsTr("閉じる")
            anchors.right: parent.right
            anchors.rightMargin: 5
            anchors.top: logArea.bottom
            anchors.topMargin: 10
            height: 22
            visible: false
        }

        SectionFrame {
            id: settingArea
            objectName: "userAccessSettingArea"
            anchors.top: userAccessRightsList.bottom
            section_title: qsTr("ユーザアクセス権設定")
            visible: false

            UserAccessAuthorityAcountArea {
                id: userAccessAuthorityAcountArea
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.topMargin: 5
                width: parent.width / 2
            }

            UserAccessAuthorityCheckBoxArea {
                id: userAccessAuthorityCheckBoxArea1
                anchors.left: userAccessAuthorityAcountArea.right
                anchors.top: userAccessAuthorityAcountArea.top
                width: parent.width / 2
                height: userAccessAuthorityAcountArea.height
                enabled: userAccessAuthorityAcountArea.radioCustom.checked
                checkBoxEnabled: userAccessAuthorityAcountArea.radioCustom.checked
            }
        }

        ButtonOKCancelComponent {
            id: buttonOkCancelComponent
            objectName: "userAccessOkCancel"
            anchors.top: settingArea.bottom
            anchors.right: parent.right
            anchors.rightMargin: 5
            anchors.topMargin: 10
            height: 30
            visible: false
        }
    }

    states: [
        State {
            name: "UserAccessRightsEdit"
            PropertyChanges { target: settingArea; visible: true }
            PropertyChanges { target: buttonOkCancelComponent; visible: true }
            // The edited row is the one chosen when editing began.
            PropertyChanges { target: userAccessRightsList; enabled: false }
        },
        State {
            name: "UserAccessRightsLog"
            PropertyChanges { target: logArea; visible: true }
            PropertyChanges { target: button_close_log; visible: true }
            PropertyChanges { target: userAccessRightsList; enabled: false }
        }
    ]
}
