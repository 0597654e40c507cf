import QtQuick 2.4
import "CommonComponent/Logo"
import "CommonComponent/Menu"

// The frame of every screen after login: logo, main menu and content area.
Column {
    id: column_toppage

    KavexLogo {
        id: kavexLogo1
    }

    Row {
        id: row_toppage
        anchors.left: parent.left
        anchors.right: parent.right
        height: column_toppage.height - kavexLogo1.height

        MainMenu {
            id: mainMenu1
            width: 200
            height: row_toppage.height
        }

        Rectangle {
            id: loaderRect
            color: "#FFFFFF"
            width: row_toppage.width - mainMenu1.width
            height: row_toppage.height

            Loader {
                id: topLoader
                width: loaderRect.width
                height: loaderRect.height
                source: contentsAreaPath
            }

            // A screen whose document is not among the resources shows as an
            // empty page named after its document.
            Item {
                id: missingPage
                objectName: String(contentsAreaPath).replace(/^.*\//, "").replace(/\.qml$/, "")
                anchors.fill: parent
                visible: topLoader.status === Loader.Error
            }
        }
    }
}
