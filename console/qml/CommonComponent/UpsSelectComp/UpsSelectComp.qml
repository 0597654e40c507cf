import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CustomControls"

// Lets a screen pick one of the agent's UPSes: eight fixed tiles filled from
// the first eight rows of a UPS list model. The pick lives in the model.
Rectangle {
    id: rectangle_ups_select_area

    property var model
    property var upsRect: [rectangleUps1, rectangleUps2, rectangleUps3, rectangleUps4,
        rectangleUps5, rectangleUps6, rectangleUps7, rectangleUps8]

    signal selectUPSClicked(string clicked_id, string clicked_port, string clicked_usp_name, int clicked_row)
    signal selectUPSStates(int upsStatus)
    signal selectUPSNone
    signal updateSelect(string clicked_id, string clicked_port, string clicked_usp_name, int clicked_row)

    function execDisp() {
        updateUpsModelAndList()
        updateSelectedRow()
    }

    function updateUpsModelAndList() {
        model.updateData()
        updateUpsList()
    }

    function updateUpsList() {
        var width = 100
        var i = 0
        for (; i < model.rowCount() && i < upsRect.length; ++i) {
            var tile = upsRect[i]
            tile.ups_port.text = model.get(i)["comport"]
            tile.ups_name.text = model.get(i)["model"]
            tile.ups_status.text = convert.upsStateDataToString(model.get(i)["upsState"])
            tile.battery_status.text = convert.batteryStateDataToString(model.get(i)["batteryState"])
            tile.ups_id = model.get(i)["id"]
            tile.visible = true
            if (width < tile.ups_port.paintedWidth)
                width = tile.ups_port.paintedWidth
        }
        for (i = 0; i < model.rowCount() && i < upsRect.length; ++i)
            upsRect[i].ups_port_width = width + 20
        for (; i < upsRect.length; ++i) {
            upsRect[i].ups_port.text = ""
            upsRect[i].ups_name.text = ""
            upsRect[i].ups_status.text = ""
            upsRect[i].battery_status.text = ""
            upsRect[i].ups_id = ""
            upsRect[i].visible = false
        }
    }

    function updateSelectedRow() {
        var row = model.getSelectRow()
        if (row < 0) {
            selectUPSNone()
            return
        }
        upsRect[row].checked = true
        selectUPSFunction(model.get(row)["id"], model.get(row)["comport"], model.get(row)["model"], row)
    }

    function updateSelectColor(clicked_row) {
        console.log("updateSelectColor")
        for (var i = 0; i < upsRect.length; ++i)
            upsRect[i].color = "#00000000"
        upsRect[clicked_row].color = "#85cee3"
    }

    function selectUPSFunction(clicked_id, clicked_port, clicked_usp_name, clicked_row) {
        model.setSelectRow(clicked_row)
        updateSelectColor(clicked_row)
        selectUPSClicked(clicked_id, clicked_port, clicked_usp_name, clicked_row)
        selectUPSStates(model.get(clicked_row)["upsState"])
    }

    color: "#00000000"
    width: 814
    height: 162
    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    state: "State_Other"

    states: [
        State {
            name: "State_Other"
        },
        State {
            name: "State_Top"
            PropertyChanges { target: rectangleUps1; ups_info_status.visible: true; ups_info_battery_status.visible: true }
            PropertyChanges { target: rectangleUps2; ups_info_status.visible: true; ups_info_battery_status.visible: true }
            PropertyChanges { target: rectangleUps3; ups_info_status.visible: true; ups_info_battery_status.visible: true }
            PropertyChanges { target: rectangleUps4; ups_info_status.visible: true; ups_info_battery_status.visible: true }
            PropertyChanges { target: rectangleUps5; ups_info_status.visible: true; ups_info_battery_status.visible: true }
            PropertyChanges { target: rectangleUps6; ups_info_status.visible: true; ups_info_battery_status.visible: true }
            PropertyChanges { target: rectangleUps7; ups_info_status.visible: true; ups_info_battery_status.visible: true }
            PropertyChanges { target: rectangleUps8; ups_info_status.visible: true; ups_info_battery_status.visible: true }
        }
    ]

    ExclusiveGroup {
        id: selectUPSGroup
    }

    Rectangle {
        id: rectangle1
        anchors.left: parent.left
        anchors.leftMargin: 1
        anchors.right: parent.right
        anchors.rightMargin: 2
        anchors.top: parent.top
        anchors.topMargin: 2
        height: childrenRect.height

        Column {
            id: column_ups_select
            spacing: 0
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            height: childrenRect.height

        RectangleUpsSelect {
            id: rectangleUps1
            exclusiveGroup: selectUPSGroup
            checked: true
            color: "#85cee3"
            onSelectUPS: rectangle_ups_select_area.selectUPSFunction(clicked_id, clicked_port, clicked_usp_name, 0)
        }
        RectangleUpsSelect {
            id: rectangleUps2
            exclusiveGroup: selectUPSGroup
            onSelectUPS: rectangle_ups_select_area.selectUPSFunction(clicked_id, clicked_port, clicked_usp_name, 1)
        }
        RectangleUpsSelect {
            id: rectangleUps3
            exclusiveGroup: selectUPSGroup
            onSelectUPS: rectangle_ups_select_area.selectUPSFunction(clicked_id, clicked_port, clicked_usp_name, 2)
        }
        RectangleUpsSelect {
            id: rectangleUps4
            exclusiveGroup: selectUPSGroup
            onSelectUPS: rectangle_ups_select_area.selectUPSFunction(clicked_id, clicked_port, clicked_usp_name, 3)
        }
        RectangleUpsSelect {
            id: rectangleUps5
            exclusiveGroup: selectUPSGroup
            onSelectUPS: rectangle_ups_select_area.selectUPSFunction(clicked_id, clicked_port, clicked_usp_name, 4)
        }
        RectangleUpsSelect {
            id: rectangleUps6
            exclusiveGroup: selectUPSGroup
            onSelectUPS: rectangle_ups_select_area.selectUPSFunction(clicked_id, clicked_port, clicked_usp_name, 5)
        }
        RectangleUpsSelect {
            id: rectangleUps7
            exclusiveGroup: selectUPSGroup
            onSelectUPS: rectangle_ups_select_area.selectUPSFunction(clicked_id, clicked_port, clicked_usp_name, 6)
        }
        RectangleUpsSelect {
            id: rectangleUps8
            exclusiveGroup: selectUPSGroup
            onSelectUPS: rectangle_ups_select_area.selectUPSFunction(clicked_id, clicked_port, clicked_usp_name, 7)
        }
        }
    }

    ConvertSendDataDspString {
        id: convert
    }

    Component.onCompleted: execDisp()
}
