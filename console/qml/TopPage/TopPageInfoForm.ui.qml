import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"
import "../CommonComponent/UpsSelectComp"

// The top page: the agent's name and UPS tiles, the picked UPS's status and
// the newest events.
Item {
    property alias upsSelect: upsSelectComp
    property alias eventLogArea: eventLogArea
    property alias upsStatusInfo: upsStatusInfoRect
    property alias upsBatteryDate: upsBatteryDateRect

    TitleFrame {
        id: title
        label_menu_title: qsTr("トップ")

        SectionFrame {
            id: sectionUpsSelect
            section_title: qsTr("UPS選択")
            anchors.top: title.top

            MasterArea {
                id: masterArea
                anchors.top: sectionUpsSelect.rectangle_title_area.bottom
                anchors.topMargin: 5
            }

            UpsSelectComp {
                id: upsSelectComp
                anchors.top: masterArea.bottom
                anchors.topMargin: 15
                state: "State_Top"
                model: topPageInfoUpsListModel
                height: childrenRect.height + 5
            }
        }

        SectionFrame {
            id: sectionUpsStates
            section_title: qsTr("UPSステータス")
            anchors.top: sectionUpsSelect.bottom

            Column {
                id: columnUpsStates
                anchors.top: sectionUpsStates.rectangle_title_area.bottom
                anchors.left: sectionUpsStates.left
                anchors.right: sectionUpsStates.right

                UpsStatusInfo {
                    id: upsStatusInfoRect
                }
                UpsBatteryDate {
                    id: upsBatteryDateRect
                    height: 50
                }
            }
        }

        SectionFrame {
            id: sectionEventLog
            section_title: qsTr("イベントログ")
            anchors.top: sectionUpsStates.bottom

            EventLogArea {
                id: eventLogArea
                anchors.top: sectionEventLog.rectangle_title_area.bottom
                anchors.topMargin: 5
                width: sectionEventLog.rectangle_title_area.width
            }
        }
    }
}
