import QtQuick 2.4
import QtQuick.Controls 1.3

// The command row under the event table: the two charts, paging, save,
// delete, PDF, option.
Item {
    id: eventLogButtonGroup

    height: 30
    anchors.left: parent.left
    anchors.right: parent.right

    signal graph1Clicked
    signal graph2Clicked
    signal saveClicked
    signal deleteClicked
    signal pdfClicked
    signal optionClicked

    property alias toolButton1: toolButton1
    property alias toolButton2: toolButton2
    property alias firstPageButton: firstPageButton
    property alias previosPageButton: previosPageButton
    property alias nextPageButton: nextPageButton
    property alias lastPageButton: lastPageButton
    property alias saveButton: saveButton
    property alias deleteButton: deleteButton
    property alias pdfButton: pdfButton
    property alias optionButton: optionButton

    readonly property bool notMac: Qt.platform.os !== "osx"
    readonly property bool mayChange: typeof ITEM_USER_ACCESS_AUTH === "undefined" || ITEM_USER_ACCESS_AUTH !== 1

    // Narrower than the page buttons' row leaves room for in English; above
    // it where they meet.
    Row {
        z: 1
        anchors.left: parent.left
        anchors.leftMargin: 2
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        ToolButton {
            id: toolButton1
            width: 22
            height: 28
            tooltip: qsTr("グラフ１")
            Accessible.name: tooltip
            iconSource: "qrc:/images/resource/graph1.png"
            onClicked: eventLogButtonGroup.graph1Clicked()
        }
        ToolButton {
            id: toolButton2
            width: 22
            height: 28
            tooltip: qsTr("グラフ２")
            Accessible.name: tooltip
            iconSource: "qrc:/images/resource/graph2.png"
            onClicked: eventLogButtonGroup.graph2Clicked()
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Button {
            id: firstPageButton
            text: qsTr("最初のページ")
            width: notMac ? Math.max(104, implicitWidth) : undefined
        }
        Button {
            id: previosPageButton
            text: qsTr("前ページ")
            width: notMac ? Math.max(72, implicitWidth) : undefined
        }
        Button {
            id: nextPageButton
            text: qsTr("次ページ")
            width: notMac ? Math.max(72, implicitWidth) : undefined
        }
        Button {
            id: lastPageButton
            text: qsTr("最後のページ")
            width: notMac ? Math.max(104, implicitWidth) : undefined
        }
        Button {
            id: saveButton
            text: qsTr("保存")
            width: notMac ? Math.max(48, implicitWidth) : undefined
            enabled: mayChange
            onClicked: eventLogButtonGroup.saveClicked()
        }
        Button {
            id: deleteButton
            text: qsTr("削除")
            width: notMac ? Math.max(48, implicitWidth) : undefined
            enabled: mayChange
            onClicked: eventLogButtonGroup.deleteClicked()
        }
        Button {
            id: pdfButton
            text: qsTr("PDF出力")
            width: notMac ? Math.max(80, implicitWidth) : undefined
            enabled: mayChange
            visible: notMac
            onClicked: eventLogButtonGroup.pdfClicked()
        }
        Button {
            id: optionButton
            text: qsTr("ログオプション")
            width: notMac ? Math.max(110, implicitWidth) : undefined
            onClicked: eventLogButtonGroup.optionClicked()
        }
    }
}
