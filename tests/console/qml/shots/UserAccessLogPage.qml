import QtQuick 2.4

// The user access screen with its log open, as the Log button leaves it.
Item {
    width: 808
    height: 694

    Loader {
        anchors.fill: parent
        source: "qrc:/qml/UserAccessRightsSettings/UserAccessRightsSettings.qml"
        onLoaded: item.state = "UserAccessRightsLog"
    }
}
