import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"
import "../CommonComponent/UpsSelectComp"

Item {
    id: item1
    width: 700
    height: 800

    property string select_id: ""
    property int select_row: 0
    readonly property string buzzerState0: qsTr("ブザーを無効にする")
    readonly property string buzzerState1: qsTr("ブザーを無効にする（バックアップ中のみ）")
    readonly property string buzzerState2: qsTr("ブザーを有効にする")
    property var readOnlyList: [sectionUpsBuzzer, sectionShutdown, sectionSelfTest, sectionOutretB,
        sectionOutretC, sectionSetting]

    property alias upsSelect: upsSelectComp
    property alias buttonBuzzerTest: manualOperation.buttonBuzzerTest
    property alias buzzerSettingDropdown: manualOperation.buzzerSettingDropdown
    property alias button_func_immediate_shutdown: button_func_immediate_shutdown
    property alias buttonSelfTest: buttonSelfTest
    property alias textFieldSelfTestResult: textFieldSelfTestResult
    property alias buttonOutretBStart: buttonOutretBStart
    property alias buttonOutretBStop: buttonOutretBStop
    property alias buttonOutretCStart: buttonOutretCStart
    property alias buttonOutretCStop: buttonOutretCStop
    property alias textFieldOutretBLog: textFieldOutretBLog
    property alias textFieldOutretCLog: textFieldOutretCLog
    property alias importButton: button2
    property alias exportButton: button3
    property alias sectionUpsBuzzer: sectionUpsBuzzer
    property alias sectionShutdown: sectionShutdown
    property alias sectionSelfTest: sectionSelfTest
    property alias sectionOutretB: sectionOutretB
    property alias sectionOutretC: sectionOutretC
    property alias sectionSetting: sectionSetting

    TitleFrame {
        id: titleFrame
        label_menu_title: qsTr("手動操作")
        width: 700
        height: 760

        SectionFrame {
            id: sectionUpsSelect
            section_title: qsTr("UPS選択")
            anchors.top: titleFrame.top

            UpsSelectComp {
                id: upsSelectComp
                model: manualOperateUpsListModel
                anchors.top: sectionUpsSelect.rectangle_title_area.bottom
                height: childrenRect.height
            }
        }

        SectionFrame {
            id: sectionUpsBuzzer
            section_title: qsTr("ブザー")
            anchors.top: sectionUpsSelect.bottom

            ManualOperation {
                id: manualOperation
                buzzerSettingName: sectionUpsBuzzer.section_title
                anchors.top: sectionUpsBuzzer.rectangle_title_area.bottom
                anchors.topMargin: 5
                anchors.left: parent.left
                anchors.leftMargin: 10
            }
        }

        SectionFrame {
            id: sectionShutdown
            section_title: qsTr("即時シャットダウン")
            anchors.top: sectionUpsBuzzer.bottom

            Button {
                id: button_func_immediate_shutdown
                text: qsTr("実行")
                anchors.top: sectionShutdown.rectangle_title_area.bottom
                anchors.topMargin: 5
                anchors.left: parent.left
                anchors.leftMargin: 10
            }
        }

        SectionFrame {
            id: sectionSelfTest
            section_title: qsTr("自己診断テスト")
            anchors.top: sectionShutdown.bottom

            Column {
                anchors.top: sectionSelfTest.rectangle_title_area.bottom
                anchors.topMargin: 5
                anchors.left: parent.left
                anchors.leftMargin: 10

                Item {
                    width: 600
                    height: 30
                    Button {
                        id: buttonSelfTest
                        text: qsTr("実行")
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Row {
                    height: 30
                    spacing: 5
                    Label {
                        id: labelSelfTestResult
                        text: qsTr("結果：")
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    TextField {
                        id: textFieldSelfTestResult
                        width: 420
                        readOnly: true
                        // Read by its text, or while empty by its label.
                        Accessible.name: labelSelfTestResult.text
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }

        SectionFrame {
            id: sectionOutretB
            section_title: qsTr("出力コンセントB (制御あり)")
            anchors.top: sectionSelfTest.bottom

            Column {
                anchors.top: sectionOutretB.rectangle_title_area.bottom
                anchors.topMargin: 5
                anchors.left: parent.left
                anchors.leftMargin: 10
                Row {
                    height: 30
                    spacing: 10
                    Button { id: buttonOutretBStart; text: qsTr("開始") }
                    Button { id: buttonOutretBStop; text: qsTr("停止") }
                }
                Row {
                    height: 30
                    spacing: 5
                    Label { id: labelOutretBLog; text: qsTr("ログ："); anchors.verticalCenter: parent.verticalCenter }
                    TextField {
                        id: textFieldOutretBLog
                        width: 420
                        readOnly: true
                        // Read by its text, or while empty by its label.
                        Accessible.name: labelOutretBLog.text
                        placeholderText: ""
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }

        SectionFrame {
            id: sectionOutretC
            section_title: qsTr("出力コンセントC (制御あり)")
            anchors.top: sectionOutretB.bottom

            Column {
                anchors.top: sectionOutretC.rectangle_title_area.bottom
                anchors.topMargin: 5
                anchors.left: parent.left
                anchors.leftMargin: 10
                Row {
                    height: 30
                    spacing: 10
                    Button { id: buttonOutretCStart; text: qsTr("開始") }
                    Button { id: buttonOutretCStop; text: qsTr("停止") }
                }
                Row {
                    height: 30
                    spacing: 5
                    Label { id: labelOutretCLog; text: qsTr("ログ："); anchors.verticalCenter: parent.verticalCenter }
                    TextField {
                        id: textFieldOutretCLog
                        width: 420
                        readOnly: true
                        // Read by its text, or while empty by its label.
                        Accessible.name: labelOutretCLog.text
                        placeholderText: ""
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }

        SectionFrame {
            id: sectionSetting
            section_title: qsTr("設定情報")
            anchors.top: sectionOutretC.bottom

            Row {
                anchors.top: sectionSetting.rectangle_title_area.bottom
                anchors.topMargin: 5
                anchors.left: parent.left
                anchors.leftMargin: 10
                spacing: 5
                Button { id: button2; text: qsTr("インポート") }
                Button { id: button3; text: qsTr("エクスポート") }
            }
        }
    }
}
