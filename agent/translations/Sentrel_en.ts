<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>OutputLogUtils</name>
    <message>
        <source>CSV_TITLE_DATA_LOG_DATE_TIME</source>
        <translation>Date and Time</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_INPUT_VOLTAGE</source>
        <translation>Input Voltage(V)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_OUTPUT_VOLTAGE</source>
        <translation>Output Voltage(V)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_INPUT_FREQUENCY</source>
        <translation>Input Frequency(Hz)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_OUTPUT_FREQUENCY</source>
        <translation>Output Frequency(Hz)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_LOAD_CAPACITY</source>
        <translation>Load Capacity(%)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_INTERNAL_TEMP</source>
        <translation>Internal Temperature(℃)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_BACKUP_TIME</source>
        <translation>Backup Time(Min)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_BATTERY_VOLTAGE</source>
        <translation>Battery Voltage(V)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_BATTERY_CAPACITY</source>
        <translation>Battery Capacity(%)</translation>
    </message>
    <message>
        <source>CSV_TITLE_EVENT_LOG_DATE_TIME</source>
        <translation>Date and Time</translation>
    </message>
    <message>
        <source>CSV_TITLE_EVENT_LOG_CONTENT</source>
        <translation>Event details</translation>
    </message>
</context>
<context>
    <name>MacSHScriptKickProcessAccessor</name>
    <message>
        <source>Local script failed : it crashed.</source>
        <translation>Local script failed : it crashed.</translation>
    </message>
    <message>
        <source>Local script failed : exit code %1.</source>
        <translation>Local script failed : exit code %1.</translation>
    </message>
    <message>
        <source>local</source>
        <translation>local</translation>
    </message>
</context>
<context>
    <name>RemoteTerminalProcessAccessor</name>
    <message>
        <source>The %1 script was aborted : %2</source>
        <translation>The %1 script was aborted : %2</translation>
    </message>
    <message>
        <source>Standard error of the %1 script : %2<byte value="xd"/>
</source>
        <translation>Standard error of the %1 script : %2<byte value="xd"/>
</translation>
    </message>
</context>
<context>
    <name>ScriptParser</name>
    <message>
        <source>line %1:Script parse error.</source>
        <translation>line %1:Script parse error.</translation>
    </message>
</context>
</TS>
