<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>main</name>
    <message>
        <source>接続に失敗しました。
接続先: %1
%2</source>
        <translation>The connection failed.
Agent: %1
%2</translation>
    </message>
    <message>
        <source>ブザーテストを実行しました</source>
        <translation>Buzzer test carried out.</translation>
    </message>
    <message>
        <source>保存しました。
ファイルはエージェントのコンピューターの次のフォルダにあります:
%1</source>
        <translation>Saved.
The file is in this folder on the agent's computer:
%1</translation>
    </message>
    <message>
        <source>エージェントがシャットダウンを開始したため、ログオフしました。</source>
        <translation>The agent has started a shutdown, so you have been logged off.</translation>
    </message>
    <message>
        <source>例外日は30件までしか登録できません。</source>
        <translation>Up to 30 exception dates can be registered.</translation>
    </message>
    <message>
        <source>設定を保存できませんでした。</source>
        <translation>The settings could not be saved.</translation>
    </message>
    <message>
        <source>00</source>
        <translation>00</translation>
    </message>
    <message>
        <source>01</source>
        <translation>01</translation>
    </message>
    <message>
        <source>02</source>
        <translation>02</translation>
    </message>
    <message>
        <source>03</source>
        <translation>03</translation>
    </message>
    <message>
        <source>04</source>
        <translation>04</translation>
    </message>
    <message>
        <source>05</source>
        <translation>05</translation>
    </message>
    <message>
        <source>06</source>
        <translation>06</translation>
    </message>
    <message>
        <source>07</source>
        <translation>07</translation>
    </message>
    <message>
        <source>08</source>
        <translation>08</translation>
    </message>
    <message>
        <source>ログインIDが既に登録されています。</source>
        <translation>The login ID has already been registered.</translation>
    </message>
    <message>
        <source>ログインIDまたはパスワードが違います。</source>
        <translation>The login ID or password is incorrect.</translation>
    </message>
    <message>
        <source>停止日より起動日が前に設定されています。</source>
        <translation>A date before the stop date is set for the start date.</translation>
    </message>
    <message>
        <source>起動時間はスケジュール開始時刻から1分以上あけて設定してください。</source>
        <translation>Set the start time so that it becomes one minute or more later than the schedule start time.</translation>
    </message>
    <message>
        <source>スケジュールが50件を超えました。</source>
        <translation>The number of schedules exceeded 50.</translation>
    </message>
    <message>
        <source>日時が正しく入力されていません。</source>
        <translation>The date and time are not entered correctly.</translation>
    </message>
    <message>
        <source>ログインがタイムアウトしました。</source>
        <translation>    Logged off.     </translation>
    </message>
    <message>
        <source>接続が切断されています。</source>
        <translation>The connection is cut.</translation>
    </message>
    <message>
        <source>コマンドの送信に失敗しました。</source>
        <translation>Failed to send a command.</translation>
    </message>
    <message>
        <source>接続に失敗しました。</source>
        <translation>The connection failed.</translation>
    </message>
    <message>
        <source>シャットダウン中です。</source>
        <translation>Shutting down</translation>
    </message>
    <message>
        <source>ほかのユーザがログインしています。</source>
        <translation>Another user is logged in.</translation>
    </message>
    <message>
        <source>接続が切断されているか、ほかのユーザがログインしています。</source>
        <translation>The connection is cut or another user is logged in.</translation>
    </message>
    <message>
        <source>接続先のIPアドレスが不正です。</source>
        <translation>The connection destination IP address is invalid.</translation>
    </message>
    <message>
        <source>エージェントの証明書は信頼されていません。
SHA-256 フィンガープリント:
%1
このエージェントを信頼するには、フィンガープリントをエージェントのものと照合してから、その証明書を次のフォルダに置いてください:
%2</source>
        <translation>The agent&apos;s certificate is not trusted.
SHA-256 fingerprint:
%1
To trust this agent, compare the fingerprint with the one the agent logs, then put its certificate into this folder:
%2</translation>
    </message>
    <message>
        <source>エージェントが見つかりませんでした。</source>
        <translation>The specified agent cannot be found.</translation>
    </message>
    <message>
        <source>開始できませんでした。</source>
        <translation>Failed to start.</translation>
    </message>
    <message>
        <source>停止できませんでした。</source>
        <translation>Failed to stop.</translation>
    </message>
    <message>
        <source>設定をエクスポートできません。</source>
        <translation>Cannot export the settings.</translation>
    </message>
    <message>
        <source>設定をインポートできません。</source>
        <translation>Cannot import the settings.</translation>
    </message>
    <message>
        <source>システム情報を保存できません。</source>
        <translation>Cannot save system information.</translation>
    </message>
    <message>
        <source>インポートを完了しました。
設定内容を反映するにはタスクトレイアイコンからエージェントを再起動してください。</source>
        <translation>Import is completed. 
Please restart an agent from a task-tray icon to reflect settings.</translation>
    </message>
    <message>
        <source>イベントログを保存できません。</source>
        <translation>Cannot save an event log.</translation>
    </message>
    <message>
        <source>イベントログをPDF出力できません。</source>
        <translation>Cannot output an event log in PDF format.</translation>
    </message>
    <message>
        <source>イベントログを削除できません。</source>
        <translation>Cannot delete an event log.</translation>
    </message>
    <message>
        <source>期間開始(From)は期間終了(To)より前に設定してください。</source>
        <translation>For the period start (From), set time before the period end (To).</translation>
    </message>
    <message>
        <source>期間が正しく入力されていません。</source>
        <translation>The period is not entered correctly.</translation>
    </message>
    <message>
        <source>データログを保存できません。</source>
        <translation>Cannot save a data log.</translation>
    </message>
    <message>
        <source>データログをPDF出力できません。</source>
        <translation>Cannot output a data log in PDF format.</translation>
    </message>
    <message>
        <source>データログを削除できません。</source>
        <translation>Cannot delete a data log.</translation>
    </message>
    <message>
        <source>UPSが見つかりません。</source>
        <translation>Cannot find UPS.</translation>
    </message>
    <message>
        <source>COMポートは複数登録できません
登録済COMポートを削除してからポート追加を行ってください</source>
        <translation>More than one COM port cannot be registered.
Add COM port after deleting the registered COM port.</translation>
    </message>
    <message>
        <source>エラーが発生しました。</source>
        <translation>An error occurs.</translation>
    </message>
    <message>
        <source>VYX</source>
        <translation>VYX</translation>
    </message>
    <message>
        <source>ログイン</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>適用しました</source>
        <translation>Submitted</translation>
    </message>
    <message>
        <source>キャンセルしました</source>
        <translation>Canceled</translation>
    </message>
    <message>
        <source>削除しました</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>インポートしました</source>
        <translation>Imported</translation>
    </message>
    <message>
        <source>エクスポートしました</source>
        <translation>Exported</translation>
    </message>
    <message>
        <source>保存しました</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>自動選択を開始しました</source>
        <translation>Auto Select started.</translation>
    </message>
    <message>
        <source>エージェント画面</source>
        <translation>Steadyline Ruri</translation>
    </message>
    <message>
        <source>エラーが発生しました。
エージェントが受け付ける最大データログ記録時間は1～15週と、保存されている時間(34週まで)です。</source>
        <translation>An error occurs.
The agent takes a maximum data log recording time of 1 to 15 weeks, or the time it holds (up to 34 weeks).</translation>
    </message>
    <message>
        <source>システム情報を保存できません。
エージェントは次のフォルダに書き込めません:
%1</source>
        <translation>Cannot save system information.
The agent cannot write into this folder:
%1</translation>
    </message>
    <message>
        <source>システム情報を保存できません。
エージェントのコンピューターのOS名がわかりません。次のファイルがないか、読み取れません:
%1</source>
        <translation>Cannot save system information.
The OS name of the agent's computer is not known. This file is missing or cannot be read:
%1</translation>
    </message>
    <message>
        <source>設定をインポートできません。
ファイルが暗号化されています。暗号化されていないファイルを置いてください:
%1</source>
        <translation>Cannot import the settings.
The file is encrypted. Put a file that is not encrypted here:
%1</translation>
    </message>
    <message>
        <source>イベントログを保存できません。
エージェントは次のフォルダに書き込めません:
%1</source>
        <translation>Cannot save an event log.
The agent cannot write into this folder:
%1</translation>
    </message>
    <message>
        <source>イベントログをPDF出力できません。
エージェントは次のフォルダに書き込めません:
%1</source>
        <translation>Cannot output an event log in PDF format.
The agent cannot write into this folder:
%1</translation>
    </message>
    <message>
        <source>データログを保存できません。
エージェントは次のフォルダに書き込めません:
%1</source>
        <translation>Cannot save a data log.
The agent cannot write into this folder:
%1</translation>
    </message>
    <message>
        <source>データログをPDF出力できません。
エージェントは次のフォルダに書き込めません:
%1</source>
        <translation>Cannot output a data log in PDF format.
The agent cannot write into this folder:
%1</translation>
    </message>
</context>
<context>
    <name>Login</name>
    <message>
        <source>ログイン</source>
        <translation>Login</translation>
    </message>
</context>
<context>
    <name>LoginForm.ui</name>
    <message>
        <source>エージェント名：</source>
        <translation>Agent Name:</translation>
    </message>
    <message>
        <source>ログインID：</source>
        <translation>Login ID:</translation>
    </message>
    <message>
        <source>パスワード：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Login ID</source>
        <translation>Login ID</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>MenuModel</name>
    <message>
        <source>簡単設定</source>
        <translation>Easy Setting</translation>
    </message>
    <message>
        <source>トップ</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>シャットダウンパラメータ</source>
        <translation>Shutdown Parameter</translation>
    </message>
    <message>
        <source>シャットダウンパラメータ設定</source>
        <translation>Shutdown Parameter Setting</translation>
    </message>
    <message>
        <source>オプション設定</source>
        <translation>Shutdown Option Setting</translation>
    </message>
    <message>
        <source>スクリプト設定</source>
        <translation>Script Setting</translation>
    </message>
    <message>
        <source>スケジュール</source>
        <translation>Schedule</translation>
    </message>
    <message>
        <source>スケジュール登録</source>
        <translation>Schedule Registration</translation>
    </message>
    <message>
        <source>スケジュール設定</source>
        <translation>Schedule Setting</translation>
    </message>
    <message>
        <source>ログ</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>イベントログ</source>
        <translation>Event Log</translation>
    </message>
    <message>
        <source>データログ</source>
        <translation>Data Log</translation>
    </message>
    <message>
        <source>イベント</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>アクション設定</source>
        <translation>Action Setting</translation>
    </message>
    <message>
        <source>UPS起動設定</source>
        <translation>UPS Start Setting</translation>
    </message>
    <message>
        <source>その他の設定</source>
        <translation>Other Settings</translation>
    </message>
    <message>
        <source>UPS設定</source>
        <translation>UPS Setting</translation>
    </message>
    <message>
        <source>通信設定</source>
        <translation>Communication Setting</translation>
    </message>
    <message>
        <source>手動操作</source>
        <translation>Manual Operation</translation>
    </message>
    <message>
        <source>コマンド送信</source>
        <translation>Command Transmission</translation>
    </message>
    <message>
        <source>ユーザアクセス権設定</source>
        <translation>User Access Right Setting</translation>
    </message>
    <message>
        <source>同期設定</source>
        <translation>Synchronization Setting</translation>
    </message>
    <message>
        <source>ログオフ</source>
        <translation>Log Off</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>Version Information</translation>
    </message>
    <message>
        <source>オンラインヘルプ</source>
        <translation>Online Manual</translation>
    </message>
    <message>
        <source>システム情報</source>
        <translation>System Information</translation>
    </message>
    <message>
        <source>管理者情報</source>
        <translation>Administrator Information</translation>
    </message>
    <message>
        <source>製品ページ</source>
        <translation>Product Home Page</translation>
    </message>
    <message>
        <source>ユーザ登録ページ</source>
        <translation>User Registry Page</translation>
    </message>
</context>
<context>
    <name>MenuModelEasy</name>
    <message>
        <source>詳細設定</source>
        <translation>Detail Setting</translation>
    </message>
    <message>
        <source>トップ</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>シャットダウンパラメータ</source>
        <translation>Shutdown Parameter</translation>
    </message>
    <message>
        <source>シャットダウンパラメータ設定</source>
        <translation>Shutdown Parameter Setting</translation>
    </message>
    <message>
        <source>ログオフ</source>
        <translation>Log Off</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>Version Information</translation>
    </message>
    <message>
        <source>オンラインヘルプ</source>
        <translation>Online Manual</translation>
    </message>
    <message>
        <source>製品ページ</source>
        <translation>Product Home Page</translation>
    </message>
    <message>
        <source>ユーザ登録ページ</source>
        <translation>User Registry Page</translation>
    </message>
</context>
<context>
    <name>AgentListTable</name>
    <message>
        <source>IPアドレス</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>マスター/スレーブ　グループ構成</source>
        <translation>Agent Name</translation>
    </message>
    <message>
        <source>UPS形式</source>
        <translation>UPS Model</translation>
    </message>
    <message>
        <source>UPS状態</source>
        <translation>UPS Status</translation>
    </message>
    <message>
        <source>バッテリ状態</source>
        <translation>Battery Status</translation>
    </message>
    <message>
        <source>通信ポート</source>
        <translation>Communication Port</translation>
    </message>
    <message>
        <source>通信状態</source>
        <translation>Communication Status</translation>
    </message>
    <message>
        <source>通信中</source>
        <translation>Communicating</translation>
    </message>
    <message>
        <source>通信エラー</source>
        <translation>Communication error</translation>
    </message>
</context>
<context>
    <name>ManualAgentSearch</name>
    <message>
        <source>設定</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>手動エージェント検索：</source>
        <translation>Manual Agent Search:</translation>
    </message>
</context>
<context>
    <name>QZM_VersionInfoForm.ui</name>
    <message>
        <source>バージョン情報</source>
        <translation>Version Information</translation>
    </message>
    <message>
        <source>Steadyline® Ruri for Mac Ver 1.0.0 (Release Date:2017-02-10) 
Part of the VYX UPS power protection suite.</source>
        <translation>Steadyline Ruri for Mac Ver 1.0.4 (Release Date:2017-03-15) 
Part of the VYX UPS power protection suite.</translation>
    </message>
</context>
<context>
    <name>LoginAction</name>
    <message>
        <source>接続できませんでした（コード %1）。</source>
        <translation>The connection could not be made (code %1).</translation>
    </message>
    <message>
        <source>接続先のアドレスが見つかりません。</source>
        <translation>The address of the agent cannot be found.</translation>
    </message>
    <message>
        <source>エージェントが時間内に応答しませんでした。</source>
        <translation>The agent did not answer in time.</translation>
    </message>
    <message>
        <source>エージェントに到達できないか、接続が拒否されました。</source>
        <translation>The agent cannot be reached or refused the connection.</translation>
    </message>
    <message>
        <source>このコンピューター</source>
        <translation>this computer</translation>
    </message>
</context>
<context>
    <name>ExternalCommClientOperation</name>
    <message>
        <source>エージェントの応答を待っています。しばらくお待ちください。</source>
        <translation>Waiting for the agent&apos;s reply. Wait for a while.</translation>
    </message>
</context>
</TS>
