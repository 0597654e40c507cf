import QtQuick 2.4
import QtQuick.Controls 1.3

// The command row under the data log tables: the chart, paging, save,
// delete, PDF, option.
Item {
    id: eventLogButtonGroup

    height: 30
    anchors.left: parent.left
    anchors.right: parent.right

    signal graph1Clicked
    signal saveClicked
    signal deleteClicked
    signal pdfClicked
    signal optionClicked

    property alias graphButton: toolButton1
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

    ToolButton {
        id: toolButton1
        width: 28
        height: 28
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        tooltip: qsTr("グラフ１")
        Accessible.name: tooltip
        // Three bars of a chart in place of an image.
        Row {
            anchors.centerIn: parent
            spacing: 2
            Repeater {
                model: [8, 14, 11]
                Rectangle {
                    width: 4
                    height: modelData
                    anchors.bottom: parent.bottom
                    color: toolButton1.enabled ? "#0050c0" : "#a0a0a0"
                }
            }
        }
        onClicked: {
            console.log("graph1Clicked")
            eventLogButtonGroup.graph1Clicked()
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
            onClicked: console.log("firstPageButton")
        }
        Button {
            id: previosPageButton
            text: qsTr("前ページ")
            width: notMac ? Math.max(72, implicitWidth) : undefined
            onClicked: console.log("previosPageButton")
        }
        Button {
            id: nextPageButton
            text: qsTr("次ページ")
            width: notMac ? Math.max(72, implicitWidth) : undefined
            onClicked: console.log("nextPageButton")
        }
        Button {
            id: lastPageButton
            text: qsTr("最後のページ")
            width: notMac ? Math.max(104, implicitWidth) : undefined
            onClicked: console.log("lastPageButton")
        }
        Button {
            id: saveButton
            text: qsTr("保存")
            width: notMac ? Math.max(48, implicitWidth) : undefined
            enabled: mayChange
            onClicked: {
                console.log("saveClicked")
                eventLogButtonGroup.saveClicked()
            }
        }
        Button {
            id: deleteButton
            text: qsTr("削除")
            width: notMac ? Math.max(48, implicitWidth) : undefined
            enabled: mayChange
            onClicked: {
                console.log("deleteClicked")
                eventLogButtonGroup.deleteClicked()
            }
        }
        Button {
            id: pdfButton
            text: qsTr("PDF出力")
            width: Math.max(80, implicitWidth)
            enabled: mayChange
            visible: notMac
            onClicked: {
                console.log("pdfClicked")
                eventLogButtonGroup.pdfClicked()
            }
        }
        Button {
            id: optionButton
            text: qsTr("ログオプション")
            width: notMac ? Math.max(110, implicitWidth) : undefined
            onClicked: {
                console.log("optionClicked")
                eventLogButtonGroup.optionClicked()
            }
        }
    }
}
