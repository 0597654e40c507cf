import QtQuick 2.4

// The user-rights ids in the order of the rights check boxes.
Item {
    property variant authIDList: ["UA_STD", "UA_STD_OPT", "UA_SCR", "UA_SCH_REG", "UA_SCH_SET",
        "UA_EVE", "UA_DAT", "UA_ACT", "UA_UPS_STA", "UA_UPS_SET", "UA_COM_SET", "UA_MAN",
        "UA_COM", "UA_SYN", "UA_VER", "UA_ONL", "UA_SYS", "UA_ADM", "UA_PRO", "UA_USE_REG"]
}
