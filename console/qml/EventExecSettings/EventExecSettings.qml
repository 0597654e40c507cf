import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQml.Models 2.2
import "../CommonComponent/CustomControls"

// The event-action screen: pick a script, tick the events that start it,
// submit. Scripts are neither added nor removed here.
EventExecSettingsForm {
    id: root

    property int modifyId: 0

    Component.onCompleted: {
        actionList.selection.clear()
        eventActionModel.updateData()
    }

    function readOnly() {
        return typeof ITEM_USER_ACCESS_AUTH !== "undefined" && ITEM_USER_ACCESS_AUTH === 1
    }

    // Opens the events of script selectId. When they could not be read the
    // tree keeps nothing and there is nothing to submit: a stale list would
    // be stored for the wrong script.
    function modify(selectId) {
        modifyId = selectId
        eventsLoaded = qmlTranse.sendEvent("ACT_EVENT_ACTION_MODIFY", "SCREEN_ID_ACTION_SETTING",
                                           String(selectId)) === true
        if (!eventsLoaded) {
            eventInfo.setSelectState("")
            state = ""
            return false
        }
        state = "NotEdit"
        eventInfo.setSelectState(ITEM_EVENT_ACTION_EVENT_ID)
        treeView.contentItem.enabled = !readOnly()
        eventInfo.expandRow(selectId)
        return true
    }

    function submit() {
        if (!eventsLoaded || readOnly())
            return false
        var choice = eventInfo.getSelectState()
        dataUpdate.updateData("ITEM_EVENT_ACTION_SET_SCRIPT_ID", modifyId)
        dataUpdate.updateData("ITEM_EVENT_ACTION_SET_EVENT_ID", choice)
        var done = qmlTranse.sendEvent("ACT_EVENT_ACTION_APPLY", "SCREEN_ID_ACTION_SETTING", "")
        eventsLoaded = false
        state = ""
        return done
    }

    function cancel() {
        qmlTranse.sendEvent("ACT_EVENT_ACTION_CANCEL", "SCREEN_ID_ACTION_SETTING", "")
        eventsLoaded = false
        state = ""
    }

    Connections {
        target: actionList
        function onClicked() { root.state = "SelectList" }
    }
    Connections {
        target: item_ExecListTable
        function onModifyClicked(selectId) { root.modify(selectId) }
    }
    Connections {
        target: buttonOKCancel
        function onOkClicked() { root.submit() }
        function onCancelClicked() { root.cancel() }
    }
}
