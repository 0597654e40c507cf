import QtQuick 2.4

// The easy menu's shutdown parameter page.
ShutdownParam {
    screenId: "SCREEN_ID_SHUTDOWN_PARAMETER_SETTING_EASY"
}
