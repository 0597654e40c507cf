import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

// The shutdown options: which UPS conditions make the agent shut down.
Item {
    id: item1
    width: 780
    height: 640

    property alias emergencyShutdownChecked: emergencyShutdownCheckBox.checked
    property alias cancelShutdownChecked: cancelShutdownCheckBox.checked
    property alias errorShutdownChecked: errorShutdownCheckBox.checked
    property alias hardwareChecked: hardwareCheckBox.checked
    property alias outputVoltageChecked: outputVoltageCheckBox.checked
    property alias dcBusChecked: dcBusCheckBox.checked
    property alias overloadChecked: overloadCheckBox.checked
    property alias outputShortChecked: outputShortCheckBox.checked
    property alias batteryOverchargeChecked: batteryOverchargeCheckBox.checked
    property alias batteryInsufficientChecked: batteryInsufficientCheckBox.checked
    property alias tempChecked: tempCheckBox.checked
    property alias fanChecked: fanCheckBox.checked
    property alias transChecked: transCheckBox.checked
    property alias batteryDeteriorationChecked: batteryDeteriorationCheckBox.checked
    property alias selfDiagnosisBatteryChecked: selfDiagnosisBatteryCheckBox.checked
    property alias selfDiagnosisHardwareChecked: selfDiagnosisHardwareCheckBox.checked
    property alias bypassChecked: bypassCheckBox.checked
    property alias connectiongCapacityChecked: connectiongCapacityCheckBox.checked
    property alias buttonOkCancel: buttonOkCancelComponent
    // The check boxes in the agent's order, then the buttons.
    property var readOnlyList: [emergencyShutdownCheckBox, cancelShutdownCheckBox,
        errorShutdownCheckBox, hardwareCheckBox, outputVoltageCheckBox, dcBusCheckBox,
        overloadCheckBox, outputShortCheckBox, batteryOverchargeCheckBox,
        batteryInsufficientCheckBox, tempCheckBox, fanCheckBox, transCheckBox,
        batteryDeteriorationCheckBox, selfDiagnosisBatteryCheckBox,
        selfDiagnosisHardwareCheckBox, bypassCheckBox, connectiongCapacityCheckBox,
        buttonOkCancelComponent]
    property var checkBoxes: [emergencyShutdownCheckBox, cancelShutdownCheckBox,
        errorShutdownCheckBox, hardwareCheckBox, outputVoltageCheckBox, dcBusCheckBox,
        overloadCheckBox, outputShortCheckBox, batteryOverchargeCheckBox,
        batteryInsufficientCheckBox, tempCheckBox, fanCheckBox, transCheckBox,
        batteryDeteriorationCheckBox, selfDiagnosisBatteryCheckBox,
        selfDiagnosisHardwareCheckBox, bypassCheckBox, connectiongCapacityCheckBox]

    TitleFrame {
        id: rectangle_title_frame
        label_menu_title: qsTr("シャットダウンオプション設定")
        height: childrenRect.height - label_menu_height + 5

        Item {
            id: topSpace
            anchors.top: parent.top
            height: 10
            width: 1
        }

        SectionFrame {
            id: sectionEmergency
            section_title: qsTr("緊急シャットダウン")
            anchors.top: topSpace.bottom

            Column {
                anchors.top: sectionEmergency.rectangle_title_area.bottom
                anchors.topMargin: 5
                anchors.left: parent.left
                anchors.leftMargin: 10
                CheckBox {
                    id: emergencyShutdownCheckBox
                    objectName: "emergencyShutdownCheckBox"
                    height: 20
                    text: qsTr("バッテリ残量が低下した場合、ただちにシャットダウンします。")
                }
            }
        }

        SectionFrame {
            id: sectionCancel
            section_title: qsTr("停電遅延時間キャンセルシャットダウン")
            anchors.top: sectionEmergency.bottom

            Column {
                anchors.top: sectionCancel.rectangle_title_area.bottom
                anchors.topMargin: 5
                anchors.left: parent.left
                anchors.leftMargin: 10
                CheckBox {
                    id: cancelShutdownCheckBox
                    objectName: "cancelShutdownCheckBox"
                    height: 40
                    text: qsTr("予想運転可能時間が不足した場合、\n停電遅延時間をキャンセルしてシャットダウン動作を行います。")
                }
            }
        }

        SectionFrame {
            id: sectionComError
            section_title: qsTr("通信異常シャットダウン")
            anchors.top: sectionCancel.bottom

            Column {
                anchors.top: sectionComError.rectangle_title_area.bottom
                anchors.topMargin: 5
                anchors.left: parent.left
                anchors.leftMargin: 10
                CheckBox {
                    id: errorShutdownCheckBox
                    objectName: "errorShutdownCheckBox"
                    height: 40
                    text: qsTr("通信異常を入力電源異常と同等に扱い、シャットダウン動作を行います。")
                }
            }
        }

        SectionFrame {
            id: sectionAbnormal
            section_title: qsTr("異常発生時シャットダウン")
            anchors.top: sectionComError.bottom

            Item {
                anchors.top: sectionAbnormal.rectangle_title_area.bottom
                anchors.topMargin: 5
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.right: parent.right
                height: 200

                Column {
                    id: columnLeft
                    spacing: 5
                    CheckBox {
                        id: hardwareCheckBox
                        objectName: "hardwareCheckBox"
                        height: 20
                        text: qsTr("UPSハードウェア異常")
                    }
                    CheckBox {
                        id: outputVoltageCheckBox
                        objectName: "outputVoltageCheckBox"
                        height: 20
                        text: qsTr("出力過電圧")
                    }
                    CheckBox {
                        id: dcBusCheckBox
                        objectName: "dcBusCheckBox"
                        height: 20
                        text: qsTr("DCバス電圧異常")
                    }
                    CheckBox {
                        id: overloadCheckBox
                        objectName: "overloadCheckBox"
                        height: 20
                        text: qsTr("過負荷タイムアウト")
                    }
                    CheckBox {
                        id: outputShortCheckBox
                        objectName: "outputShortCheckBox"
                        height: 20
                        text: qsTr("出力短絡")
                    }
                    CheckBox {
                        id: batteryOverchargeCheckBox
                        objectName: "batteryOverchargeCheckBox"
                        height: 20
                        text: qsTr("バッテリ過充電")
                    }
                    CheckBox {
                        id: batteryInsufficientCheckBox
                        objectName: "batteryInsufficientCheckBox"
                        height: 20
                        text: qsTr("バッテリ充電不足")
                    }
                    CheckBox {
                        id: tempCheckBox
                        objectName: "tempCheckBox"
                        height: 20
                        text: qsTr("温度異常")
                    }
                }
                Column {
                    id: columnRight
                    x: 232
                    spacing: 5
                    CheckBox {
                        id: fanCheckBox
                        objectName: "fanCheckBox"
                        height: 20
                        text: qsTr("ファン異常")
                    }
                    CheckBox {
                        id: transCheckBox
                        objectName: "transCheckBox"
                        height: 20
                        text: qsTr("トランス異常")
                    }
                    CheckBox {
                        id: batteryDeteriorationCheckBox
                        objectName: "batteryDeteriorationCheckBox"
                        height: 20
                        text: qsTr("バッテリ劣化")
                    }
                    CheckBox {
                        id: selfDiagnosisBatteryCheckBox
                        objectName: "selfDiagnosisBatteryCheckBox"
                        height: 20
                        text: qsTr("自己診断結果:NG(バッテリ劣化)")
                    }
                    CheckBox {
                        id: selfDiagnosisHardwareCheckBox
                        objectName: "selfDiagnosisHardwareCheckBox"
                        height: 20
                        text: qsTr("自己診断結果:NG(ハードウェア異常)")
                    }
                    CheckBox {
                        id: bypassCheckBox
                        objectName: "bypassCheckBox"
                        height: 20
                        text: qsTr("バイパス")
                    }
                }
            }
        }

        SectionFrame {
            id: sectionWarning
            section_title: qsTr("警告発生時シャットダウン")
            anchors.top: sectionAbnormal.bottom

            Column {
                anchors.top: sectionWarning.rectangle_title_area.bottom
                anchors.topMargin: 5
                anchors.left: parent.left
                anchors.leftMargin: 10
                CheckBox {
                    id: connectiongCapacityCheckBox
                    objectName: "connectiongCapacityCheckBox"
                    height: 20
                    text: qsTr("過負荷")
                }
            }
        }

        ButtonOKCancelComponent {
            id: buttonOkCancelComponent
            objectName: "buttonOkCancelComponent"
            height: 30
            anchors.top: sectionWarning.bottom
            anchors.topMargin: 5
            anchors.right: parent.right
            anchors.rightMargin: 5
        }
    }
}
