import QtQuick 2.4
import QtQuick.Controls 1.3

// The name of the agent the console is logged on to.
Item {
    id: item_master_area

    width: row_master.width
    height: row_master.height

    Row {
        id: row_master

        Label {
            id: label_masterValue
            text: ITEM_DSP_MASTER_AGENT_NAME
            font.pointSize: 14
        }
    }
}
