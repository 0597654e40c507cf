<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>TopPageInfoForm.ui</name>
    <message>
        <source>トップ</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>UPS選択</source>
        <translation>Select UPS</translation>
    </message>
    <message>
        <source>UPSステータス</source>
        <translation>UPS Status</translation>
    </message>
    <message>
        <source>イベントログ</source>
        <translation>Event Log</translation>
    </message>
</context>
<context>
    <name>UpsStatusInfo</name>
    <message>
        <source>入力電圧:</source>
        <translation>Input Voltage:</translation>
    </message>
    <message>
        <source>出力電圧:</source>
        <translation>Output Voltage:</translation>
    </message>
    <message>
        <source>入力周波数:</source>
        <translation>Input Frequency:</translation>
    </message>
    <message>
        <source>出力周波数:</source>
        <translation>Output Frequency:</translation>
    </message>
    <message>
        <source>接続容量:</source>
        <translation>Connection Load:</translation>
    </message>
    <message>
        <source>バッテリ容量:</source>
        <translation>Battery Level:</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
</context>
<context>
    <name>UpsBatteryDate</name>
    <message>
        <source>前回のバッテリ使用開始日 (交換日):</source>
        <translation>Battery Use Date (Battery Changed Date):</translation>
    </message>
    <message>
        <source>次回のバッテリ交換:</source>
        <translation>Next Battery Replace Date:</translation>
    </message>
    <message>
        <source>次回のシャットダウン (日時):</source>
        <translation>Next Shutdown (Date and Time):</translation>
    </message>
    <message>
        <source>次回のUPS起動日 (日時):</source>
        <translation>Next UPS Start Date (Time and Date):</translation>
    </message>
</context>
</TS>
