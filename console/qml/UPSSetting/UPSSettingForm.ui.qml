import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"
import "../CommonComponent/UpsSelectComp"

Item {
    id: item1
    width: 824
    height: 660

    property string select_port: ""
    property string select_ups: ""
    property var readOnlyList: [sectionBatteryAutoTest, sectionSensitivity, sectionBatteryChangeDate,
        buttonOKCancelComponentBatteryChangeDate]

    property alias batteryAutoListModel: batteryAutoListModel
    property alias voltageListModel: voltageListModel
    property alias sensitivityListModel: sensitivityListModel
    property alias upsSelect: upsSelectComp
    property alias batteryAutoTest: comboBoxBatteryAutoTestList
    property alias voltage: comboBoxVoltageList
    property alias sensitivity: comboBoxSensitivityList
    property alias rectangleOutputVoltage: rectangleOutputVoltage
    property alias rectangleInputSensitivity: rectangleInputSensitivity
    property alias buttonBatteryAutoTestApply: buttonBatteryAutoTestApply
    property alias buttonBatteryAutoTestCancel: buttonBatteryAutoTestCancel
    property alias buttonSensitivityApply: buttonSensitivityApply
    property alias buttonSensitivityCancel: buttonSensitivityCancel
    property alias buttonBatteryChangeDateOk: buttonOKCancelComponentBatteryChangeDate.buttonOk
    property alias buttonBatteryChangeDateCancel: buttonOKCancelComponentBatteryChangeDate.buttonCancel
    property alias textFieldUseUpsDate: textFieldUseUpsDate
    property alias textFieldChangeBattery: textFieldChangeBattery
    property alias textFieldNextChangeBattery: textFieldNextChangeBattery
    property alias toolButtonUseUpsDate: toolButtonUseUpsDate
    property alias toolButtonChangeBattery: toolButtonChangeBattery
    property alias toolButtonNextChangeBattery: toolButtonNextChangeBattery
    property alias calendarUseUpsDate: calendarUseUpsDate
    property alias calendarChangeBattery: calendarChangeBattery
    property alias calendarNextChangeBattery: calendarNextChangeBattery
    property alias labelbatteryexChange: label14
    property alias secBatteryAutoTest: sectionBatteryAutoTest.enabled
    property alias secSensitivity: sectionSensitivity.enabled
    property alias secBatteryChangeDate: sectionBatteryChangeDate.enabled
    property alias buttonBatteryChangeDate: buttonOKCancelComponentBatteryChangeDate.enabled

    ListModel {
        id: batteryAutoListModel
        ListElement { text: qsTr("しない") }
        ListElement { text: qsTr("する") }
    }
    ListModel { id: voltageListModel }
    ListModel { id: sensitivityListModel }

    TitleFrame {
        id: rectangleTitleFrame
        label_menu_title: qsTr("UPS設定")
        height: 620

        SectionFrame {
            id: sectionUpsSelect
            section_title: qsTr("UPS選択")
            anchors.top: rectangleTitleFrame.top

            UpsSelectComp {
                id: upsSelectComp
                model: topPageInfoUpsListModel
                anchors.top: sectionUpsSelect.rectangle_title_area.bottom
                height: childrenRect.height
            }
        }

        SectionFrame {
            id: sectionBatteryAutoTest
            section_title: qsTr("バッテリ自動テスト")
            anchors.top: sectionUpsSelect.bottom

            Item {
                anchors.top: sectionBatteryAutoTest.rectangle_title_area.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                height: 34
                ComboBox {
                    id: comboBoxBatteryAutoTestList
                    // Read by its section's title; the entry chosen is its value.
                    Accessible.name: sectionBatteryAutoTest.section_title
                    Accessible.description: currentText
                    x: 135
                    width: 150
                    anchors.verticalCenter: parent.verticalCenter
                    model: batteryAutoListModel
                    enabled: typeof ITEM_UPS_SETTING_AUTO_TEST_SELECT_GRAY !== "undefined"
                             && ITEM_UPS_SETTING_AUTO_TEST_SELECT_GRAY != 0
                }
                Button {
                    id: buttonBatteryAutoTestApply
                    text: qsTr("適用")
                    anchors.left: comboBoxBatteryAutoTestList.right
                    anchors.leftMargin: 50
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: comboBoxBatteryAutoTestList.enabled
                }
                Button {
                    id: buttonBatteryAutoTestCancel
                    text: qsTr("キャンセル")
                    anchors.left: buttonBatteryAutoTestApply.right
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: comboBoxBatteryAutoTestList.enabled
                }
            }
        }

        SectionFrame {
            id: sectionSensitivity
            section_title: qsTr("出力電圧/入力感度")
            anchors.top: sectionBatteryAutoTest.bottom

            Column {
                anchors.top: sectionSensitivity.rectangle_title_area.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                Item {
                    id: rectangleOutputVoltage
                    width: parent.width
                    height: 34
                    Label {
                        id: labelVoltage
                        width: 129
                        horizontalAlignment: Text.AlignRight
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("電圧(V)")
                    }
                    ComboBox {
                        id: comboBoxVoltageList
                        Accessible.name: labelVoltage.text
                        Accessible.description: currentText
                        x: 135
                        width: 150
                        anchors.verticalCenter: parent.verticalCenter
                        model: voltageListModel
                    }
                }
                Item {
                    id: rectangleInputSensitivity
                    width: parent.width
                    height: 30
                    Label {
                        id: labelSensitivity
                        width: 130
                        horizontalAlignment: Text.AlignRight
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("感度")
                    }
                    ComboBox {
                        id: comboBoxSensitivityList
                        Accessible.name: labelSensitivity.text
                        Accessible.description: currentText
                        x: 136
                        width: 150
                        anchors.verticalCenter: parent.verticalCenter
                        model: sensitivityListModel
                    }
                    Button {
                        id: buttonSensitivityApply
                        text: qsTr("適用")
                        height: 23
                        anchors.left: comboBoxSensitivityList.right
                        anchors.leftMargin: 48
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Button {
                        id: buttonSensitivityCancel
                        text: qsTr("キャンセル")
                        height: 23
                        anchors.left: buttonSensitivityApply.right
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }

        SectionFrame {
            id: sectionBatteryChangeDate
            section_title: qsTr("前回のバッテリ使用開始日(交換日)")
            anchors.top: sectionSensitivity.bottom

            Column {
                id: dateArea
                anchors.top: sectionBatteryChangeDate.rectangle_title_area.bottom
                anchors.left: parent.left
                anchors.right: parent.right

                Row {
                    id: row2
                    width: parent.width
                    Column {
                        width: 290
                        spacing: 2
                        Label {
                            id: labelUseUpsDate
                            width: parent.width; height: 30
                            horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                            text: qsTr("UPS使用開始日:")
                        }
                        Label {
                            id: labelChangeBattery
                            width: parent.width; height: 30
                            horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                            text: qsTr("バッテリ交換日:")
                        }
                        Label {
                            width: parent.width; height: 30
                            horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                            text: qsTr("前回のバッテリ交換日:")
                        }
                        Label {
                            id: labelNextChangeBattery
                            width: parent.width; height: 30
                            horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                            text: qsTr("次回のバッテリ交換日(予定日):")
                        }
                    }
                    Column {
                        id: rightColumn
                        width: row2.width - 290
                        spacing: 2
                        Row {
                            height: 30
                            spacing: 10
                            TextField {
                                id: textFieldUseUpsDate; width: 150; readOnly: true; text: "2014-12-31"
                                // Read by its date, or while empty by its label.
                                Accessible.name: labelUseUpsDate.text
                            }
                            ToolButton {
                                id: toolButtonUseUpsDate
                                width: 28; height: 28
                                iconSource: "qrc:/images/resource/calendaricon.png"
                                text: qsTr("カレンダー"); tooltip: qsTr("カレンダー"); iconName: qsTr("カレンダー")
                            }
                        }
                        Row {
                            height: 30
                            spacing: 10
                            TextField {
                                id: textFieldChangeBattery; width: 150; readOnly: true; text: "2015-12-31"
                                // Read by its date, or while empty by its label.
                                Accessible.name: labelChangeBattery.text
                            }
                            ToolButton {
                                id: toolButtonChangeBattery
                                width: 28; height: 28
                                iconSource: "qrc:/images/resource/calendaricon.png"
                                text: qsTr("カレンダー"); tooltip: qsTr("カレンダー"); iconName: qsTr("カレンダー")
                            }
                        }
                        Label {
                            id: label14
                            width: 150
                            height: 30
                            verticalAlignment: Text.AlignVCenter
                            text: typeof ITEM_UPS_SETTING_BATTERY_REPLACEMENT_LAST_DATE === "undefined"
                                  ? "" : ITEM_UPS_SETTING_BATTERY_REPLACEMENT_LAST_DATE
                        }
                        Row {
                            height: 30
                            spacing: 10
                            TextField {
                                id: textFieldNextChangeBattery; width: 150; readOnly: true; text: "2015-12-31"
                                // Read by its date, or while empty by its label.
                                Accessible.name: labelNextChangeBattery.text
                            }
                            ToolButton {
                                id: toolButtonNextChangeBattery
                                width: 28; height: 28
                                iconSource: "qrc:/images/resource/calendaricon.png"
                                text: qsTr("カレンダー"); tooltip: qsTr("カレンダー"); iconName: qsTr("カレンダー")
                            }
                        }
                    }
                }
                ButtonOKCancelComponent {
                    id: buttonOKCancelComponentBatteryChangeDate
                    height: 30
                    anchors.right: parent.right
                    anchors.rightMargin: 5
                }
            }
            InputCalendar {
                id: calendarUseUpsDate
                x: dateArea.x + rightColumn.x + 10
                y: dateArea.y + 30
                z: 10
            }
            InputCalendar {
                id: calendarChangeBattery
                x: dateArea.x + rightColumn.x + 10
                y: dateArea.y + 63
                z: 10
            }
            InputCalendar {
                id: calendarNextChangeBattery
                x: dateArea.x + rightColumn.x + 10
                y: dateArea.y + 127
                z: 10
            }
        }
    }
}
