import QtQuick 2.4
import QtQuick.Layouts 1.2
import QtQuick.Controls 1.4
import "../CommonComponent/CustomControls"

// The editor of one shutdown script: its controls with their limits and
// filters, the command type's lock of the controls that do not apply, and
// the Test button's rule. It sends nothing itself.
Item {
    id: root

    property int itemHeight: 20
    property int itemWidth: Qt.platform.os === "osx" ? (width - 35) * 3 / 10 : (width - 80) * 3 / 10
    property int valueWidth: (width - 80) * 2 / 10
    // Set by the screen while a test it started runs.
    property bool simulating: false
    // The Test's result area: two whole lines at least, and as many more as
    // the result holds up to resultRoom pixels more; what still does not fit
    // scrolls, kept at its end, where the result's conclusion is.
    readonly property int baseResultHeight: Math.ceil(2 * resultFont.lineSpacing)
                                            + 2 * textField_result.textMargin + 2
    property int resultRoom: 0
    readonly property int resultHeight: Math.max(baseResultHeight,
        Math.min(baseResultHeight + resultRoom,
                 Math.ceil(textField_result.contentHeight) + 2 * textField_result.textMargin + 2))
    readonly property int resultGrowth: resultHeight - baseResultHeight

    FontMetrics {
        id: resultFont
        font: textField_result.font
    }

    // Each row carries the code that the agent stores for it.
    property ListModel protocolListModel: ListModel {
        ListElement { text: qsTr("なし"); code: 0 }
        ListElement { text: qsTr("コマンドライン"); code: 4 }
        ListElement { text: "SSH V1"; code: 2 }
        ListElement { text: "SSH V2"; code: 3 }
        ListElement { text: "Telnet"; code: 1 }
    }
    property ListModel osListModel: ListModel {
        ListElement { text: qsTr("その他"); code: 0 }
        ListElement { text: "Windows"; code: 1 }
        ListElement { text: "Linux"; code: 2 }
        ListElement { text: "Mac"; code: 3 }
    }
    property ListModel shutDownUseModel: ListModel {
        ListElement { text: qsTr("する"); code: 1 }
        ListElement { text: qsTr("しない"); code: 0 }
    }
    // The character sets this console offers, and a stored one it lacks.
    property ListModel charCodeListModel: ListModel {}

    property alias textField_value_script_name: textField_value_script_name
    property alias comboBox_command_value: comboBox_command_value
    property alias textField_value_ip_name: textField_value_ip_name
    property alias comboBox_os_value: comboBox_os_value
    property alias comboBox_textCodec_value: comboBox_textCodec_value
    property alias customSpinBox_connect_retry: customSpinBox_connect_retry
    property alias customSpinBox_connect_timeout: customSpinBox_connect_timeout
    property alias textField_value_user_id_name: textField_value_user_id_name
    property alias textField_value_adm_id_name: textField_value_adm_id_name
    property alias textField_value_user_pass_name: textField_value_user_pass_name
    property alias textField_value_adm_pass_name: textField_value_adm_pass_name
    property alias comboBoxScriptFilePath: comboBoxScriptFilePath
    property alias comboBox_use_shutdown_value: comboBox_use_shutdown_value
    property alias customSpinBox_command_exec_time: customSpinBox_command_exec_time
    property alias button_script_sim: button_script_sim
    property alias textField_result: textField_result

    signal scriptSimulate

    // The row of `model` whose code is `code`; -1 when none has it.
    function rowOfCode(model, code) {
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i).code === Number(code))
                return i
        }
        return -1
    }
    function codeOfRow(model, row) {
        return row >= 0 && row < model.count ? model.get(row).code : 0
    }
    function textOfCode(model, code) {
        var row = rowOfCode(model, code)
        return row < 0 ? "" : model.get(row).text
    }
    // The state that the command type shown asks for.
    function stateForCommand() {
        var code = codeOfRow(protocolListModel, comboBox_command_value.currentIndex)
        return code === 0 ? "limitEdit" : code === 4 ? "limitEditCom" : ""
    }
    // Selects the character set `name`, adding it when this console lacks it,
    // so that an untouched form sends back what it loaded.
    function selectCharCode(name) {
        fillCharCodes()
        var row = scriptCharCodeModel.typeIndex(name)
        if (row < 0 && name !== "") {
            charCodeListModel.append({"text": name})
            row = charCodeListModel.count - 1
        }
        comboBox_textCodec_value.currentIndex = row < 0 ? 0 : row
    }
    function fillCharCodes() {
        charCodeListModel.clear()
        var names = scriptCharCodeModel.getStrTextCodecList()
        for (var i = 0; i < names.length; ++i)
            charCodeListModel.append({"text": names[i]})
    }

    Component.onCompleted: fillCharCodes()

    states: [
        State {
            name: "limitEditCom"
            PropertyChanges { target: textField_value_ip_name; enabled: false }
            PropertyChanges { target: comboBox_os_value; enabled: false }
            PropertyChanges { target: comboBox_textCodec_value; enabled: false }
            PropertyChanges { target: customSpinBox_connect_retry; enabled: false }
            PropertyChanges { target: customSpinBox_connect_timeout; enabled: false }
        },
        State {
            name: "limitEdit"
            extend: "limitEditCom"
            PropertyChanges { target: textField_value_user_id_name; enabled: false }
            PropertyChanges { target: textField_value_adm_id_name; enabled: false }
            PropertyChanges { target: textField_value_user_pass_name; enabled: false }
            PropertyChanges { target: textField_value_adm_pass_name; enabled: false }
            PropertyChanges { target: comboBoxScriptFilePath; enabled: false }
            PropertyChanges { target: customSpinBox_command_exec_time; enabled: false }
            PropertyChanges { target: comboBox_use_shutdown_value; enabled: false }
            PropertyChanges { target: button_script_sim; enabled: false }
        }
    ]

    implicitHeight: editorColumn.height

    Column {
        id: editorColumn
        spacing: 7

        Row {
            spacing: 5
            Label {
                id: scriptNameLabel
                width: root.itemWidth; height: 20
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                text: qsTr("スクリプト名称")
            }
            TextField {
                id: textField_value_script_name
                objectName: "textField_value_script_name"
                Accessible.name: scriptNameLabel.text
                width: root.width / 10 * 7 - 46; height: 20
                onLengthChanged: {
                    var cursor = cursorPosition
                    var cut = dataUpdate.getStringByteCount(text, 100)
                    if (cut !== text) {
                        text = cut
                        cursorPosition = Math.min(cursor, text.length)
                    }
                }
            }
        }
        Row {
            spacing: 5
            Label {
                width: root.itemWidth; height: 20
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                text: qsTr("コマンドタイプ")
            }
            ComboBox {
                id: comboBox_command_value
                // Read by its label; the entry chosen is its value.
                Accessible.name: qsTr("コマンドタイプ")
                Accessible.description: currentText
                objectName: "comboBox_command_value"
                width: root.valueWidth; height: 26
                model: root.protocolListModel
                textRole: "text"
                onActivated: {
                    var code = root.codeOfRow(root.protocolListModel, index)
                    root.state = code === 0 ? "limitEdit" : code === 4 ? "limitEditCom" : ""
                }
            }
            Label {
                id: ipLabel
                width: root.itemWidth; height: 20
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                text: qsTr("デバイスIPアドレス")
            }
            TextField {
                id: textField_value_ip_name
                objectName: "textField_value_ip_name"
                Accessible.name: ipLabel.text
                width: root.valueWidth; height: 20
                maximumLength: 39
                validator: RegExpValidator { regExp: /[a-fA-F0-9:\.]*/ }
            }
        }
        Row {
            spacing: 5
            Label {
                width: root.itemWidth; height: 20
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                text: qsTr("OS")
            }
            ComboBox {
                id: comboBox_os_value
                // Read by its label; the entry chosen is its value.
                Accessible.name: qsTr("OS")
                Accessible.description: currentText
                objectName: "comboBox_os_value"
                width: root.valueWidth; height: 26
                model: root.osListModel
                textRole: "text"
            }
            Label {
                width: root.itemWidth; height: 20
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                text: qsTr("文字コード")
            }
            ComboBox {
                id: comboBox_textCodec_value
                // Read by its label; the entry chosen is its value.
                Accessible.name: qsTr("文字コード")
                Accessible.description: currentText
                objectName: "comboBox_textCodec_value"
                width: root.valueWidth; height: 26
                model: root.charCodeListModel
                textRole: "text"
            }
        }
        Row {
            spacing: 5
            Label {
                width: root.itemWidth; height: 20
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                text: qsTr("接続リトライ回数")
            }
            CustomSpinBox {
                id: customSpinBox_connect_retry
                objectName: "customSpinBox_connect_retry"
                accessibleName: qsTr("接続リトライ回数")
                textWidth: root.valueWidth - 40
                min: 0; max: 9; step: 1
                value: typeof ITEM_SCRIPT_SETTING_CONNECT_RETRY_COUNT_GET === "undefined"
                       ? 0 : Number(ITEM_SCRIPT_SETTING_CONNECT_RETRY_COUNT_GET)
            }
            Label {
                width: root.itemWidth; height: 20
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                text: qsTr("接続タイムアウト(秒)")
            }
            CustomSpinBox {
                id: customSpinBox_connect_timeout
                objectName: "customSpinBox_connect_timeout"
                accessibleName: qsTr("接続タイムアウト(秒)")
                textWidth: root.valueWidth - 40
                min: 0; max: 120; step: 1
                value: typeof ITEM_SCRIPT_SETTING_CONNECT_TIMEOUT_GET === "undefined"
                       ? 120 : Number(ITEM_SCRIPT_SETTING_CONNECT_TIMEOUT_GET)
            }
        }
        Row {
            spacing: 5
            Label {
                id: userIdLabel
                width: root.itemWidth; height: 20
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                text: qsTr("ログイン一般ユーザID")
            }
            TextField {
                id: textField_value_user_id_name
                objectName: "textField_value_user_id_name"
                Accessible.name: userIdLabel.text
                width: root.valueWidth; height: 20
                maximumLength: 255
                validator: RegExpValidator { regExp: /[\x20-\x7E]*/ }
            }
            Label {
                id: admIdLabel
                width: root.itemWidth; height: 20
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                text: qsTr("ログイン管理者ユーザID")
            }
            TextField {
                id: textField_value_adm_id_name
                objectName: "textField_value_adm_id_name"
                Accessible.name: admIdLabel.text
                width: root.valueWidth; height: 20
                maximumLength: 255
                validator: RegExpValidator { regExp: /[\x20-\x7E]*/ }
            }
        }
        Row {
            spacing: 5
            Label {
                id: userPassLabel
                width: root.itemWidth; height: 20
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                text: qsTr("ログイン一般ユーザパスワード")
            }
            PasswordField {
                id: textField_value_user_pass_name
                objectName: "textField_value_user_pass_name"
                accessibleName: userPassLabel.text
                width: root.valueWidth; height: 20
                maximumLength: 255
                validator: RegExpValidator { regExp: /[\x20-\x7E]*/ }
            }
            Label {
                id: admPassLabel
                width: root.itemWidth; height: 20
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                text: qsTr("ログイン管理者ユーザパスワード")
            }
            PasswordField {
                id: textField_value_adm_pass_name
                objectName: "textField_value_adm_pass_name"
                accessibleName: admPassLabel.text
                width: root.valueWidth; height: 20
                maximumLength: 255
                validator: RegExpValidator { regExp: /[\x20-\x7E]*/ }
            }
        }
        Row {
            spacing: 5
            Label {
                width: root.itemWidth; height: 20
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                text: qsTr("シャットダウンコマンド")
            }
            ComboBox {
                id: comboBoxScriptFilePath
                // Read by its label; the entry chosen is its value.
                Accessible.name: qsTr("シャットダウンコマンド")
                Accessible.description: currentText
                objectName: "comboBoxScriptFilePath"
                width: root.valueWidth + 50; height: 26
                model: scriptFilePathModel
                textRole: "path"
            }
        }
        Row {
            spacing: 5
            Label {
                width: root.itemWidth; height: 20
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                text: qsTr("シャットダウンコマンド実行時間")
            }
            CustomSpinBox {
                id: customSpinBox_command_exec_time
                objectName: "customSpinBox_command_exec_time"
                accessibleName: qsTr("シャットダウンコマンド実行時間")
                textWidth: root.valueWidth - 40
                min: 0; max: 36000; step: 10; step2: 60; thresholdStep2: 60
                value: typeof ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_EXEC_TIME_GET === "undefined"
                       ? 120 : Number(ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_EXEC_TIME_GET)
            }
            Label {
                width: root.itemWidth; height: 20
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                text: qsTr("シャットダウン時の使用")
            }
            ComboBox {
                id: comboBox_use_shutdown_value
                // Read by its label; the entry chosen is its value.
                Accessible.name: qsTr("シャットダウン時の使用")
                Accessible.description: currentText
                objectName: "comboBox_use_shutdown_value"
                width: root.valueWidth; height: 26
                model: root.shutDownUseModel
                textRole: "text"
            }
        }
        // Label and button in line with the result's first line.
        Row {
            spacing: 5
            Label {
                width: root.itemWidth; height: 26
                horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                text: qsTr("スクリプトシミュレーション")
            }
            Button {
                id: button_script_sim
                objectName: "button_script_sim"
                width: root.valueWidth * 0.5; height: 26
                text: qsTr("テスト")
                enabled: !(typeof ITEM_USER_ACCESS_AUTH !== "undefined" && ITEM_USER_ACCESS_AUTH === 1)
                         && root.state !== "limitEdit" && !root.simulating
                         && typeof ITEM_SCRIPT_SIM_GRAY !== "undefined" && Boolean(ITEM_SCRIPT_SIM_GRAY)
                onClicked: root.scriptSimulate()
            }
            Label {
                width: root.itemWidth * 0.25; height: 26
                horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                text: qsTr("結果:")
            }
            // "Testing...", then "success" or the agent's error, each on a
            // line of its own.
            TextArea {
                id: textField_result
                objectName: "textField_result"
                width: root.itemWidth * 3 * 0.25 + root.valueWidth * 3 * 0.5
                height: root.resultHeight
                readOnly: true
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                text: ""
                Accessible.name: qsTr("結果:")
                onTextChanged: cursorPosition = length
            }
        }
    }
}
