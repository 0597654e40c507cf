import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Layouts 1.2
import QtQml.Models 2.2
import "../CommonComponent/CustomControls"
import "../EventTreeView"

// Layout of the event-action screen: the list of event actions, and below it,
// while one is being edited, its events and Submit and Cancel.
Item {
    id: item1
    width: 780
    height: 640

    property alias item_ExecListTable: item_ExecListTable
    property alias buttonOKCancel: buttonOkCancelComponent
    property alias eventInfo: item_EventInfo
    property TreeView treeView: item_EventInfo.treeView
    property alias actionList: item_ExecListTable.eventActionList
    // True only while the edited action's events came from the agent.
    property bool eventsLoaded: false

    TitleFrame {
        id: title
        label_menu_title: qsTr("イベントアクション設定")
        height: childrenRect.height - label_menu_height

        SectionFrame {
            id: eventActionInfo
            section_title: qsTr("イベントアクション情報")
            anchors.top: parent.top

            EventExecListTable {
                id: item_ExecListTable
                height: 143
                width: eventActionInfo.rectangle_title_area.width
            }
        }

        SectionFrame {
            id: eventList
            section_title: qsTr("イベントリスト")
            anchors.top: eventActionInfo.bottom
            visible: false

            EventInfoTree {
                id: item_EventInfo
                height: 270
                width: eventList.rectangle_title_area.width
            }
        }

        ButtonOKCancelComponent {
            id: buttonOkCancelComponent
            height: 30
            anchors.top: eventList.bottom
            anchors.topMargin: 5
            anchors.right: parent.right
            anchors.rightMargin: 5
            visible: false
            buttonOKEnabled: ITEM_USER_ACCESS_AUTH !== 1 && item1.eventsLoaded
        }
    }

    states: [
        State {
            name: "NotEdit"
            PropertyChanges {
                target: eventList
                visible: true
            }
            PropertyChanges {
                target: buttonOkCancelComponent
                visible: true
            }
            PropertyChanges {
                target: eventActionInfo
                enabled: false
            }
        },
        State {
            name: "SelectList"
        }
    ]
}
