import QtQuick 2.4
import QtQuick.Controls 1.4
import "qrc:/qml/CommonComponent/CustomControls"
import "qrc:/qml/CommonComponent/UpsSelectComp"

// A content-area page that shows the shared controls for review.
Rectangle {
    id: page
    width: 808
    height: 694
    color: "white"

    ConvertSendDataDspString {
        id: convert
    }

    TitleFrame {
        id: frame
        width: 790
        height: 640
        label_menu_title: "共通部品 / " + convert.upsStateDataToString(7)

        SectionFrame {
            id: upsSection
            section_title: convert.stringAgentTypeMaster + " UPS"
            anchors.top: parent.top
            UpsSelectComp {
                id: upsSelect
                model: topPageInfoUpsListModel
                state: "State_Top"
                height: childrenRect.height + 5
            }
        }

        SectionFrame {
            id: valueSection
            section_title: convert.stringShutdownParamOSShutdown
            anchors.top: upsSection.bottom
            sectionFrameNewButton.visible: true
            Column {
                spacing: 6
                CustomStatusGraphBar {
                    progWidth: 530
                    scaleNum: 40
                    scaleOffset: 5
                    progValue: 50
                    lowerLimit: 45
                    upperLimit: 55
                }
                CustomStatusGraphBar {
                    progWidth: 530
                    scaleNum: 0
                    scaleOffset: 25
                    progValue: 40
                    lowerLimit: 50
                    upperLimit: 999
                }
                SpinBoxComponent {
                    caption: convert.stringShutdownParamDoUpsAutoStop + " (" + convert.sun + ")"
                    unit: "秒"
                    minimumValue: 0
                    maximumValue: 600
                    stepSize: 10
                    value: 60
                }
                InputComponent {
                    caption: "ポート番号"
                    valueString: "50001"
                    unitVisible: true
                    unit: convert.scheduleListDayofWeekString(127)
                }
                DropdownComponent {
                    id: dropdown
                    caption: convert.stringSensitivityHigh
                    model: [convert.sensitivityDataToString(1), convert.sensitivityDataToString(2),
                        convert.sensitivityDataToString(3)]
                }
            }
        }

        LogPeriodDateTimeComponent {
            id: period
            anchors.top: valueSection.bottom
        }

        ButtonOKCancelComponent {
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 5
            anchors.rightMargin: 10
            height: 30
            buttonOKEnabled: false
        }
    }

    Toast {
        id: toast
        objectName: "toast"
        pointSize: 10
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 60
    }

    Component.onCompleted: {
        period.radioButtonDate.checked = true
        period.textFealdFrom.text = "2016-05-01"
        toast.show(convert.stringUpsStateBuckup + " — " + convert.stringBatteryStateCharge)
    }
}
