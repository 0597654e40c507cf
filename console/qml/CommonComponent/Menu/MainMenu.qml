import QtQuick 2.4
import "../CustomControls"
import "../../MenuComp"

// The menu column of the basic screen: switches between the easy and the full
// menu, asks for screen transitions and opens the web pages.
Item {
    id: mainMenu_root

    property variant authIDList: idList.authIDList

    signal mainMenuItemClicked(string screenId)
    signal mainMenuSubItemClciked(string screenId)

    // The pages come from a settings file; only web addresses are opened.
    function openWebPage(url) {
        var text = String(url)
        if (!/^https?:\/\//i.test(text)) {
            console.warn("not a web address, not opened:", text)
            return
        }
        Qt.openUrlExternally(text)
    }

    // The second entry is "Top" in both lists; it shows chosen once the top
    // page does.
    function showTopEntry() {
        menuComp1.listView.forceLayout()
        var top = menuComp1.listView.itemAtIndex(1)
        if (!top)
            return
        top.expanded = true
    }

    function actionMenu(screenId) {
        if (screenId === "SCREEN_ID_ONLINE_HELP") {
            openWebPage(URL_HELP_PAGE)
        } else if (screenId === "SCREEN_ID_PRODUCT_PAGE") {
            openWebPage(URL_PRODUCT_PAGE)
        } else if (screenId === "SCREEN_ID_USER_REGISTER_PAGE") {
            openWebPage(URL_REGISTER_PAGE)
        } else if (screenId === "iD_EasyGUI" || screenId === "iD_DetailGUI") {
            menuComp1.listView.model = screenId === "iD_EasyGUI" ? menuComp1.easyModel
                                                                 : menuComp1.mainModel
            showTopEntry()
            qmlTranse.transitionScreen("SCREEN_ID_TOP")
        }
    }

    width: 200
    height: 768

    onMainMenuItemClicked: {
        console.debug("mainMneu.onItemClicked screenId " + screenId)
        actionMenu(screenId)
    }
    onMainMenuSubItemClciked: {
        console.debug("mainMneu.onSubItemClicked " + screenId)
        actionMenu(screenId)
    }

    IDList {
        id: idList
    }

    MenuComp {
        id: menuComp1
        anchors.fill: parent

        onItemClicked: {
            console.debug("menuComp1.onItemClicked", screenId)
            if (screenId === "iD_EasyGUI" || screenId === "iD_DetailGUI")
                mainMenu_root.mainMenuItemClicked(screenId)
            else if (screenId === "SCREEN_ID_TOP" || screenId === "SCREEN_ID_LOGOFF")
                qmlTranse.transitionScreen(screenId)
        }
        onSubItemClicked: {
            console.debug("menuComp1.onSubItemClicked", screenId)
            if (screenId === "SCREEN_ID_PRODUCT_PAGE" || screenId === "SCREEN_ID_USER_REGISTER_PAGE"
                    || screenId === "SCREEN_ID_ONLINE_HELP")
                mainMenu_root.mainMenuSubItemClciked(screenId)
            else
                qmlTranse.transitionScreen(screenId)
        }
    }

    Component.onCompleted: {
        console.debug("MainMenu start")
        showTopEntry()
    }
}
