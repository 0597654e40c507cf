<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>DataLog</name>
    <message>
        <source>すべてのデータログを削除します。よろしいですか？</source>
        <translation>Deleting all data logs. Is it OK?</translation>
    </message>
</context>
<context>
    <name>DataLogButton</name>
    <message>
        <source>グラフ１</source>
        <translation>Chart 1</translation>
    </message>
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
    <name>DataLogForm.ui</name>
    <message>
        <source>データログ</source>
        <translation>Data Log</translation>
    </message>
    <message>
        <source>UPS選択</source>
        <translation>Select UPS</translation>
    </message>
    <message>
        <source>初期値</source>
        <translation>Initial Value</translation>
    </message>
</context>
<context>
    <name>DataLogListTable</name>
    <message>
        <source>最大値</source>
        <translation>Max. Value</translation>
    </message>
    <message>
        <source>最小値</source>
        <translation>Min. Value</translation>
    </message>
    <message>
        <source>平均値</source>
        <translation>Av. Value</translation>
    </message>
    <message>
        <source>項目</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>入力&lt;br&gt;電圧(V)</source>
        <translation>Input&lt;br&gt;(V)</translation>
    </message>
    <message>
        <source>出力&lt;br&gt;電圧(V)</source>
        <translation>Output&lt;br&gt;(V)</translation>
    </message>
    <message>
        <source>入力&lt;br&gt;周波数(Hz)</source>
        <translation>Input&lt;br&gt;(Hz)</translation>
    </message>
    <message>
        <source>出力&lt;br&gt;周波数(Hz)</source>
        <translation>Output&lt;br&gt;(Hz)</translation>
    </message>
    <message>
        <source>負荷&lt;br&gt;容量(%)</source>
        <translation>Load&lt;br&gt;Capacity(%)</translation>
    </message>
    <message>
        <source>内部&lt;br&gt;温度(℃)</source>
        <translation>Internal&lt;br&gt;Temp(℃)</translation>
    </message>
    <message>
        <source>バックアップ&lt;br&gt;時間(Min)</source>
        <translation>Backup&lt;br&gt;Time(Min)</translation>
    </message>
    <message>
        <source>バッテリ&lt;br&gt;電圧(V)</source>
        <translation>Battery&lt;br&gt;Voltage(V)</translation>
    </message>
    <message>
        <source>バッテリ&lt;br&gt;容量(%)</source>
        <translation>Battery&lt;br&gt;Capacity(%)</translation>
    </message>
    <message>
        <source>日時</source>
        <translation>Date and Time</translation>
    </message>
</context>
<context>
    <name>DataLogOptionSection</name>
    <message>
        <source>データログオプション</source>
        <translation>Data Log Option</translation>
    </message>
    <message>
        <source>最大データログ記録時間</source>
        <translation>Maximum Data Log Record Time</translation>
    </message>
    <message numerus="yes">
        <source>週</source>
        <translation><numerusform>week</numerusform><numerusform>weeks</numerusform></translation>
    </message>
    <message>
        <source>記録間隔(商用運転時)</source>
        <translation>Record Interval Time (On Line)</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>記録間隔(バックアップ運転時)</source>
        <translation>Record Interval Time (On Battery)</translation>
    </message>
</context>
</TS>
