<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CommandArea</name>
    <message>
        <source>メンテナンスまたはカスタマーサポートが使用する機能です。</source>
        <translation>This function is used by maintenance or customer support personnel.</translation>
    </message>
    <message>
        <source>コマンド入力</source>
        <translation>Command input</translation>
    </message>
    <message>
        <source>送信</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>UPSからの応答</source>
        <translation>Response from UPS</translation>
    </message>
</context>
<context>
    <name>SendCommandForm.ui</name>
    <message>
        <source>コマンド送信</source>
        <translation>Command Transmission</translation>
    </message>
    <message>
        <source>UPS選択</source>
        <translation>Select UPS</translation>
    </message>
    <message>
        <source>コマンド</source>
        <translation>Command</translation>
    </message>
</context>
<context>
    <name>QZM_SystemInfoForm.ui</name>
    <message>
        <source>システム情報</source>
        <translation>System Information</translation>
    </message>
    <message>
        <source>UPS選択</source>
        <translation>Select UPS</translation>
    </message>
    <message>
        <source>システム情報の保存</source>
        <translation>System Information Saving</translation>
    </message>
    <message>
        <source>メンテナンスまたはカスタマーサポートが使用する機能です。</source>
        <translation>This function is used by maintenance or customer support personnel.</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>インポート</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>エクスポート</source>
        <translation>Export</translation>
    </message>
</context>
<context>
    <name>SystemInfoSaveAction</name>
    <message>
        <source>ファイル出力処理中。しばらくお待ちください。</source>
        <translation>Outputting to a file. Wait for a while.</translation>
    </message>
</context>
<context>
    <name>QZM_AdminInfoArea</name>
    <message>
        <source>管理者：</source>
        <translation>Administrator Name:</translation>
    </message>
    <message>
        <source>ロケーション：</source>
        <translation>Email Address:</translation>
    </message>
    <message>
        <source>電話番号：</source>
        <translation>Telephone:</translation>
    </message>
</context>
<context>
    <name>QZM_AdminInfoForm.ui</name>
    <message>
        <source>管理者情報</source>
        <translation>Administrator Information</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
