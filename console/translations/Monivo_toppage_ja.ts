<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>TopPageInfoForm.ui</name>
    <message>
        <source>トップ</source>
        <translation>トップ</translation>
    </message>
    <message>
        <source>UPS選択</source>
        <translation>UPS選択</translation>
    </message>
    <message>
        <source>UPSステータス</source>
        <translation>UPSステータス</translation>
    </message>
    <message>
        <source>イベントログ</source>
        <translation>イベントログ</translation>
    </message>
</context>
<context>
    <name>UpsStatusInfo</name>
    <message>
        <source>入力電圧:</source>
        <translation>入力電圧:</translation>
    </message>
    <message>
        <source>出力電圧:</source>
        <translation>出力電圧:</translation>
    </message>
    <message>
        <source>入力周波数:</source>
        <translation>入力周波数:</translation>
    </message>
    <message>
        <source>出力周波数:</source>
        <translation>出力周波数:</translation>
    </message>
    <message>
        <source>接続容量:</source>
        <translation>接続容量:</translation>
    </message>
    <message>
        <source>バッテリ容量:</source>
        <translation>バッテリ容量:</translation>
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
        <translation>前回のバッテリ使用開始日 (交換日):</translation>
    </message>
    <message>
        <source>次回のバッテリ交換:</source>
        <translation>次回のバッテリ交換:</translation>
    </message>
    <message>
        <source>次回のシャットダウン (日時):</source>
        <translation>次回のシャットダウン (日時):</translation>
    </message>
    <message>
        <source>次回のUPS起動日 (日時):</source>
        <translation>次回のUPS起動日 (日時):</translation>
    </message>
</context>
</TS>
