<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>UserAccessRightsSettingsForm.ui</name>
    <message>
        <source>ユーザアクセス権設定</source>
        <translation>User Access Right Setting</translation>
    </message>
    <message>
        <source>ユーザアクセス権</source>
        <translation>Registered User</translation>
    </message>
    <message>
        <source>ログ</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>UserAccessRightsSettings</name>
    <message>
        <source>修正</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>これ以上登録できません。</source>
        <translation>Cannot register any more.</translation>
    </message>
    <message>
        <source>ログインIDを入力してください。</source>
        <translation>Enter your login ID.</translation>
    </message>
    <message>
        <source>「パスワード」が入力されていません。</source>
        <translation>"Password" has not been entered.</translation>
    </message>
    <message>
        <source>「パスワードの確認入力」が入力されていません。</source>
        <translation>"Password Confirmation Input" has not been entered.</translation>
    </message>
    <message>
        <source>パスワードが間違っています。</source>
        <translation>The password is incorrect.</translation>
    </message>
    <message>
        <source>ログインIDが既に登録されています。</source>
        <translation>The login ID has already been registered.</translation>
    </message>
    <message>
        <source>パスワードが入力されていません。登録しますか?</source>
        <translation>The password has not been entered. Do you want to register it?</translation>
    </message>
    <message>
        <source>ログインIDには半角の英数字と記号だけを入力できます。</source>
        <translation>A login ID takes only half-width letters, digits and symbols.</translation>
    </message>
    <message>
        <source>ログインIDの先頭と末尾には空白を使用できません。</source>
        <translation>A login ID cannot begin or end with a blank.</translation>
    </message>
</context>
<context>
    <name>UserAccessListTable</name>
    <message>
        <source>ログインID</source>
        <translation>Login ID</translation>
    </message>
    <message>
        <source>アクセス権限</source>
        <translation>Access Authority</translation>
    </message>
    <message>
        <source>修正</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>UserAccessLogTable</name>
    <message>
        <source>日時</source>
        <translation>Date and Time</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>UserAccessAuthorityAcountArea</name>
    <message>
        <source>ログインID:</source>
        <translation>Login ID:</translation>
    </message>
    <message>
        <source>パスワード:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>パスワードの確認入力:</source>
        <translation>Password Confirmation Input:</translation>
    </message>
    <message>
        <source>アクセス権限:</source>
        <translation>Access Right:</translation>
    </message>
    <message>
        <source>フルアクセス</source>
        <translation>Full Access</translation>
    </message>
    <message>
        <source>リードオンリー</source>
        <translation>Read Only</translation>
    </message>
    <message>
        <source>カスタム</source>
        <translation>Custom</translation>
    </message>
</context>
<context>
    <name>UserAccessAuthorityCheckBoxArea</name>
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
        <source>スケジュール登録</source>
        <translation>Schedule Registration</translation>
    </message>
    <message>
        <source>スケジュール設定</source>
        <translation>Schedule Setting</translation>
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
        <source>アクション設定</source>
        <translation>Action Setting</translation>
    </message>
    <message>
        <source>UPS起動設定</source>
        <translation>UPS Start Setting</translation>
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
        <source>同期設定</source>
        <translation>Synchronization Setting</translation>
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
    <name>QObject</name>
    <message>
        <source>フルアクセス</source>
        <translation>Full Access</translation>
    </message>
    <message>
        <source>リードオンリー</source>
        <translation>Read Only</translation>
    </message>
    <message>
        <source>カスタム</source>
        <translation>Custom</translation>
    </message>
</context>
<context>
    <name>UserAccessLogModel</name>
    <message>
        <source>アカウントを追加</source>
        <translation>Add Account</translation>
    </message>
    <message>
        <source>アカウントを修正</source>
        <translation>Modify Account</translation>
    </message>
    <message>
        <source>アカウントを削除</source>
        <translation>Delete Account</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
</context>
</TS>
