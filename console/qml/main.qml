import QtQuick 2.4
import QtQuick.Window 2.2
import "CommonComponent/CustomControls"

// The console's only top-level window: the agent list before a login, the
// basic screen after it, and the error dialog and toast of every message
// that the native side raises.
Window {
    id: mainForm

    // Texts of the error dialog by message id, in the order they are compared.
    readonly property var errorTexts: [
        [0, QT_TR_NOOP("00")], [1, QT_TR_NOOP("01")], [2, QT_TR_NOOP("02")],
        [3, QT_TR_NOOP("03")], [4, QT_TR_NOOP("04")], [5, QT_TR_NOOP("05")],
        [6, QT_TR_NOOP("06")], [7, QT_TR_NOOP("07")], [8, QT_TR_NOOP("08")],
        [9, QT_TR_NOOP("ログインIDが既に登録されています。")],
        [10, QT_TR_NOOP("ログインIDまたはパスワードが違います。")],
        [11, QT_TR_NOOP("停止日より起動日が前に設定されています。")],
        [12, QT_TR_NOOP("起動時間はスケジュール開始時刻から1分以上あけて設定してください。")],
        [13, QT_TR_NOOP("スケジュールが50件を超えました。")],
        [14, QT_TR_NOOP("日時が正しく入力されていません。")],
        [15, QT_TR_NOOP("例外日は30件までしか登録できません。")],
        [16, QT_TR_NOOP("設定を保存できませんでした。")],
        [21, QT_TR_NOOP("ログインがタイムアウトしました。")],
        [22, QT_TR_NOOP("接続が切断されています。")],
        [23, QT_TR_NOOP("コマンドの送信に失敗しました。")],
        [24, QT_TR_NOOP("接続に失敗しました。")],
        [25, QT_TR_NOOP("シャットダウン中です。")],
        [26, QT_TR_NOOP("ほかのユーザがログインしています。")],
        [27, QT_TR_NOOP("接続が切断されているか、ほかのユーザがログインしています。")],
        [28, QT_TR_NOOP("接続先のIPアドレスが不正です。")],
        [29, QT_TR_NOOP("エージェントの証明書は信頼されていません。\nSHA-256 フィンガープリント:\n%1\nこのエージェントを信頼するには、フィンガープリントをエージェントのものと照合してから、その証明書を次のフォルダに置いてください:\n%2")],
        [30, QT_TR_NOOP("エージェントが見つかりませんでした。")],
        [32, QT_TR_NOOP("接続に失敗しました。\n接続先: %1\n%2")],
        [31, QT_TR_NOOP("エージェントがシャットダウンを開始したため、ログオフしました。")],
        [40, QT_TR_NOOP("開始できませんでした。")],
        [41, QT_TR_NOOP("停止できませんでした。")],
        [50, QT_TR_NOOP("設定をエクスポートできません。")],
        [51, QT_TR_NOOP("設定をインポートできません。")],
        [52, QT_TR_NOOP("システム情報を保存できません。")],
        [54, QT_TR_NOOP("保存しました。\nファイルはエージェントのコンピューターの次のフォルダにあります:\n%1")],
        [53, QT_TR_NOOP("インポートを完了しました。\n設定内容を反映するにはタスクトレイアイコンからエージェントを再起動してください。")],
        [60, QT_TR_NOOP("イベントログを保存できません。")],
        [61, QT_TR_NOOP("イベントログをPDF出力できません。")],
        [62, QT_TR_NOOP("イベントログを削除できません。")],
        [63, QT_TR_NOOP("期間開始(From)は期間終了(To)より前に設定してください。")],
        [64, QT_TR_NOOP("期間が正しく入力されていません。")],
        [70, QT_TR_NOOP("データログを保存できません。")],
        [71, QT_TR_NOOP("データログをPDF出力できません。")],
        [72, QT_TR_NOOP("データログを削除できません。")],
        [73, QT_TR_NOOP("期間開始(From)は期間終了(To)より前に設定してください。")],
        [74, QT_TR_NOOP("期間が正しく入力されていません。")],
        [55, QT_TR_NOOP("システム情報を保存できません。\nエージェントは次のフォルダに書き込めません:\n%1")],
        [56, QT_TR_NOOP("システム情報を保存できません。\nエージェントのコンピューターのOS名がわかりません。次のファイルがないか、読み取れません:\n%1")],
        [57, QT_TR_NOOP("設定をインポートできません。\nファイルが暗号化されています。暗号化されていないファイルを置いてください:\n%1")],
        [65, QT_TR_NOOP("イベントログを保存できません。\nエージェントは次のフォルダに書き込めません:\n%1")],
        [66, QT_TR_NOOP("イベントログをPDF出力できません。\nエージェントは次のフォルダに書き込めません:\n%1")],
        [76, QT_TR_NOOP("データログを保存できません。\nエージェントは次のフォルダに書き込めません:\n%1")],
        [77, QT_TR_NOOP("データログをPDF出力できません。\nエージェントは次のフォルダに書き込めません:\n%1")],
        [75, QT_TR_NOOP("エラーが発生しました。\nエージェントが受け付ける最大データログ記録時間は1～15週と、保存されている時間(34週まで)です。")],
        [80, QT_TR_NOOP("UPSが見つかりません。")],
        [90, QT_TR_NOOP("COMポートは複数登録できません\n登録済COMポートを削除してからポート追加を行ってください")]
    ]

    readonly property var toastTexts: [
        [0, QT_TR_NOOP("適用しました")], [1, QT_TR_NOOP("キャンセルしました")],
        [2, QT_TR_NOOP("削除しました")], [3, QT_TR_NOOP("インポートしました")],
        [4, QT_TR_NOOP("エクスポートしました")], [5, QT_TR_NOOP("保存しました")],
        [6, QT_TR_NOOP("自動選択を開始しました")], [7, QT_TR_NOOP("ブザーテストを実行しました")]
    ]

    // args: the texts that take the places "%1", "%2", ... of the message.
    function showErrorPopup(msgID, args) {
        errorPopupDialog.title = qsTr("VYX")
        var text = qsTr("エラーが発生しました。")
        for (var i = 0; i < errorTexts.length; ++i) {
            if (errorTexts[i][0] === msgID) {
                text = qsTr(errorTexts[i][1])
                for (var a = 0; args !== undefined && a < args.length; ++a)
                    text = text.arg(args[a])
                if (msgID === 10)
                    errorPopupDialog.title = qsTr("ログイン")
                break
            }
        }
        // A box already open shows the text it opened with: it is shown
        // again, so that a later message (a logoff's reason over a result)
        // is the one read.
        if (errorPopupDialog.shown)
            errorPopupDialog.close()
        errorPopupDialog.text = text
        errorPopupDialog.open()
    }

    function showToast(msgID) {
        var text = ""
        for (var i = 0; i < toastTexts.length; ++i) {
            if (toastTexts[i][0] === msgID) {
                text = qsTr(toastTexts[i][1])
                break
            }
        }
        toast.show(text)
    }

    width: 1008
    minimumWidth: 1008
    maximumWidth: 1008
    height: 730
    minimumHeight: 730
    maximumHeight: 730
    title: qsTr("エージェント画面")
    color: "white"
    visible: true

    Loader {
        id: topLoader
        objectName: "topLoader"
        anchors.centerIn: parent
        width: parent.width
        height: parent.height
        source: fullDisplayAreaPath
    }

    GeneralPurposeDialog {
        id: errorPopupDialog
        objectName: "errorPopupDialog"
    }

    Toast {
        id: toast
        objectName: "toast"
        x: 420
        y: 350
    }
}
