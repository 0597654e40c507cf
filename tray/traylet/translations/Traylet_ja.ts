<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>TrayIconView</name>
    <message>
        <source>AgentStart</source>
        <translation>エージェント起動</translation>
    </message>
    <message>
        <source>AgentStop</source>
        <translation>エージェント停止</translation>
    </message>
    <message>
        <source>SERVICE_STOP</source>
        <translation>エージェント停止</translation>
    </message>
    <message>
        <source>UPS_COMMUNICATION_ERROR</source>
        <translation>通信エラー</translation>
    </message>
    <message>
        <source>UPS_NORMAL_RUN</source>
        <translation>商用運転中 正常</translation>
    </message>
    <message>
        <source>UPS_BACKUP_RUN</source>
        <translation>バックアップ運転中</translation>
    </message>
    <message>
        <source>UPS_ABNORMAL</source>
        <translation>UPS異常状態</translation>
    </message>
    <message>
        <source>PIPES_HELD_BY_ANOTHER_TRAY_ICON</source>
        <translation>未接続: 別のトレイアイコンが Traykeeper のパイプを使用しています</translation>
    </message>
    <message>
        <source>PIPE_OPEN_FAILED %1: %2</source>
        <translation>未接続: パイプ %1 を開けません: %2</translation>
    </message>
</context>
<context>
    <name>ShutdownWarningScreen</name>
    <message>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>再開</translation>
    </message>
    <message>
        <source>UPSACFail</source>
        <translation>入力電源異常</translation>
    </message>
    <message>
        <source>UPSCommunicationError</source>
        <translation>通信エラー</translation>
    </message>
    <message>
        <source>BatteryRemaining</source>
        <translation>バッテリー残量</translation>
    </message>
    <message>
        <source>RuntimeRemaining</source>
        <translation>残稼働時間</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>ShutdownCountMessage</source>
        <translation>シャットダウン開始まで %1 秒</translation>
    </message>
    <message>
        <source>RunShutdown</source>
        <translation>シャットダウン処理中です</translation>
    </message>
</context>
<context>
    <name>ShutdownStartWarningDialog</name>
    <message>
        <source>WarningStartSchedule</source>
        <translation>スケジュール開始警告</translation>
    </message>
    <message>
        <source>ScheduleShutdownCountMessage</source>
        <translation>スケジュールシャットダウン開始まで %1 秒</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
</TS>
