<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ShutdownScriptSettings</name>
    <message>
        <source>スクリプト名がなく、コマンド種別が「なし」のため、このスクリプトは実行されません。登録しますか？</source>
        <translation>This script has no name and its command type is None, so it will never run. Register it anyway?</translation>
    </message>
    <message>
        <source>修正</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>スクリプトが20件登録されています。これ以上登録できません。</source>
        <translation>20 scripts are registered. Cannot register any more.</translation>
    </message>
</context>
<context>
    <name>ShutdownScriptSettingsArea</name>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>コマンドライン</source>
        <translation>Command Line</translation>
    </message>
    <message>
        <source>その他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>する</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>しない</source>
        <translation>No</translation>
    </message>
    <message>
        <source>スクリプト名称</source>
        <translation>Script Name</translation>
    </message>
    <message>
        <source>コマンドタイプ</source>
        <translation>Command Type</translation>
    </message>
    <message>
        <source>デバイスIPアドレス</source>
        <translation>Device IP Address</translation>
    </message>
    <message>
        <source>OS</source>
        <translation>OS</translation>
    </message>
    <message>
        <source>文字コード</source>
        <translation>Character Code</translation>
    </message>
    <message>
        <source>接続リトライ回数</source>
        <translation>Connection Retry Count</translation>
    </message>
    <message>
        <source>接続タイムアウト(秒)</source>
        <translation>Connection Timeout (Sec)</translation>
    </message>
    <message>
        <source>ログイン一般ユーザID</source>
        <translation>Common User ID</translation>
    </message>
    <message>
        <source>ログイン管理者ユーザID</source>
        <translation>Administrator User ID</translation>
    </message>
    <message>
        <source>ログイン一般ユーザパスワード</source>
        <translation>Common User Password</translation>
    </message>
    <message>
        <source>ログイン管理者ユーザパスワード</source>
        <translation>Administrator User Password</translation>
    </message>
    <message>
        <source>シャットダウンコマンド</source>
        <translation>Script File</translation>
    </message>
    <message>
        <source>シャットダウンコマンド実行時間</source>
        <translation>Script Execution Time out</translation>
    </message>
    <message>
        <source>シャットダウン時の使用</source>
        <translation>Use for Shutdown</translation>
    </message>
    <message>
        <source>スクリプトシミュレーション</source>
        <translation>Script Execution Test</translation>
    </message>
    <message>
        <source>テスト</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>結果:</source>
        <translation>Results:</translation>
    </message>
</context>
<context>
    <name>ShutdownScriptSettingsForm.ui</name>
    <message>
        <source>スクリプト設定</source>
        <translation>Script Setting</translation>
    </message>
    <message>
        <source>スクリプト設定情報</source>
        <translation>Script Setting Information</translation>
    </message>
</context>
<context>
    <name>ShutdownScriptSettingsList</name>
    <message>
        <source>する</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>しない</source>
        <translation>No</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>コマンドライン</source>
        <translation>Command Line</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>スクリプト名称</source>
        <translation>Script Name</translation>
    </message>
    <message>
        <source>シャットダウン時の使用</source>
        <translation>Use for Shutdown</translation>
    </message>
    <message>
        <source>デバイスIPアドレス</source>
        <translation>Device IP Address</translation>
    </message>
    <message>
        <source>コマンドタイプ</source>
        <translation>Command Type</translation>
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
</TS>
