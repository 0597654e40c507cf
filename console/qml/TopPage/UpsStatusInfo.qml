import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"

// The picked UPS's six readings, each as a title, a bar with its scale and
// limits, and the value with its unit. Everything binds to the published
// items; the readings come in tenths of a volt or hertz, or in percent.
Rectangle {
    id: rectangle_ups_status_info

    property alias powerInValue: rectangle_power_in_bar_area.progValue
    property alias powerInScaleNum: rectangle_power_in_bar_area.scaleNum
    property alias powerInScaleOffset: rectangle_power_in_bar_area.scaleOffset
    property alias powerInLowerLimit: rectangle_power_in_bar_area.lowerLimit
    property alias powerInUpperLimit: rectangle_power_in_bar_area.upperLimit
    property alias powerOutValue: rectangle_power_out_bar_area.progValue
    property alias powerOutScaleNum: rectangle_power_out_bar_area.scaleNum
    property alias powerOutScaleOffset: rectangle_power_out_bar_area.scaleOffset
    property alias powerOutLowerLimit: rectangle_power_out_bar_area.lowerLimit
    property alias powerOutUpperLimit: rectangle_power_out_bar_area.upperLimit
    property alias periodicityInValue: rectangle_periodicity_in_bar_area.progValue
    property alias periodicityInScaleNum: rectangle_periodicity_in_bar_area.scaleNum
    property alias periodicityInScaleOffset: rectangle_periodicity_in_bar_area.scaleOffset
    property alias periodicityInLowerLimit: rectangle_periodicity_in_bar_area.lowerLimit
    property alias periodicityInUpperLimit: rectangle_periodicity_in_bar_area.upperLimit
    property alias periodicityOutValue: rectangle_periodicity_out_bar_area.progValue
    property alias periodicityOutScaleNum: rectangle_periodicity_out_bar_area.scaleNum
    property alias periodicityOutScaleOffset: rectangle_periodicity_out_bar_area.scaleOffset
    property alias periodicityOutLowerLimit: rectangle_periodicity_out_bar_area.lowerLimit
    property alias periodicityOutUpperLimit: rectangle_periodicity_out_bar_area.upperLimit
    property alias connectCapaValue: rectangle_connect_capa_bar_area.progValue
    property alias connectCapaScaleNum: rectangle_connect_capa_bar_area.scaleNum
    property alias connectCapaScaleOffset: rectangle_connect_capa_bar_area.scaleOffset
    property alias connectCapaLowerLimit: rectangle_connect_capa_bar_area.lowerLimit
    property alias connectCapaUpperLimit: rectangle_connect_capa_bar_area.upperLimit
    property alias batteryCapaValue: rectangle_battery_capa_bar_area.progValue
    property alias batteryCapaScaleNum: rectangle_battery_capa_bar_area.scaleNum
    property alias batteryCapaScaleOffset: rectangle_battery_capa_bar_area.scaleOffset
    property alias batteryCapaLowerLimit: rectangle_battery_capa_bar_area.lowerLimit
    property alias batteryCapaUpperLimit: rectangle_battery_capa_bar_area.upperLimit

    // The value fields and bars, in row order, for those who look at them.
    property var valueFields: [textField_power_in_value, textField_power_out_value,
        textField_periodicity_in_value, textField_periodicity_out_value,
        textField_connect_capa_value, textField_battery_capa_value]
    property var bars: [rectangle_power_in_bar_area, rectangle_power_out_bar_area,
        rectangle_periodicity_in_bar_area, rectangle_periodicity_out_bar_area,
        rectangle_connect_capa_bar_area, rectangle_battery_capa_bar_area]

    // A value is read by the title of its row, its reading being its text.
    function labelName(label) {
        return label.text.replace(/[:\uFF1A]\s*$/, "")
    }

    readonly property int valueFieldWidth: Qt.platform.os === "osx" ? 45 : 42

    // Tenths as a decimal text with one digit after the point: 1005 is
    // "100.5", 5 is "0.5", -5 is "-0.5", 0 is "0.0" like its neighbours.
    function insertComma(value) {
        var tenths = Math.round(Number(value))
        if (!isFinite(tenths))
            return ""
        var magnitude = Math.abs(tenths)
        return (tenths < 0 ? "-" : "") + Math.floor(magnitude / 10) + "." + (magnitude % 10)
    }

    // The scale of a voltage bar, from the UPS's reference voltage and the
    // reading (both in tenths of a volt): 0-50 V for a low-voltage UPS,
    // 80-280 V for mains above 180 V, otherwise 40-140 V.
    function voltageScale(reference, reading) {
        if (reference > 100 && reference < 400)
            return { num: 0, offset: 10 }
        if (reference > 1800 || reading > 1800)
            return { num: 80, offset: 40 }
        return { num: 40, offset: 20 }
    }

    readonly property var inputScale: voltageScale(ITEM_UPS_GRAPH_INPUT_VOLTAGE, ITEM_UPS_INPUT_VOLTAGE)
    readonly property var outputScale: voltageScale(ITEM_UPS_GRAPH_OUTPUT_VOLTAGE, ITEM_UPS_OUTPUT_VOLUTAGE)

    width: 790
    height: 190
    color: "#00000000"

    Rectangle {
        id: rectangle_ups_status
        anchors.fill: parent
        color: "#00000000"
        radius: 5

        Rectangle {
            id: rectangle_title_area
            x: 5
            width: 110
            height: 185
            color: "#00000000"

            Label {
                id: label_power_in_title
                anchors.top: parent.top
                anchors.topMargin: 10
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: 4
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 12
                text: qsTr("入力電圧:")
            }
            Label {
                id: label_power_out_title
                anchors.top: label_power_in_title.bottom
                anchors.topMargin: 14
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: 4
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 12
                text: qsTr("出力電圧:")
            }
            Label {
                id: label_periodicity_in_title
                anchors.top: label_power_out_title.bottom
                anchors.topMargin: 14
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: 4
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 12
                text: qsTr("入力周波数:")
            }
            Label {
                id: label_periodicity_out_title
                anchors.top: label_periodicity_in_title.bottom
                anchors.topMargin: 14
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: 4
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 12
                text: qsTr("出力周波数:")
            }
            Label {
                id: label_connect_capa_title
                anchors.top: label_periodicity_out_title.bottom
                anchors.topMargin: 14
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: 4
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 12
                text: qsTr("接続容量:")
            }
            Label {
                id: label_battery_capa_title
                anchors.top: label_connect_capa_title.bottom
                anchors.topMargin: 14
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: 4
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 12
                text: qsTr("バッテリ容量:")
            }
        }

        Rectangle {
            id: rectangle_bar_area
            anchors.left: rectangle_title_area.right
            anchors.leftMargin: 5
            width: 540
            height: 185
            color: "#00000000"

            Column {
                anchors.top: parent.top
                anchors.topMargin: 5
                anchors.left: parent.left
                anchors.leftMargin: 7
                spacing: 5

                CustomStatusGraphBar {
                    id: rectangle_power_in_bar_area
                    progWidth: 530
                    progHeight: 25
                    progValue: ITEM_UPS_INPUT_VOLTAGE / 10
                    scaleNum: rectangle_ups_status_info.inputScale.num
                    scaleOffset: rectangle_ups_status_info.inputScale.offset
                    lowerLimit: ITEM_UPS_GRAPH_INPUT_VOLTAGE_LE / 10
                    upperLimit: ITEM_UPS_GRAPH_INPUT_VOLTAGE_HE / 10
                }
                CustomStatusGraphBar {
                    id: rectangle_power_out_bar_area
                    progWidth: 530
                    progHeight: 25
                    progValue: ITEM_UPS_OUTPUT_VOLUTAGE / 10
                    scaleNum: rectangle_ups_status_info.outputScale.num
                    scaleOffset: rectangle_ups_status_info.outputScale.offset
                    lowerLimit: ITEM_UPS_GRAPH_OUTPUT_VOLTAGE_L / 10
                    upperLimit: ITEM_UPS_GRAPH_OUTPUT_VOLTAGE_H / 10
                }
                CustomStatusGraphBar {
                    id: rectangle_periodicity_in_bar_area
                    progWidth: 530
                    progHeight: 25
                    progValue: ITEM_UPS_INPUT_FREQ / 10
                    scaleNum: 40
                    scaleOffset: 5
                    lowerLimit: ITEM_UPS_GRAPH_INPUT_FREQUENCY_L / 10
                    upperLimit: ITEM_UPS_GRAPH_INPUT_FREQUENCY_H / 10
                }
                CustomStatusGraphBar {
                    id: rectangle_periodicity_out_bar_area
                    progWidth: 530
                    progHeight: 25
                    progValue: ITEM_UPS_OUTPUT_FREQ / 10
                    scaleNum: 40
                    scaleOffset: 5
                    lowerLimit: ITEM_UPS_GRAPH_OUTPUT_FREQUENCY_L / 10
                    upperLimit: ITEM_UPS_GRAPH_OUTPUT_FREQUENCY_H / 10
                }
                CustomStatusGraphBar {
                    id: rectangle_connect_capa_bar_area
                    progWidth: 530
                    progHeight: 25
                    progValue: ITEM_UPS_CONNECT_CAPACITY
                    scaleNum: 0
                    scaleOffset: 25
                    lowerLimit: 0
                    // No limit until the UPS's borders are known.
                    upperLimit: ITEM_UPS_GRAPH_OUTPUT_FREQUENCY_H === 0 ? 0 : 99
                }
                CustomStatusGraphBar {
                    id: rectangle_battery_capa_bar_area
                    progWidth: 530
                    progHeight: 25
                    progValue: ITEM_UPS_BATTERY_CAPACITY
                    scaleNum: 0
                    scaleOffset: 25
                    lowerLimit: ITEM_UPS_GRAPH_BATTERY_LEBEL_L
                    upperLimit: 999
                }
            }
        }

        Rectangle {
            id: rectangle_power_in
            anchors.left: rectangle_bar_area.right
            anchors.leftMargin: 5
            anchors.top: parent.top
            anchors.topMargin: 5
            width: 90
            height: 25
            color: "#00000000"

            TextField {
                id: textField_power_in_value
                x: 10
                Accessible.name: rectangle_ups_status_info.labelName(label_power_in_title)
                anchors.top: parent.top
                anchors.topMargin: 2
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2
                width: rectangle_ups_status_info.valueFieldWidth
                readOnly: true
                font.pixelSize: 11
                text: rectangle_ups_status_info.insertComma(ITEM_UPS_INPUT_VOLTAGE)
            }
            Label {
                id: label_power_in_unit
                anchors.left: textField_power_in_value.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                text: qsTr("V")
            }
        }
        Rectangle {
            id: rectangle_power_out
            anchors.left: rectangle_bar_area.right
            anchors.leftMargin: 5
            anchors.top: rectangle_power_in.bottom
            anchors.topMargin: 5
            width: 90
            height: 25
            color: "#00000000"

            TextField {
                id: textField_power_out_value
                x: 10
                Accessible.name: rectangle_ups_status_info.labelName(label_power_out_title)
                anchors.top: parent.top
                anchors.topMargin: 2
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2
                width: rectangle_ups_status_info.valueFieldWidth
                readOnly: true
                font.pixelSize: 11
                text: rectangle_ups_status_info.insertComma(ITEM_UPS_OUTPUT_VOLUTAGE)
            }
            Label {
                id: label_power_out_unit
                anchors.left: textField_power_out_value.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                text: qsTr("V")
            }
        }
        Rectangle {
            id: rectangle_periodicity_in
            anchors.left: rectangle_bar_area.right
            anchors.leftMargin: 5
            anchors.top: rectangle_power_out.bottom
            anchors.topMargin: 5
            width: 90
            height: 25
            color: "#00000000"

            TextField {
                id: textField_periodicity_in_value
                x: 10
                Accessible.name: rectangle_ups_status_info.labelName(label_periodicity_in_title)
                anchors.top: parent.top
                anchors.topMargin: 2
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2
                width: rectangle_ups_status_info.valueFieldWidth
                readOnly: true
                font.pixelSize: 11
                text: rectangle_ups_status_info.insertComma(ITEM_UPS_INPUT_FREQ)
            }
            Label {
                id: label_periodicity_in_unit
                anchors.left: textField_periodicity_in_value.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                text: qsTr("Hz")
            }
        }
        Rectangle {
            id: rectangle_periodicity_out
            anchors.left: rectangle_bar_area.right
            anchors.leftMargin: 5
            anchors.top: rectangle_periodicity_in.bottom
            anchors.topMargin: 5
            width: 90
            height: 25
            color: "#00000000"

            TextField {
                id: textField_periodicity_out_value
                x: 10
                Accessible.name: rectangle_ups_status_info.labelName(label_periodicity_out_title)
                anchors.top: parent.top
                anchors.topMargin: 2
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2
                width: rectangle_ups_status_info.valueFieldWidth
                readOnly: true
                font.pixelSize: 11
                text: rectangle_ups_status_info.insertComma(ITEM_UPS_OUTPUT_FREQ)
            }
            Label {
                id: label_periodicity_out_unit
                anchors.left: textField_periodicity_out_value.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                text: qsTr("Hz")
            }
        }
        Rectangle {
            id: rectangle_connect_capa
            anchors.left: rectangle_bar_area.right
            anchors.leftMargin: 5
            anchors.top: rectangle_periodicity_out.bottom
            anchors.topMargin: 5
            width: 90
            height: 25
            color: "#00000000"

            TextField {
                id: textField_connect_capa_value
                x: 10
                Accessible.name: rectangle_ups_status_info.labelName(label_connect_capa_title)
                anchors.top: parent.top
                anchors.topMargin: 2
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2
                width: rectangle_ups_status_info.valueFieldWidth
                readOnly: true
                font.pixelSize: 11
                text: ITEM_UPS_CONNECT_CAPACITY
            }
            Label {
                id: label_connect_capa_unit
                anchors.left: textField_connect_capa_value.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                text: qsTr("%")
            }
        }
        Rectangle {
            id: rectangle_battery_capa
            anchors.left: rectangle_bar_area.right
            anchors.leftMargin: 5
            anchors.top: rectangle_connect_capa.bottom
            anchors.topMargin: 5
            width: 90
            height: 25
            color: "#00000000"

            TextField {
                id: textField_battery_capa_value
                x: 10
                Accessible.name: rectangle_ups_status_info.labelName(label_battery_capa_title)
                anchors.top: parent.top
                anchors.topMargin: 2
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2
                width: rectangle_ups_status_info.valueFieldWidth
                readOnly: true
                font.pixelSize: 11
                text: ITEM_UPS_BATTERY_CAPACITY
            }
            Label {
                id: label_battery_capa_unit
                anchors.left: textField_battery_capa_value.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                text: qsTr("%")
            }
        }
    }
}
