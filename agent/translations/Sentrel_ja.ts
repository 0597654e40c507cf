<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>OutputLogUtils</name>
    <message>
        <source>CSV_TITLE_DATA_LOG_DATE_TIME</source>
        <translation>日時</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_INPUT_VOLTAGE</source>
        <translation>入力電圧(V)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_OUTPUT_VOLTAGE</source>
        <translation>出力電圧(V)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_INPUT_FREQUENCY</source>
        <translation>入力周波数(Hz)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_OUTPUT_FREQUENCY</source>
        <translation>出力周波数(Hz)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_LOAD_CAPACITY</source>
        <translation>負荷容量(%)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_INTERNAL_TEMP</source>
        <translation>内部温度(℃)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_BACKUP_TIME</source>
        <translation>バックアップ時間(Min)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_BATTERY_VOLTAGE</source>
        <translation>バッテリ電圧(V)</translation>
    </message>
    <message>
        <source>CSV_TITLE_DATA_LOG_BATTERY_CAPACITY</source>
        <translation>バッテリ容量(%)</translation>
    </message>
    <message>
        <source>CSV_TITLE_EVENT_LOG_DATE_TIME</source>
        <translation>日時</translation>
    </message>
    <message>
        <source>CSV_TITLE_EVENT_LOG_CONTENT</source>
        <translation>イベント内容</translation>
    </message>
</context>
<context>
    <name>MacSHScriptKickProcessAccessor</name>
    <message>
        <source>Local script failed : it crashed.</source>
        <translation>ローカルスクリプトが失敗しました：異常終了しました。</translation>
    </message>
    <message>
        <source>Local script failed : exit code %1.</source>
        <translation>ローカルスクリプトが失敗しました：終了コード %1。</translation>
    </message>
    <message>
        <source>local</source>
        <translation>ローカル</translation>
    </message>
</context>
<context>
    <name>RemoteTerminalProcessAccessor</name>
    <message>
        <source>The %1 script was aborted : %2</source>
        <translation>%1スクリプトが中断しました：%2</translation>
    </message>
    <message>
        <source>Standard error of the %1 script : %2<byte value="xd"/>
</source>
        <translation>%1スクリプトの標準エラー出力：%2<byte value="xd"/>
</translation>
    </message>
</context>
<context>
    <name>ScriptParser</name>
    <message>
        <source>line %1:Script parse error.</source>
        <translation>%1行目：スクリプトの構文エラーです。</translation>
    </message>
</context>
</TS>
