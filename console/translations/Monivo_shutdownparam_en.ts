<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ShutdownParam</name>
    <message>
        <source>最大バックアップ時間が不足しています。</source>
        <translation>The maximum backup time is insufficient.</translation>
    </message>
</context>
<context>
    <name>ShutdownParamDeviceSettingsComponent</name>
    <message>
        <source>出力コンセントA</source>
        <translation>Outlet A</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>出力コンセントC</source>
        <translation>Outlet C</translation>
    </message>
    <message>
        <source>出力コンセントB</source>
        <translation>Outlet B</translation>
    </message>
    <message>
        <source>停電時最大バックアップ時間</source>
        <translation>Power Failure Maximum Backup Time</translation>
    </message>
    <message>
        <source>分</source>
        <translation>Minutes</translation>
    </message>
</context>
<context>
    <name>ShutdownParamForm.ui</name>
    <message>
        <source>シャットダウンパラメータ設定</source>
        <translation>Shutdown Parameter Setting</translation>
    </message>
    <message>
        <source>初期値に戻します。</source>
        <translation>Restore the initial values.</translation>
    </message>
    <message>
        <source>初期値長め</source>
        <translation>Longer</translation>
    </message>
    <message>
        <source>初期値標準</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>初期値短め</source>
        <translation>Shorter</translation>
    </message>
    <message>
        <source>パラメータ</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>出力停止までの時間</source>
        <translation>Time Until Output Stop</translation>
    </message>
</context>
<context>
    <name>ShutdownParamSettingsComponent</name>
    <message>
        <source>使用する出力コンセント</source>
        <translation>Select UPS Outlet</translation>
    </message>
    <message>
        <source>シャットダウン動作に使用する出力コンセントを選択します。</source>
        <translation>Selects the outlet to use for shutdown operation.</translation>
    </message>
    <message>
        <source>停電確認時間</source>
        <translation>Power Failure Delay Time</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>シャットダウン開始遅延時間</source>
        <translation>Shutdown Start Delay Time</translation>
    </message>
    <message>
        <source>スクリプト実行時間</source>
        <translation>Script Execution Time</translation>
    </message>
    <message>
        <source>シャットダウン所要時間</source>
        <translation>Shutdown Need Time</translation>
    </message>
    <message>
        <source>スクリプト</source>
        <translation>Script</translation>
    </message>
    <message>
        <source>詳細</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>UPS自動停止</source>
        <translation>UPS Auto Stop</translation>
    </message>
</context>
<context>
    <name>ShutdownScriptListComponent</name>
    <message>
        <source>スクリプト名</source>
        <translation>Script Name</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ShutdownScriptListDialog</name>
    <message>
        <source>スクリプト実行リスト</source>
        <translation>Script Execution List</translation>
    </message>
</context>
</TS>
