import QtQuick 2.4
import "qrc:/qml/CommonComponent/CustomControls"

// The pop-up calendar open on a month with a chosen date.
Rectangle {
    width: 300
    height: 260
    color: "white"

    InputCalendar {
        x: 10
        y: 10
        visible: true
        visibleYear: 2030
        visibleMonth: 6
        selectedDate: new Date(2030, 6, 17)
    }
}
