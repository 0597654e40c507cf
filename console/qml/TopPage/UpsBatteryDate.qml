import QtQuick 2.4
import QtQuick.Controls 1.3

// The battery's dates and the next scheduled shutdown and start-up.
Rectangle {
    id: rectangle_schedule_info

    property alias batteryDate: label_battery_date_value
    property alias batteryExchange: label_battery_exchange_value
    property alias nextShutdown: label_next_shutdown_value
    property alias nextStartup: label_next_startup_value

    height: 40
    color: "#00000000"
    anchors.left: parent ? parent.left : undefined
    anchors.leftMargin: 10
    anchors.right: parent ? parent.right : undefined
    anchors.rightMargin: 1
    anchors.topMargin: 2

    Label {
        id: label_battery_date_title
        font.pixelSize: 12
        y: 5
        anchors.left: parent.left
        anchors.leftMargin: 2
        text: qsTr("前回のバッテリ使用開始日 (交換日):")
    }
    Label {
        id: label_battery_date_value
        font.pixelSize: 12
        anchors.top: label_battery_date_title.top
        anchors.left: label_battery_date_title.right
        anchors.leftMargin: 10
        text: ITEM_BATTERY_DATE
    }
    Label {
        id: label_battery_exchange_title
        font.pixelSize: 12
        anchors.top: label_battery_date_title.top
        anchors.left: label_battery_date_value.right
        anchors.leftMargin: 37
        text: qsTr("次回のバッテリ交換:")
    }
    Label {
        id: label_battery_exchange_value
        font.pixelSize: 12
        anchors.top: label_battery_date_title.top
        anchors.left: label_battery_exchange_title.right
        anchors.leftMargin: 10
        text: ITEM_BATTERY_EXCHANGE
    }

    Label {
        id: label_next_shutdown_title
        font.pixelSize: 12
        y: 30
        anchors.left: parent.left
        anchors.leftMargin: 2
        text: qsTr("次回のシャットダウン (日時):")
    }
    Label {
        id: label_next_shutdown_value
        font.pixelSize: 12
        anchors.top: label_next_shutdown_title.top
        anchors.left: label_next_shutdown_title.right
        anchors.leftMargin: 10
        text: ITEM_NEXT_SHUTDOWN
    }
    Label {
        id: label_next_startup_title
        font.pixelSize: 12
        anchors.top: label_next_shutdown_title.top
        anchors.left: label_next_shutdown_value.right
        anchors.leftMargin: 30
        text: qsTr("次回のUPS起動日 (日時):")
    }
    Label {
        id: label_next_startup_value
        font.pixelSize: 12
        anchors.top: label_next_shutdown_title.top
        anchors.left: label_next_startup_title.right
        anchors.leftMargin: 10
        text: ITEM_NEXT_STARTUP
    }
}
