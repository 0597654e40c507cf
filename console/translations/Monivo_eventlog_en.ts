<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>EventLog</name>
    <message>
        <source>すべてのイベントログを削除します。よろしいですか？</source>
        <translation>Deleting all event logs. Is it OK?</translation>
    </message>
</context>
<context>
    <name>EventLogButton</name>
    <message>
        <source>最初のページ</source>
        <translation>First Page</translation>
    </message>
    <message>
        <source>前ページ</source>
        <translation>Previous Page</translation>
    </message>
    <message>
        <source>次ページ</source>
        <translation>Next Page</translation>
    </message>
    <message>
        <source>最後のページ</source>
        <translation>Last Page</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>PDF出力</source>
        <translation>PDF Output</translation>
    </message>
    <message>
        <source>ログオプション</source>
        <translation>Log Option</translation>
    </message>
</context>
<context>
    <name>EventLogForm.ui</name>
    <message>
        <source>イベントログ</source>
        <translation>Event Log</translation>
    </message>
    <message>
        <source>初期値</source>
        <translation>Initial Value</translation>
    </message>
</context>
<context>
    <name>EventLogListTable</name>
    <message>
        <source>日時</source>
        <translation>Date and Time</translation>
    </message>
    <message>
        <source>イベント内容</source>
        <translation>Event details</translation>
    </message>
</context>
<context>
    <name>EventLogOptionSection</name>
    <message>
        <source>イベントログオプション</source>
        <translation>Event Log Option</translation>
    </message>
    <message>
        <source>最大イベントログ記録時間</source>
        <translation>Maximum Event Log Record Time</translation>
    </message>
    <message numerus="yes">
        <source>週</source>
        <translation><numerusform>week</numerusform><numerusform>weeks</numerusform></translation>
    </message>
</context>
<context>
    <name>LogFileOutput</name>
    <message>
        <source>ファイル出力処理中。しばらくお待ちください。</source>
        <translation>Outputting to a file. Wait for a while.</translation>
    </message>
</context>
</TS>
