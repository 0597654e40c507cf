import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

Rectangle {
    id: root

    property bool checkBoxEnabled: false
    property var checkBoxList: [tempCheckBoxShutDown, tempCheckBoxShutDownOption, tempCheckBoxscript, tempCheckBoxScheduleReg, tempCheckBoxScheduleSet, tempCheckBoxEventLog, tempCheckBoxDataLog, tempCheckBoxAction, tempCheckBoxUpsStartup, tempCheckBoxUpsSet, tempCheckBoxCommunicationSet, tempCheckBoxManual, tempCheckBoxCommand, tempCheckBoxSync, tempCheckBoxVersion, tempCheckBoxOnline, tempCheckBoxSystemInfo, tempCheckBoxAdminInfo, tempCheckBoxProductPage, tempCheckBoxUserRegister]
    property alias authIDList: ids.authIDList

    function checkBoxCler() {
        for (var i = 0; i < checkBoxList.length; ++i)
            checkBoxList[i].checked = false
    }

    color: "#00000000"
    border.color: "black"
    border.width: 1

    IDList {
        id: ids
    }

    ScrollView {
        anchors.fill: parent
        anchors.margins: 5
        height: root.height - 10

        Column {
            spacing: 5
            CheckBox {
                id: tempCheckBoxShutDown
                objectName: "tempCheckBoxShutDown"
                text: qsTr("シャットダウンパラメータ設定")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxShutDownOption
                objectName: "tempCheckBoxShutDownOption"
                text: qsTr("オプション設定")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxscript
                objectName: "tempCheckBoxscript"
                text: qsTr("スクリプト設定")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxScheduleReg
                objectName: "tempCheckBoxScheduleReg"
                text: qsTr("スケジュール登録")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxScheduleSet
                objectName: "tempCheckBoxScheduleSet"
                text: qsTr("スケジュール設定")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxEventLog
                objectName: "tempCheckBoxEventLog"
                text: qsTr("イベントログ")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxDataLog
                objectName: "tempCheckBoxDataLog"
                text: qsTr("データログ")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxAction
                objectName: "tempCheckBoxAction"
                text: qsTr("アクション設定")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxUpsStartup
                objectName: "tempCheckBoxUpsStartup"
                text: qsTr("UPS起動設定")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxUpsSet
                objectName: "tempCheckBoxUpsSet"
                text: qsTr("UPS設定")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxCommunicationSet
                objectName: "tempCheckBoxCommunicationSet"
                text: qsTr("通信設定")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxManual
                objectName: "tempCheckBoxManual"
                text: qsTr("手動操作")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxCommand
                objectName: "tempCheckBoxCommand"
                text: qsTr("コマンド送信")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxSync
                objectName: "tempCheckBoxSync"
                text: qsTr("同期設定")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxVersion
                objectName: "tempCheckBoxVersion"
                text: qsTr("バージョン情報")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxOnline
                objectName: "tempCheckBoxOnline"
                text: qsTr("オンラインヘルプ")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxSystemInfo
                objectName: "tempCheckBoxSystemInfo"
                text: qsTr("システム情報")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxAdminInfo
                objectName: "tempCheckBoxAdminInfo"
                text: qsTr("管理者情報")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxProductPage
                objectName: "tempCheckBoxProductPage"
                text: qsTr("製品ページ")
                enabled: root.checkBoxEnabled
            }
            CheckBox {
                id: tempCheckBoxUserRegister
                objectName: "tempCheckBoxUserRegister"
                text: qsTr("ユーザ登録ページ")
                enabled: root.checkBoxEnabled
            }
        }
    }
}
