<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>TopPageInfoForm.ui</name>
    <message>
        <source>トップ</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>UPS選択</source>
        <translation>选择UPS</translation>
    </message>
    <message>
        <source>UPSステータス</source>
        <translation>UPS状态</translation>
    </message>
    <message>
        <source>イベントログ</source>
        <translation>事件日志</translation>
    </message>
</context>
<context>
    <name>UpsStatusInfo</name>
    <message>
        <source>入力電圧:</source>
        <translation>输入电压:</translation>
    </message>
    <message>
        <source>出力電圧:</source>
        <translation>输出电压:</translation>
    </message>
    <message>
        <source>入力周波数:</source>
        <translation>输入频率:</translation>
    </message>
    <message>
        <source>出力周波数:</source>
        <translation>输出频率:</translation>
    </message>
    <message>
        <source>接続容量:</source>
        <translation>负载容量:</translation>
    </message>
    <message>
        <source>バッテリ容量:</source>
        <translation>电池容量:</translation>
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
        <translation>上次电池开始使用日期 (更换日期):</translation>
    </message>
    <message>
        <source>次回のバッテリ交換:</source>
        <translation>下次电池更换:</translation>
    </message>
    <message>
        <source>次回のシャットダウン (日時):</source>
        <translation>下次关机 (日期和时间):</translation>
    </message>
    <message>
        <source>次回のUPS起動日 (日時):</source>
        <translation>下次UPS启动 (日期和时间):</translation>
    </message>
</context>
</TS>
