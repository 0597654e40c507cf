import QtQuick 2.5

// The side menu: a two-level accordion of the easy or the full entry list.
// Entries that the logged-in user's rights do not grant are greyed and take
// no input; the agent checks the rights of every request itself. A click on
// a heading opens its group; what shows chosen is the page shown (the
// console's contentsScreenId): its entry and its group's heading, so that a
// heading opened, or a page that did not show, never looks chosen.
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
    readonly property string shownScreen: typeof contentsScreenId === "undefined" ? "" : String(contentsScreenId)
    readonly property string userAccessCaption: qsTranslate("MenuModel", "ユーザアクセス権設定")

    signal itemClicked(string titleCaption, string screenId)
    signal subItemClicked(string titleCaption, string subTitleCaption, string screenId)
    signal clearItemStatus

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
            // Whether the page shown is this group's (its own, for a heading
            // without entries).
            readonly property bool showsPage: {
                var shown = container.shownScreen
                if (subItemRepeater.count === 0)
                    return screen === shown
                for (var i = 0; i < subelements.count; ++i) {
                    if (subelements.get(i).screen === shown)
                        return true
                }
                return false
            }

            width: container.width
            height: headerItem1.height + subItems.height

            Connections {
                target: container
                function onClearItemStatus() {
                    delegate.expanded = false
                }
            }

            MenuItem {
                id: headerItem1
                width: parent.width
                height: delegate.itemHeight
                text: titleCaption
                screenId: screen
                selectable: true
                selected: delegate.showsPage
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
                    delegate.expanded = true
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
                            selected: screenId === container.shownScreen
                            enabled: container.subItemEnabled(subTitleCaption, dspID)
                            fontColor: container.subItemColor(subTitleCaption, dspID)

                            onClicked: {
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
