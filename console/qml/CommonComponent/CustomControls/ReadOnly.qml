import QtQuick 2.4

// Greys out a screen's input controls for the read-only account. The agent
// checks the rights of every request itself; this only spares the user
// controls that would be refused.
Item {
    function readOnlyCheck(list) {
        if (typeof ITEM_USER_ACCESS_AUTH === "undefined" || ITEM_USER_ACCESS_AUTH !== 1)
            return
        for (var i = 0; i < list.length; ++i)
            list[i].enabled = false
    }
}
