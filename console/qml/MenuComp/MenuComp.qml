import QtQuick 2.5

// The side menu: a two-level accordion of the easy or the full entry list.
// Entries that the logged-in user's rights do not grant are greyed and take
// no input; the agent checks the rights of every request itself.
Item {
    id: container

    property int expandDuration: 100
    property int indent: 20
    property color bgColor: "#ffffff"
    property color bgSeleced: "#0350bb"
    property color bgPressed: "#0094ff"
    property color bgActive: "#0350bb"
    property string headerFontName: "??Arial"
    property int headerFontSize: 12
    property color headerFontColor: "#0350bb"
    property color headerSelectedFontColor: "#ffffff"
    property color subbgColor: "#ffffff"
    property color subbgDisColor: "#777777"
    property color subbgSeleced: "#85cee3"
    property color subbgPressed: "#0094ff"
    property color subbgActive: "#0350bb"
    property string subFontName: "??Arial"
    property int subFontSize: headerFontSize - 1
    property color subFontColor: "#0350bb"
    property color subSelectedFontColor: "#0350bb"

    property alias listView: listView
    property alias mainModel: mainModel
    property alias easyModel: easyModel

    // The user access rights entry is recognised by its caption.
    readonly property string userAccessCaption: qsTranslate("MenuModel", "ユーザアクセス権設定")

    signal itemClicked(string titleCaption, string screenId)
    signal subItemClicked(string titleCaption, string subTitleCaption, string screenId)
    signal clearItemStatus
    signal clearSubItemStatus

    function accessAuth() {
        return typeof ITEM_USER_ACCESS_AUTH === "undefined" ? undefined : ITEM_USER_ACCESS_AUTH
    }

    function enableItem(id) {
        if (id === "UA_TOP" || id === "MENU_ALLWAYS_SHOW" || id === "EASY_SET")
            return true
        if (typeof ITEM_USER_ACCESS_SCREEN === "undefined" || !ITEM_USER_ACCESS_SCREEN)
            return false
        for (var i = 0; i < ITEM_USER_ACCESS_SCREEN.length; ++i) {
            if (ITEM_USER_ACCESS_SCREEN[i] === id)
                return true
        }
        return false
    }

    function subItemEnabled(title, id) {
        if (title === userAccessCaption)
            return typeof ITEM_USER_ACCESS_ACCOUNT_TYPE !== "undefined" && ITEM_USER_ACCESS_ACCOUNT_TYPE === 0
        if (accessAuth() === 2)
            return enableItem(id)
        return true
    }

    function subItemColor(title, id) {
        return subItemEnabled(title, id) ? subFontColor : subbgDisColor
    }

    width: 200
    height: 640
    focus: true

    MenuModel {
        id: mainModel
    }

    MenuModelEasy {
        id: easyModel
    }

    Component {
        id: viewDelegate

        Item {
            id: delegate

            property bool expanded: false
            property alias listItemSelected: headerItem1.selected
            property int itemHeight: 40
            property alias expandedItemCount: subItemRepeater.count
            property alias repeater1: subItemRepeater
            readonly property string groupCaption: titleCaption

            width: container.width
            height: headerItem1.height + subItems.height

            Connections {
                target: container
                function onClearItemStatus() {
                    delegate.expanded = false
                    delegate.listItemSelected = false
                }
                function onClearSubItemStatus() {
                    for (var i = 0; i < subItemRepeater.count; ++i)
                        subItemRepeater.itemAt(i).selected = false
                }
            }

            MenuItem {
                id: headerItem1
                width: parent.width
                height: delegate.itemHeight
                text: titleCaption
                screenId: screen
                selectable: true
                activeFocusOnTab: true
                fontBold: true
                fontName: container.headerFontName
                fontSize: container.headerFontSize
                bgColor: container.bgColor
                bgSeleced: container.bgSeleced
                bgPressed: container.bgPressed
                bgActive: container.bgActive
                selectedTextColor: container.headerSelectedFontColor
                enabled: container.accessAuth() !== 2 || container.enableItem(dspID)
                fontColor: container.accessAuth() === 2 && !container.enableItem(dspID)
                           ? container.subbgDisColor : container.headerFontColor

                onClicked: {
                    container.clearItemStatus()
                    container.clearSubItemStatus()
                    delegate.expanded = !delegate.expanded
                    selected = selectable && !selected
                    if (subItemRepeater.count <= 1)
                        container.itemClicked(titleCaption, screenId)
                }
            }

            Item {
                id: subItems
                y: headerItem1.height
                width: parent.width
                clip: true
                height: delegate.expanded ? subItemRepeater.count * delegate.itemHeight : 0
                // A closed group's entries are not drawn: assistive tools are
                // not told they show at the place of the heading below.
                visible: height > 0

                Behavior on height {
                    NumberAnimation {
                        duration: container.expandDuration
                        easing.type: Easing.InOutQuad
                    }
                }

                Column {
                    width: parent.width

                    Repeater {
                        id: subItemRepeater
                        model: subelements

                        MenuItem {
                            id: subItem
                            text: subTitleCaption
                            screenId: screen
                            textIndent: container.indent
                            width: subItems.width
                            height: delegate.itemHeight
                            activeFocusOnTab: subItems.height != 0
                            fontName: container.subFontName
                            fontSize: container.subFontSize
                            bgColor: container.subbgColor
                            bgSeleced: container.subbgSeleced
                            bgPressed: container.subbgPressed
                            bgActive: container.subbgActive
                            selectedTextColor: container.subSelectedFontColor
                            enabled: container.subItemEnabled(subTitleCaption, dspID)
                            fontColor: container.subItemColor(subTitleCaption, dspID)

                            onClicked: {
                                container.clearSubItemStatus()
                                selected = selectable && !selected
                                container.subItemClicked(delegate.groupCaption, subTitleCaption, screenId)
                            }
                        }
                    }
                }
            }
        }
    }

    ListView {
        id: listView
        anchors.fill: parent
        model: easyModel
        delegate: viewDelegate
        interactive: false
    }
}
