import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

Item {
    id: communicationSettingForm

    property alias buttonDefault: buttonDefault
    property alias buttonUpsAddPort: buttonUpsAddPort
    property alias buttonUpsAutoSelect: buttonUpsAutoSelect
    property alias tableViewUpsPortSetup: tableViewUpsPortSetup
    property alias comboBoxBroadcastActList: comboBoxBroadcastActList
    property alias spinBoxDaraReload: spinBoxDaraReload
    property alias spinBoxLogOffTime: spinBoxLogOffTime
    property alias doropdownComSearchType: doropdownComSearchType
    property alias buttonApplayUpsPort: buttonOKCancelComponentUpsPort.buttonOk
    property alias buttonCancelUpsPort: buttonOKCancelComponentUpsPort.buttonCancel
    property alias buttonApplySetting: buttonOKCancelComponentSetting.buttonOk
    property alias buttonCancelSetting: buttonOKCancelComponentSetting.buttonCancel
    property alias addComportComboBox: comboBox1
    property alias accessPortField: textField5.valueField
    property alias remoteAccessCheck: checkBox1
    property alias actBroadcastListModel: actBroadcastListModel
    property alias commUPSPortListModel: commUPSPortListModel
    property alias commUPSComSearchTypeModel: commUPSComSearchTypeModel
    property alias columnNo: columnNo
    property alias columnAccessPort: columnAccessPort
    property alias columnUpsName: columnUpsName
    property alias columnDelete: columnDelete
    property var readOnlyList: [buttonDefault, sectionUpsSetting, sectionComPortSetting,
        buttonOKCancelComponentSetting, sectionLogOffTime, sectionDaraReload,
        sectionAccessPortSetup]
    property int columnWidthForDeleteString: 60

    ListModel {
        id: actBroadcastListModel
        ListElement {
            text: qsTr("する")
        }
        ListElement {
            text: qsTr("しない")
        }
    }
    ListModel {
        id: commUPSPortListModel
        ListElement {
            text: ""
        }
    }
    ListModel {
        id: commUPSComSearchTypeModel
        ListElement {
            text: qsTr("COMポートは検索しない")
        }
        ListElement {
            text: qsTr("指定されたCOMポートのみ検索する")
        }
        ListElement {
            text: qsTr("すべてのCOMポートを検索する")
        }
    }

    TitleFrame {
        id: rectangleTitleFrame
        label_menu_title: qsTr("通信設定")

        Rectangle {
            id: rectangleDefaultButton
            height: 45
            anchors.top: rectangleTitleFrame.top
            anchors.left: parent.left
            anchors.right: parent.right
            color: "#00000000"
            Button {
                id: buttonDefault
                text: qsTr("初期値")
                anchors.right: parent.right
                anchors.rightMargin: 5
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: 3
            }
        }

        SectionFrame {
            id: sectionUpsSetting
            section_title: qsTr("UPS通信ポート")
            anchors.top: rectangleDefaultButton.bottom

            Rectangle {
                id: rectangleUpsList
                width: parent.width
                height: childrenRect.height
                color: "#00000000"

                ExtensionTableView {
                    id: tableViewUpsPortSetup
                    height: 140
                    width: parent.width
                    model: comSettingListModel
                    rowDelegate: Rectangle {
                        height: 20
                        color: styleData.selected ? "#448" : (styleData.alternate ? "#eee" : "#fff")
                    }
                    TableViewColumn {
                        id: columnNo
                        title: "No"
                        role: "no"
                        width: 40
                    }
                    TableViewColumn {
                        id: columnAccessPort
                        title: qsTr("通信ポート")
                        role: "comPort"
                    }
                    TableViewColumn {
                        id: columnUpsName
                        title: qsTr("UPS型式")
                        role: "upsModel"
                        width: 120
                    }
                    TableViewColumn {
                        id: columnDelete
                        title: qsTr("削除")
                        role: "deleteList"
                        width: columnWidthForDeleteString
                        resizable: false
                    }
                }

                Rectangle {
                    id: rectangleFuncButtonArea
                    height: 30
                    width: parent.width
                    anchors.top: tableViewUpsPortSetup.bottom
                    anchors.topMargin: 5
                    color: "#00000000"

                    Button {
                        id: buttonUpsAutoSelect
                        text: qsTr("自動選択")
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Button {
                        id: buttonUpsAddPort
                        text: qsTr("ポート追加")
                        anchors.right: buttonUpsAutoSelect.left
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    DropdownComponent {
                        id: doropdownComSearchType
                        height: 20
                        caption: qsTr("UPS検出時のCOM検索：")
                        unit: ""
                        comboBox.width: 280
                        model: commUPSComSearchTypeModel
                        anchors.right: buttonUpsAddPort.left
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }

            SectionFrame {
                id: sectionComPortSetting
                section_title: qsTr("通信ポート設定")
                visible: false
                anchors.margins: 5

                Column {
                    width: parent.width
                    Rectangle {
                        width: parent.width
                        height: 40
                        color: "#00000000"
                        Label {
                            id: label2
                            anchors.fill: parent
                            wrapMode: Text.WordWrap
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: qsTr("UPSを接続するCOMポートを選択肢、[適用]ボタンをクリックしてください。")
                        }
                    }
                    Rectangle {
                        width: parent.width
                        height: 40
                        color: "#00000000"
                        Row {
                            anchors.centerIn: parent
                            spacing: 10
                            Label {
                                id: label3
                                text: qsTr("通信ポート")
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            ComboBox {
                                id: comboBox1
                                width: 200
                                Accessible.name: label3.text
                                Accessible.description: currentText
                                model: commUPSPortListModel
                            }
                        }
                    }
                    ButtonOKCancelComponent {
                        id: buttonOKCancelComponentUpsPort
                        height: 30
                        width: parent.width
                    }
                }
            }
        }

        SectionFrame {
            id: sectionAccessPortSetup
            objectName: "accessPortSection"
            section_title: qsTr("ネットワークポート設定")
            anchors.top: sectionUpsSetting.bottom
            anchors.topMargin: 40

            Column {
                width: parent.width
                Rectangle {
                    id: rectangle18
                    width: parent.width
                    height: 40
                    color: "#00000000"
                    Label {
                        id: label8
                        color: "#cc0000"
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: qsTr("※本項目を変更した場合、設定を有効にするために自動的にログオフします。再度ログインしてください。")
                    }
                }
                Row {
                    width: parent.width
                    spacing: 20
                    // The port's field sits 60 pixels into its column, which
                    // holds it whole, so the remark keeps clear of it.
                    Row {
                        id: row2
                        width: 340
                        Column {
                            width: 150
                            spacing: 5
                            Label {
                                width: parent.width
                                height: 30
                                horizontalAlignment: Text.AlignRight
                                verticalAlignment: Text.AlignVCenter
                                text: qsTr("アクセスポート")
                            }
                            Label {
                                width: parent.width
                                height: 30
                                horizontalAlignment: Text.AlignRight
                                verticalAlignment: Text.AlignVCenter
                                objectName: "broadcastLabel"
                                text: qsTr("ブロードキャスト")
                            }
                        }
                        Column {
                            width: 190
                            spacing: 5
                            InputComponent {
                                id: textField5
                                objectName: "accessPortInput"
                                accessibleName: qsTr("アクセスポート")
                                height: 30
                                captionVisible: false
                                unitVisible: false
                                buttonVisible: false
                                valueString: "50001"
                                maximumLength: 5
                                textFieldWidth: 130
                                // A typed sign is kept, so that Submit
                                // refuses "-5" with the port's range.
                                valueValidator: RegExpValidator {
                                    regExp: /-?[0-9]+/
                                }
                            }
                            // Under the port's field, as high as its label.
                            Item {
                                width: parent.width
                                height: 30
                                ComboBox {
                                    id: comboBoxBroadcastActList
                                    objectName: "broadcastCombo"
                                    Accessible.name: qsTr("ブロードキャスト")
                                    Accessible.description: currentText
                                    x: textField5.valueField.parent.x + textField5.valueField.x
                                    width: 130
                                    anchors.verticalCenter: parent.verticalCenter
                                    model: actBroadcastListModel
                                }
                            }
                        }
                    }
                    // The remark takes the rest of the row, so that it wraps
                    // only where a language needs more than the row; its tick
                    // keeps clear of the frame's bottom line.
                    Column {
                        width: parent.width - row2.width - parent.spacing
                        spacing: 2
                        Label {
                            text: qsTr("【備考】")
                        }
                        Label {
                            objectName: "accessPortRemark"
                            width: parent.width
                            leftPadding: 20
                            wrapMode: Text.WordWrap
                            text: qsTr("ネットワークポートをクローズしたい場合は、「0」と入力してください。")
                        }
                        CheckBox {
                            id: checkBox1
                            text: qsTr("リモートアクセス禁止")
                        }
                        Item {
                            width: 1
                            height: 4
                        }
                    }
                }
            }
        }

        SectionFrame {
            id: sectionDaraReload
            section_title: qsTr("データ更新時間")
            anchors.top: sectionAccessPortSetup.bottom
            SpinBoxComponent {
                id: spinBoxDaraReload
                caption: qsTr("データ更新時間")
                unit: qsTr("秒")
                value: 10
                minimumValue: 10
                maximumValue: 60
                stepSize: 1
                textFieldWidth: 100
            }
        }

        SectionFrame {
            id: sectionLogOffTime
            section_title: qsTr("ログオフ時間")
            anchors.top: sectionDaraReload.bottom
            SpinBoxComponent {
                id: spinBoxLogOffTime
                caption: qsTr("ログオフ時間")
                unit: qsTr("分")
                value: 10
                minimumValue: 10
                maximumValue: 60
                stepSize: 1
                textFieldWidth: 100
            }
        }

        ButtonOKCancelComponent {
            id: buttonOKCancelComponentSetting
            height: 30
            anchors.top: sectionLogOffTime.bottom
            anchors.topMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: 5
        }
    }

    states: [
        State {
            name: "StateUPSSetting"
            PropertyChanges {
                target: sectionComPortSetting
                visible: true
            }
            AnchorChanges {
                target: sectionComPortSetting
                anchors.top: rectangleUpsList.bottom
            }
            PropertyChanges {
                target: sectionAccessPortSetup
                visible: false
            }
            PropertyChanges {
                target: sectionDaraReload
                visible: false
            }
            PropertyChanges {
                target: sectionLogOffTime
                visible: false
            }
            PropertyChanges {
                target: buttonOKCancelComponentSetting
                visible: false
            }
            PropertyChanges {
                target: buttonDefault
                visible: false
            }
            PropertyChanges {
                target: rectangleUpsList
                enabled: false
            }
        }
    ]
}
