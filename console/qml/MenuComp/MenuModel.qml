import QtQuick 2.5

// The entries of the full menu: headers with their sub-entries and right codes.
ListModel {
    id: model

    ListElement {
        titleCaption: qsTr("簡単設定")
        screen: "iD_EasyGUI"
        dspID: "EASY_SET"
        subelements: [
        ]
    }
    ListElement {
        titleCaption: qsTr("トップ")
        screen: "SCREEN_ID_TOP"
        dspID: "UA_TOP"
        subelements: [
        ]
    }
    ListElement {
        titleCaption: qsTr("シャットダウンパラメータ")
        screen: "SCREEN_ID_SHUTDOWN_PARAMETER_SETTING"
        dspID: "MENU_ALLWAYS_SHOW"
        subelements: [
            ListElement {
                subTitleCaption: qsTr("シャットダウンパラメータ設定")
                screen: "SCREEN_ID_SHUTDOWN_PARAMETER_SETTING"
                dspID: "UA_STD"
            },
            ListElement {
                subTitleCaption: qsTr("オプション設定")
                screen: "SCREEN_ID_OPTION_SETTING"
                dspID: "UA_STD_OPT"
            }
        ]
    }
    ListElement {
        titleCaption: qsTr("スクリプト設定")
        screen: "SCREEN_ID_SCRIPT_SETTING"
        dspID: "MENU_ALLWAYS_SHOW"
        subelements: [
            ListElement {
                subTitleCaption: qsTr("スクリプト設定")
                screen: "SCREEN_ID_SCRIPT_SETTING"
                dspID: "UA_SCR"
            }
        ]
    }
    ListElement {
        titleCaption: qsTr("スケジュール")
        screen: "SCREEN_ID_SCHEDULE_REGISTER"
        dspID: "MENU_ALLWAYS_SHOW"
        subelements: [
            ListElement {
                subTitleCaption: qsTr("スケジュール登録")
                screen: "SCREEN_ID_SCHEDULE_REGISTER"
                dspID: "UA_SCH_REG"
            },
            ListElement {
                subTitleCaption: qsTr("スケジュール設定")
                screen: "SCREEN_ID_SCHEDULE_SETTING"
                dspID: "UA_SCH_SET"
            }
        ]
    }
    ListElement {
        titleCaption: qsTr("ログ")
        screen: "SCREEN_ID_EVENT_LOG"
        dspID: "MENU_ALLWAYS_SHOW"
        subelements: [
            ListElement {
                subTitleCaption: qsTr("イベントログ")
                screen: "SCREEN_ID_EVENT_LOG"
                dspID: "UA_EVE"
            },
            ListElement {
                subTitleCaption: qsTr("データログ")
                screen: "SCREEN_ID_DATA_LOG"
                dspID: "UA_DAT"
            }
        ]
    }
    ListElement {
        titleCaption: qsTr("イベント")
        screen: "SCREEN_ID_ACTION_SETTING"
        dspID: "MENU_ALLWAYS_SHOW"
        subelements: [
            ListElement {
                subTitleCaption: qsTr("アクション設定")
                screen: "SCREEN_ID_ACTION_SETTING"
                dspID: "UA_ACT"
            }
        ]
    }
    ListElement {
        titleCaption: qsTr("UPS起動設定")
        screen: "SCREEN_ID_UPS_STARTUP_SETTING"
        dspID: "MENU_ALLWAYS_SHOW"
        subelements: [
            ListElement {
                subTitleCaption: qsTr("UPS起動設定")
                screen: "SCREEN_ID_UPS_STARTUP_SETTING"
                dspID: "UA_UPS_STA"
            }
        ]
    }
    ListElement {
        titleCaption: qsTr("その他の設定")
        screen: "SCREEN_ID_UPS_SETTING"
        dspID: "MENU_ALLWAYS_SHOW"
        subelements: [
            ListElement {
                subTitleCaption: qsTr("UPS設定")
                screen: "SCREEN_ID_UPS_SETTING"
                dspID: "UA_UPS_SET"
            },
            ListElement {
                subTitleCaption: qsTr("通信設定")
                screen: "SCREEN_ID_COMMUNICATION_SETTINGS"
                dspID: "UA_COM_SET"
            },
            ListElement {
                subTitleCaption: qsTr("手動操作")
                screen: "SCREEN_ID_MANUAL_OPERATE"
                dspID: "UA_MAN"
            },
            ListElement {
                subTitleCaption: qsTr("コマンド送信")
                screen: "SCREEN_ID_COMMAND_SEND"
                dspID: "UA_COM"
            },
            ListElement {
                subTitleCaption: qsTr("ユーザアクセス権設定")
                screen: "SCREEN_ID_USER_ACCESS_RIGHTS_SETTING"
                dspID: "UA_USE_ACC"
            },
            ListElement {
                subTitleCaption: qsTr("同期設定")
                screen: "SCREEN_ID_SYNCHRONIZATION_SETTING"
                dspID: "UA_SYN"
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
                subTitleCaption: qsTr("システム情報")
                screen: "SCREEN_ID_SYSTEM_INFO"
                dspID: "UA_SYS"
            },
            ListElement {
                subTitleCaption: qsTr("管理者情報")
                screen: "SCREEN_ID_ADMINISTRATOR_INFO"
                dspID: "UA_ADM"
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
