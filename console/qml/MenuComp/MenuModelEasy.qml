import QtQuick 2.5

// The entries of the easy menu.
ListModel {
    id: modeleasy

    ListElement {
        titleCaption: qsTr("詳細設定")
        screen: "iD_DetailGUI"
        dspID: "MENU_ALLWAYS_SHOW"
        subelements: [
        ]
    }
    ListElement {
        titleCaption: qsTr("トップ")
        screen: "SCREEN_ID_TOP"
        dspID: "MENU_ALLWAYS_SHOW"
        subelements: [
        ]
    }
    ListElement {
        titleCaption: qsTr("シャットダウンパラメータ")
        screen: "SCREEN_ID_SHUTDOWN_PARAMETER_SETTING_EASY"
        dspID: "MENU_ALLWAYS_SHOW"
        subelements: [
            ListElement {
                subTitleCaption: qsTr("シャットダウンパラメータ設定")
                screen: "SCREEN_ID_SHUTDOWN_PARAMETER_SETTING_EASY"
                dspID: "UA_STD"
            }
        ]
    }
    ListElement {
        titleCaption: qsTr("ログオフ")
        screen: "SCREEN_ID_LOGOFF"
        dspID: "MENU_ALLWAYS_SHOW"
        subelements: [
            ListElement {
                subTitleCaption: qsTr("ログオフ")
                screen: "SCREEN_ID_LOGOFF"
                dspID: "MENU_ALLWAYS_SHOW"
            }
        ]
    }
    ListElement {
        titleCaption: qsTr("ヘルプ")
        screen: "SCREEN_ID_VERSION_INFO"
        dspID: "MENU_ALLWAYS_SHOW"
        subelements: [
            ListElement {
                subTitleCaption: qsTr("バージョン情報")
                screen: "SCREEN_ID_VERSION_INFO"
                dspID: "UA_VER"
            },
            ListElement {
                subTitleCaption: qsTr("オンラインヘルプ")
                screen: "SCREEN_ID_ONLINE_HELP"
                dspID: "UA_ONL"
            },
            ListElement {
                subTitleCaption: qsTr("製品ページ")
                screen: "SCREEN_ID_PRODUCT_PAGE"
                dspID: "UA_PRO"
            },
            ListElement {
                subTitleCaption: qsTr("ユーザ登録ページ")
                screen: "SCREEN_ID_USER_REGISTER_PAGE"
                dspID: "UA_USE_REG"
            }
        ]
    }
}
