import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQml.Models 2.2

// The event picker: the event catalogue as a tree whose rows carry a tick
// that mirrors the row's selection. A click on a branch ticks or unticks all
// its events; unticking an event unticks its branch. The choice goes in and
// out as a text of event ids; which branches are open is kept per event
// action in the catalogue model.
TreeView {
    id: treeview

    property alias treeView: treeview
    property int modifyId: 0

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    model: eventInfoModel
    selectionMode: SelectionMode.MultiSelection

    selection: ItemSelectionModel {
        id: selectionModel
        property bool lock: false
        model: eventInfoModel

        onSelectionChanged: {
            if (lock)
                return
            lock = true
            var row = eventInfoModel.selecIndexToRow(currentIndex)
            if (row >= 0 && row < eventInfoModel.getRowCount())
                eventInfoModel.selectChildrenItem(currentIndex, selectionModel)
            lock = false
        }
    }

    // What a click on a row does, for an assistive tool's toggle of its
    // tick: the row's selection turned over, the branch rules applied. Not
    // on a greyed tree.
    function toggleRow(index) {
        if (!treeview.enabled || !treeview.contentItem.enabled)
            return
        selectionModel.setCurrentIndex(index, ItemSelectionModel.Toggle)
    }

    function getSelectState() {
        return eventInfoModel.convertSelectStateToString(selectionModel)
    }

    // The load's own changes are no clicks: the branch rules stay out of it.
    function setSelectState(selectStateString) {
        selectionModel.lock = true
        eventInfoModel.convertStringToSelectState(selectionModel, selectStateString)
        selectionModel.lock = false
    }

    function expandRow(modifyID) {
        modifyId = modifyID
        flickableItem.contentY = 0
        var k
        if (eventInfoModel.getIsFirstOpen(modifyID)) {
            for (k = 0; k < 3; ++k)
                eventInfoModel.setExpanded(modifyID, eventInfoModel.getModel(k, 0), true)
        }
        for (k = 0; k < 3; ++k) {
            var index = eventInfoModel.getModel(k, 0)
            if (eventInfoModel.isExpanded(modifyID, index)) {
                collapse(index)
                expand(index)
            } else {
                expand(index)
                collapse(index)
            }
        }
        focus = false
        focus = true
    }

    onExpanded: {
        visible = !visible
        visible = !visible
        if (flickableItem.visibleArea.heightRatio < 1 && flickableItem.visibleArea.yPosition > 0)
            flickableItem.contentY = flickableItem.contentY - 20
        eventInfoModel.setExpanded(modifyId, index, true)
    }
    onCollapsed: eventInfoModel.setExpanded(modifyId, index, false)

    TableViewColumn {
        id: columnEventName
        role: "eventName"
        title: qsTr("イベント名")
        width: 500
        delegate: check_box_column
    }
    TableViewColumn {
        id: columnDescription
        role: "description"
        title: qsTr("説明")
        width: 2000
        delegate: text_column
    }

    Component {
        id: check_box_column
        Rectangle {
            id: rectangle
            color: "#00000000"
            width: parent ? parent.width : 0
            height: childrenRect.height
            // The tick shows the row's selection and the row takes the
            // click: the box neither grabs the mouse nor toggles itself, and
            // so is left enabled, as drawn and as it works; a greyed tree
            // greys it.
            CheckBox {
                id: checkBox1
                anchors.left: parent.left
                activeFocusOnTab: false
                checked: styleData.selected
                __cycleStatesHandler: function () {}
                Component.onCompleted: {
                    for (var i = 0; i < children.length; ++i) {
                        if (children[i].acceptedButtons !== undefined)
                            children[i].acceptedButtons = Qt.NoButton
                    }
                }
                // A screen reader reads the tick with the event's name, and
                // its toggle or press ticks the row as a click does.
                Accessible.name: styleData.value === undefined ? "" : styleData.value
                Accessible.onToggleAction: treeview.toggleRow(styleData.index)
                Accessible.onPressAction: treeview.toggleRow(styleData.index)
            }
            Label {
                id: label1
                anchors.left: checkBox1.right
                anchors.right: parent.right
                anchors.verticalCenter: checkBox1.verticalCenter
                text: styleData.value === undefined ? "" : styleData.value
                maximumLineCount: 1
                wrapMode: Text.WordWrap
                elide: styleData.elideMode
            }
        }
    }
    Component {
        id: text_column
        Label {
            width: parent ? parent.width : 0
            text: styleData.value === undefined ? "" : styleData.value
            maximumLineCount: 1
            wrapMode: Text.WordWrap
            elide: styleData.elideMode
        }
    }
}
