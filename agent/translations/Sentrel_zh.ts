<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>OutputLogUtils</name>
    <message>
        <source>CSV_TITLE_DATA_LOG_DATE_TIME</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_INPUT_VOLTAGE</source>
        <translation>输入电压(V)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_OUTPUT_VOLTAGE</source>
        <translation>输出电压(V)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_INPUT_FREQUENCY</source>
        <translation>输入频率(Hz)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_OUTPUT_FREQUENCY</source>
        <translation>输出频率(Hz)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_LOAD_CAPACITY</source>
        <translation>负载容量(%)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_INTERNAL_TEMP</source>
        <translation>内部温度(℃)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_BACKUP_TIME</source>
        <translation>后备时间(Min)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_BATTERY_VOLTAGE</source>
        <translation>电池电压(V)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_BATTERY_CAPACITY</source>
        <translation>电池容量(%)</translation>
    </message>
    <message>
        <source>CSV_TITLE_EVENT_LOG_DATE_TIME</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>CSV_TITLE_EVENT_LOG_CONTENT</source>
        <translation>事件内容</translation>
    </message>
</context>
<context>
    <name>MacSHScriptKickProcessAccessor</name>
    <message>
        <source>Local script failed : it crashed.</source>
        <translation>本地脚本执行失败：已崩溃。</translation>
    </message>
    <message>
        <source>Local script failed : exit code %1.</source>
        <translation>本地脚本执行失败：退出代码 %1。</translation>
    </message>
    <message>
        <source>local</source>
        <translation>本地</translation>
    </message>
</context>
<context>
    <name>RemoteTerminalProcessAccessor</name>
    <message>
        <source>The %1 script was aborted : %2</source>
        <translation>%1脚本已中止：%2</translation>
    </message>
    <message>
        <source>Standard error of the %1 script : %2<byte value="xd"/>
</source>
        <translation>%1脚本标准错误输出：%2<byte value="xd"/>
</translation>
    </message>
</context>
<context>
    <name>ScriptParser</name>
    <message>
        <source>line %1:Script parse error.</source>
        <translation>第%1行：脚本解析错误。</translation>
    </message>
</context>
</TS>
