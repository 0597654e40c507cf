import QtQuick 2.4

// Stands in for the console's agent list model.
ListModel {
    property int updates: 0

    function updateData() {
        ++updates
    }
}
