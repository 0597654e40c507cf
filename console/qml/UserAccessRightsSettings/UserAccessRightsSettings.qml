import QtQuick 2.4
import QtQuick.Controls 1.4
import "../CommonComponent/CustomControls"

UserAccessRightsSettingsForm {
    id: root

    property int selectRowCount: 0
    property string modifyLoginID: ""
    readonly property string screenId: "SCREEN_ID_USER_ACCESS_RIGHTS_SETTING"

    objectName: "OBJECT_NAME_USER_ACCESS"

    function reflectParameter() {
        userAccessAuthListModel.updateData()
    }

    function selectRadioButton() {
        if (radioFull.checked)
            return 0
        if (radioRead.checked)
            return 1
        if (radioCustom.checked)
            return 2
        return 0
    }

    function selectCheckBox() {
        var rights = []
        for (var i = 0; i < checkBoxList.length; ++i)
            rights.push(checkBoxList[i].checked ? authIDList[i] : "NO")
        return rights.join(",")
    }

    function checkID() {
        for (var i = 0; i < userAccessAuthListModel.getMaxRow(); ++i) {
            if (loginField.text === userAccessAuthListModel.getRowString("loginID", i))
                return false
        }
        return true
    }

    function setAccountFieldsEnabled(enabled) {
        loginField.enabled = enabled
        radioFull.enabled = enabled
        radioRead.enabled = enabled
        radioCustom.enabled = enabled
    }

    // The edit frame starts in its first field the account lets change.
    function focusFirstField() {
        if (root.state !== "UserAccessRightsEdit")
            return
        if (loginField.enabled)
            loginField.forceActiveFocus()
        else if (passField1.enabled)
            passField1.forceActiveFocus()
    }
    onStateChanged: Qt.callLater(focusFirstField)

    function newInit() {
        loginField.text = ""
        passField1.text = ""
        passField2.text = ""
        radioFull.checked = true
        radioRead.checked = false
        radioCustom.checked = false
        userAccessAuthorityCheckBoxArea.checkBoxCler()
        userAccessAuthorityCheckBoxArea.enabled = true
        setAccountFieldsEnabled(true)
        passField1.enabled = true
        passField2.enabled = true
    }

    function modifyInit() {
        loginField.text = ITEM_USER_ACCESS_LOGIN_ID
        passField1.text = ""
        passField2.text = ""
        radioFull.checked = false
        radioRead.checked = false
        radioCustom.checked = false
        if (ITEM_USER_ACCESS_RIGHTS === 0)
            radioFull.checked = true
        else if (ITEM_USER_ACCESS_RIGHTS === 1)
            radioRead.checked = true
        else if (ITEM_USER_ACCESS_RIGHTS === 2)
            radioCustom.checked = true
        // The built-in administrator keeps its id and level; only its password changes.
        var modifiable = ITEM_USER_ACCESS_MODIFIBLE === 0
        setAccountFieldsEnabled(modifiable)
        userAccessAuthorityCheckBoxArea.enabled = modifiable
    }

    function checkBoxInit() {
        userAccessAuthorityCheckBoxArea.checkBoxCler()
        var granted = ITEM_USER_ACCESS_USER_RIGHTS
        for (var i = 0; granted && i < granted.length; ++i) {
            if (granted[i] === "NO")
                break
            var place = authIDList.indexOf(granted[i])
            if (place >= 0)
                checkBoxList[place].checked = true
        }
    }

    function execOK() {
        dataUpdate.updateData("ITEM_USER_ACCESS_LIST_ID_SET", selectRowCount)
        dataUpdate.updateData("ITEM_USER_ACCESS_LOGIN_ID_SET", loginField.text)
        dataUpdate.updateData("ITEM_USER_ACCESS_PASSWORD_SET", passField1.text)
        dataUpdate.updateData("ITEM_USER_ACCESS_PREMISSION_SET", selectRadioButton())
        dataUpdate.updateData("ITEM_USER_ACCESS_USER_AUTH_SET", selectCheckBox())
        qmlTranse.sendEvent("ACT_USER_ACCESS_AUTH_APPLY", screenId, "")
        // The typed password is needed no longer than the request.
        passField1.text = ""
        passField2.text = ""
        root.state = ""
    }

    function showMessage(text) {
        dialog.dialogText = text
        dialog.open()
    }

    ReadOnly {
        id: read
    }

    GeneralPurposeDialog {
        id: dialog
    }

    GeneralPurposeDialog {
        id: overlapIDDialog
        isCancel: true
        // A new account registered without a password.
        onAccepted: execOK()
    }

    Component {
        id: modify_column
        Button {
            objectName: "userAccessModify" + styleData.row
            text: qsTr("修正")
            enabled: styleData.selected
            // The button's own row: the selection may have moved by keyboard
            // since the last click.
            onClicked: {
                selectRowCount = styleData.row
                qmlTranse.sendEvent("ACT_USER_ACCESS_AUTH_MODIFY", screenId, String(selectRowCount))
                modifyInit()
                checkBoxInit()
                root.state = "UserAccessRightsEdit"
                modifyLoginID = userAccessAuthListModel.getRowString("loginID", selectRowCount)
            }
        }
    }

    Component {
        id: delete_column
        Button {
            objectName: "userAccessDelete" + styleData.row
            text: qsTr("削除")
            enabled: styleData.selected && styleData.row >= 0
                     && userAccessAuthListModel.data(userAccessAuthListModel.index(styleData.row, 0),
                                                     userAccessAuthListModel.getEventActiontRoles("modifible")) !== "1"
            // The guard above checked this row; the action confirms a delete
            // the agent carried out.
            onClicked: {
                selectRowCount = styleData.row
                qmlTranse.sendEvent("ACT_USER_ACCESS_AUTH_DELETE", screenId, String(selectRowCount))
                userAccessTableView.selection.clear()
            }
        }
    }

    Connections {
        target: userAccessTableView
        function onClicked(row) {
            selectRowCount = row
        }
    }

    Connections {
        target: newButton
        function onClicked() {
            if (userAccessAuthListModel.getMaxRow() >= 10) {
                showMessage(qsTr("これ以上登録できません。"))
                return
            }
            qmlTranse.sendEvent("ACT_USER_ACCESS_AUTH_NEW", screenId, "")
            root.state = "UserAccessRightsEdit"
            selectRowCount = -1
            newInit()
            userAccessTableView.selection.clear()
        }
    }

    Connections {
        target: okCancelButton
        function onOkClicked() {
            if (loginField.text === "") {
                showMessage(qsTr("ログインIDを入力してください。"))
                return
            }
            if (/[^\x20-\x7E]/.test(loginField.text)) {
                showMessage(qsTr("ログインIDには半角の英数字と記号だけを入力できます。"))
                return
            }
            // The agent refuses such an ID: it would never match what is typed at logon.
            if (/^ | $/.test(loginField.text)) {
                showMessage(qsTr("ログインIDの先頭と末尾には空白を使用できません。"))
                return
            }
            // A password half entered is refused, naming the empty field: it
            // would be neither registered nor the stored one kept knowingly.
            if (passField1.text === "" && passField2.text !== "") {
                showMessage(qsTr("「パスワード」が入力されていません。"))
                return
            }
            if (passField1.text !== "" && passField2.text === "") {
                showMessage(qsTr("「パスワードの確認入力」が入力されていません。"))
                return
            }
            if (passField1.text !== passField2.text) {
                showMessage(qsTr("パスワードが間違っています。"))
                return
            }
            // A modification with both password fields left empty keeps the
            // stored password.
            var modifying = selectRowCount !== -1
            if (!(modifying && modifyLoginID === loginField.text) && !checkID()) {
                showMessage(qsTr("ログインIDが既に登録されています。"))
                return
            }
            if (!modifying && passField1.text === "") {
                overlapIDDialog.dialogText = qsTr("パスワードが入力されていません。登録しますか?")
                overlapIDDialog.open()
                return
            }
            execOK()
        }
        function onCancelClicked() {
            qmlTranse.sendEvent("ACT_USER_ACCESS_AUTH_CANCEL", screenId, "")
            passField1.text = ""
            passField2.text = ""
            root.state = ""
        }
    }

    Connections {
        target: logButton
        function onClicked() {
            userAccessLogModel.deleteData()
            qmlTranse.sendEvent("ACT_USER_ACCESS_AUTH_LOG", screenId, "")
            userAccessLogModel.updateData()
            root.state = "UserAccessRightsLog"
        }
    }

    Connections {
        target: logCloseButton
        function onClicked() {
            root.state = ""
        }
    }

    Component.onCompleted: {
        userAccessTableView.selection.clear()
        userAccessAuthListModel.updateData()
        read.readOnlyCheck(readOnlyList)
    }
}
