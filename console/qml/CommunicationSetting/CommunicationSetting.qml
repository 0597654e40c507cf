import QtQuick 2.4
import QtQuick.Controls 1.3
import "../CommonComponent/CustomControls"
import "../CommonComponent/CustomControls/FieldRange.js" as FieldRange

CommunicationSettingForm {
    id: root

    readonly property string screenId: "SCREEN_ID_COMMUNICATION_SETTINGS"
    property int accessPortField_old: 0
    property int comboBoxBroadcastActList_old: 0
    property int remoteAccessCheck_old: 0

    ReadOnly {
        id: read
    }

    GeneralPurposeDialog {
        id: portDialog
    }

    // Port 0 closes the agent's network port: said before it is sent.
    GeneralPurposeDialog {
        id: closePortDialog
        objectName: "closePortDialog"
        isCancel: true
        onAccepted: apply(0)
    }

    function apply(port) {
        var broadcast = broadcastValue()
        var block = remoteAccessCheck.checked ? 1 : 0
        var logoff = "0"
        if (accessPortField_old !== port || comboBoxBroadcastActList_old !== broadcast
                || remoteAccessCheck_old !== block)
            logoff = "1"
        dataUpdate.updateData("ITEM_COM_SETTING_ACCESSPORT_SET", port)
        dataUpdate.updateData("ITEM_COM_SETTING_BROADCAST_ENABLED_SET", broadcast)
        dataUpdate.updateData("ITEM_COM_SETTING_REMOTEACCESS_ENABLED_SET", block)
        dataUpdate.updateData("ITEM_COM_SETTING_DATA_UPDATE_TIME_SET",
                              parseInt(spinBoxDaraReload.value))
        dataUpdate.updateData("ITEM_COM_SETTING_LOGOFF_TIME_SET",
                              parseInt(spinBoxLogOffTime.value))
        qmlTranse.sendEvent("ACT_COM_SETTING_APPLY", screenId, logoff)
    }

    Component {
        id: cellLabel
        Row {
            Label {
                text: styleData.value === undefined ? "" : styleData.value
                color: styleData.selected ? "#fff" : "#000"
                width: tableViewUpsPortSetup.getColumn(styleData.column).width
                maximumLineCount: 1
                wrapMode: Text.WordWrap
                elide: styleData.elideMode
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    Component {
        id: deleteUpsComponent
        Button {
            id: buttonDelete
            text: qsTr("削除")
            enabled: ITEM_USER_ACCESS_AUTH !== 1 && styleData.selected
                     && String(comSettingListModel.get(styleData.row)
                               ? comSettingListModel.get(styleData.row).comPort : "USB").indexOf("USB") < 0
            onClicked: {
                qmlTranse.sendEvent("ACT_COM_SETTING_DELETE", screenId,
                                    comSettingListModel.get(styleData.row).id)
                comSettingListModel.updateData()
            }
        }
    }

    Binding {
        target: columnNo
        property: "delegate"
        value: cellLabel
    }
    Binding {
        target: columnAccessPort
        property: "delegate"
        value: cellLabel
    }
    Binding {
        target: columnUpsName
        property: "delegate"
        value: cellLabel
    }
    Binding {
        target: columnDelete
        property: "delegate"
        value: deleteUpsComponent
    }

    doropdownComSearchType.enabled: Qt.platform.os !== "osx"
    buttonUpsAutoSelect.enabled: Qt.platform.os !== "osx"
    buttonUpsAddPort.enabled: Qt.platform.os !== "osx" && ITEM_USER_ACCESS_AUTH !== 1
                              && doropdownComSearchType.currentIndex === 1

    function upsUpdate() {
        tableViewUpsPortSetup.selection.clear()
        qmlTranse.sendEvent("ACT_COMMUNICATION_SETTINGS_DSP", screenId, "")
        comSettingListModel.updateData()
        init()
    }

    function init() {
        var broadcast = parseInt(ITEM_COM_SETTING_BROADCAST_ENABLED_GET)
        if (broadcast === 1 || broadcast === 0)
            comboBoxBroadcastActList.currentIndex = broadcast === 1 ? 0 : 1
        spinBoxDaraReload.value = parseInt(ITEM_COM_SETTING_DATA_UPDATE_TIME_GET)
        spinBoxLogOffTime.value = parseInt(ITEM_COM_SETTING_LOGOFF_TIME_GET)
        accessPortField.text = String(parseInt(ITEM_COM_SETTING_ACCESSPORT_GET))
        remoteAccessCheck.checked = parseInt(ITEM_COM_SETTING_REMOTEACCESS_ENABLED_GET) !== 0
        accessPortField_old = parseInt(ITEM_COM_SETTING_ACCESSPORT_GET)
        comboBoxBroadcastActList_old = broadcast
        remoteAccessCheck_old = parseInt(ITEM_COM_SETTING_REMOTEACCESS_ENABLED_GET)
    }

    function initAddport() {
        commUPSPortListModel.clear()
        var ports = ITEM_COM_SETTING_AVAILABLE_PORT
        for (var i = 0; ports && i < ports.length; ++i)
            commUPSPortListModel.append({
                                            "text": dataUpdate.fetchCmdClsToString(ports[i],
                                                                                   "STRUCT_COM_PORT")
                                        })
        if (commUPSPortListModel.count === 0)
            commUPSPortListModel.append({
                                            "text": ""
                                        })
    }

    function broadcastValue() {
        return comboBoxBroadcastActList.currentIndex === 0 ? 1 : 0
    }

    Connections {
        target: accessPortField
        function onTextChanged() {
            if (accessPortField.text === "")
                accessPortField.text = "0"
        }
    }

    Connections {
        target: buttonDefault
        function onClicked() {
            qmlTranse.sendEvent("ACT_COM_SETTING_DEFAULT", screenId, "")
            init()
        }
    }
    Connections {
        target: buttonUpsAddPort
        function onClicked() {
            qmlTranse.sendEvent("ACT_COM_SETTING_ADD_PORT", screenId, "")
            var ports = ITEM_COM_SETTING_AVAILABLE_PORT
            buttonApplayUpsPort.enabled = !!ports && ports.length > 0
            initAddport()
            root.state = "StateUPSSetting"
        }
    }
    Connections {
        target: buttonUpsAutoSelect
        function onClicked() {
            qmlTranse.sendEvent("ACT_COM_SETTING_AUTO_ADD", screenId, "")
            comSettingListModel.updateData()
        }
    }
    Connections {
        target: buttonApplayUpsPort
        function onClicked() {
            dataUpdate.updateData("ITEM_COM_SETTING_COMPORT_SET", addComportComboBox.currentText)
            qmlTranse.sendEvent("ACT_COM_SETTING_ADD_PORT_APPLY", screenId, "")
            comSettingListModel.updateData()
            root.state = ""
        }
    }
    Connections {
        target: buttonCancelUpsPort
        function onClicked() {
            qmlTranse.sendEvent("ACT_COM_SETTING_ADD_PORT_CANCEL", screenId, "")
            root.state = ""
        }
    }
    Connections {
        target: buttonApplySetting
        function onClicked() {
            // A port outside 0-65535 is never sent; the page keeps every
            // entry for a corrected Submit.
            var port = parseInt(accessPortField.text)
            if (!accessPortField.acceptableInput || !(port >= 0 && port <= 65535)) {
                portDialog.dialogText = qsTr("アクセスポートには0から65535までの値を入力してください。")
                portDialog.open()
                return
            }
            var refused = FieldRange.firstOutOfRange(root)
            if (refused) {
                portDialog.dialogText = refused.rangeText()
                portDialog.open()
                return
            }
            if (port === 0 && accessPortField_old !== 0) {
                closePortDialog.dialogText = qsTr("アクセスポートを0にすると、エージェントのネットワークポートが閉じられ、ほかのコンピューターから接続できなくなります。適用しますか?")
                closePortDialog.open()
                return
            }
            apply(port)
        }
    }
    Connections {
        target: buttonCancelSetting
        function onClicked() {
            qmlTranse.sendEvent("ACT_COM_SETTING_CANCEL", screenId, "")
            init()
        }
    }
    // Only the user's choice is sent: setting the stored type at load is not.
    Connections {
        target: doropdownComSearchType.comboBox
        function onActivated(index) {
            dataUpdate.updateData("ITEM_SET_COMSEARCH_TYPE", index)
            qmlTranse.sendEvent("ACT_COMSETTING_SEARCH_TYPE", screenId, String(index))
        }
    }

    Component.onCompleted: {
        tableViewUpsPortSetup.selection.clear()
        comSettingListModel.updateData()
        init()
        read.readOnlyCheck(readOnlyList)
        doropdownComSearchType.comboBox.currentIndex = parseInt(ITEM_GET_COMSEARCH_TYPE)
    }
}
