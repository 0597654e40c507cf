<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>DataLogGraph</name>
    <message>
        <source>データログ</source>
        <translation>Data Log</translation>
    </message>
    <message>
        <source>商用電源電圧</source>
        <translation>Commercial Power Voltage</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>グラフ化:</source>
        <translation>Create Chart:</translation>
    </message>
    <message>
        <source>過去1時間</source>
        <translation>Past 1 hour</translation>
    </message>
    <message>
        <source>過去12時間</source>
        <translation>Past 12 hours</translation>
    </message>
    <message>
        <source>過去24時間</source>
        <translation>Past 24 hours</translation>
    </message>
    <message>
        <source>過去1週間</source>
        <translation>Past 1 week</translation>
    </message>
    <message>
        <source>入力電圧</source>
        <translation>Input Voltage</translation>
    </message>
    <message>
        <source>降圧開始電圧</source>
        <translation>Drop Start Voltage</translation>
    </message>
    <message>
        <source>%1: %2 件、%3 V ～ %4 V</source>
        <translation>%1: %2 records, %3 V to %4 V</translation>
    </message>
    <message>
        <source>昇圧開始電圧</source>
        <translation>Rise Start Voltage</translation>
    </message>
</context>
<context>
    <name>EventChartTypes</name>
    <message>
        <source>すべて</source>
        <translation>All</translation>
    </message>
    <message>
        <source>オーバーロード</source>
        <translation>Over Load</translation>
    </message>
    <message>
        <source>コミュニケーションエラー</source>
        <translation>Communication error</translation>
    </message>
    <message>
        <source>バッテリロー</source>
        <translation>Battery Low</translation>
    </message>
    <message>
        <source>バッテリ劣化</source>
        <translation>Battery Weak</translation>
    </message>
    <message>
        <source>入力電源異常</source>
        <translation>Power Failure</translation>
    </message>
    <message>
        <source>温度超過</source>
        <translation>Over temperature</translation>
    </message>
</context>
<context>
    <name>EventChartWindow</name>
    <message>
        <source>イベントログ</source>
        <translation>Event Log</translation>
    </message>
    <message>
        <source>グラフ化:</source>
        <translation>Create Chart:</translation>
    </message>
    <message>
        <source>過去1週間</source>
        <translation>Past 1 week</translation>
    </message>
    <message>
        <source>過去2週間</source>
        <translation>Past 2 weeks</translation>
    </message>
    <message>
        <source>過去3週間</source>
        <translation>Past 3 weeks</translation>
    </message>
    <message>
        <source>過去4週間</source>
        <translation>Past 4 weeks</translation>
    </message>
    <message>
        <source>イベント:</source>
        <translation>Event:</translation>
    </message>
    <message>
        <source>すべてのイベント</source>
        <translation>All Events</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Set</translation>
    </message>
</context>
<context>
    <name>EventLogButton</name>
    <message>
        <source>グラフ１</source>
        <translation>Chart 1</translation>
    </message>
    <message>
        <source>グラフ２</source>
        <translation>Chart 2</translation>
    </message>
</context>
<context>
    <name>EventLogGraphEvent</name>
    <message>
        <source>パワーイベントサマリー</source>
        <translation>Event Occurrence Situation</translation>
    </message>
</context>
<context>
    <name>EventLogGraphWeek</name>
    <message>
        <source>週間パワーイベント</source>
        <translation>Event Occurrence by Day</translation>
    </message>
</context>
</TS>
