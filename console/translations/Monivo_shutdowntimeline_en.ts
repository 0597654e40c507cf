<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>MasterTimeLine</name>
    <message>
        <source>エージェント</source>
        <translation>Agent</translation>
    </message>
</context>
<context>
    <name>ShutdownParamDisplayComponent</name>
    <message>
        <source>シャットダウンパラメータ</source>
        <translation>Shutdown Parameter</translation>
    </message>
    <message>
        <source>出力コンセントA</source>
        <translation>Outlet A</translation>
    </message>
    <message>
        <source>出力コンセントB</source>
        <translation>Outlet B</translation>
    </message>
    <message>
        <source>出力コンセントC</source>
        <translation>Outlet C</translation>
    </message>
    <message>
        <source>停電時最大バックアップ時間</source>
        <translation>Power Failure Maximum Backup Time</translation>
    </message>
    <message>
        <source>%1分</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>停電</source>
        <translation>Power Failure</translation>
    </message>
    <message>
        <source>シャットダウン開始</source>
        <translation>Shutdown Start</translation>
    </message>
    <message>
        <source>UPS運転停止</source>
        <translation>UPS Operation Stop</translation>
    </message>
</context>
<context>
    <name>TimeLineComponent</name>
    <message>
        <source>コンセント</source>
        <translation>Outlet</translation>
    </message>
</context>
<context>
    <name>TimeLineContext</name>
    <message>
        <source>停電遅延時間</source>
        <translation>Power Failure Delay Time</translation>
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
        <source>出力停止までの時間</source>
        <translation>Time Until Output Stop</translation>
    </message>
</context>
<context>
    <name>TimeLineSegment</name>
    <message>
        <source>%1秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1分</source>
        <translation>%1 min</translation>
    </message>
</context>
</TS>
