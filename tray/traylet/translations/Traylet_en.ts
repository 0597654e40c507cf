<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>TrayIconView</name>
    <message>
        <source>AgentStart</source>
        <translation>Agent Start</translation>
    </message>
    <message>
        <source>AgentStop</source>
        <translation>Agent Stop</translation>
    </message>
    <message>
        <source>SERVICE_STOP</source>
        <translation>Agent Stop</translation>
    </message>
    <message>
        <source>UPS_COMMUNICATION_ERROR</source>
        <translation>Communication error</translation>
    </message>
    <message>
        <source>UPS_NORMAL_RUN</source>
        <translation>Commercial Operation and Normal</translation>
    </message>
    <message>
        <source>UPS_BACKUP_RUN</source>
        <translation>Backing up</translation>
    </message>
    <message>
        <source>UPS_ABNORMAL</source>
        <translation>UPS Fault Status</translation>
    </message>
    <message>
        <source>PIPES_HELD_BY_ANOTHER_TRAY_ICON</source>
        <translation>Not connected: another tray icon holds the pipes of Traykeeper</translation>
    </message>
    <message>
        <source>PIPE_OPEN_FAILED %1: %2</source>
        <translation>Not connected: the pipe %1 cannot be opened: %2</translation>
    </message>
</context>
<context>
    <name>ShutdownWarningScreen</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>UPSACFail</source>
        <translation>Power failure</translation>
    </message>
    <message>
        <source>UPSCommunicationError</source>
        <translation>Communication error</translation>
    </message>
    <message>
        <source>BatteryRemaining</source>
        <translation>Battery Level</translation>
    </message>
    <message>
        <source>RuntimeRemaining</source>
        <translation>Remaining Operable Time</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>ShutdownCountMessage</source>
        <translation>%1 second until Shutdown Start</translation>
    </message>
    <message>
        <source>RunShutdown</source>
        <translation>Processing shutdown operation</translation>
    </message>
</context>
<context>
    <name>ShutdownStartWarningDialog</name>
    <message>
        <source>WarningStartSchedule</source>
        <translation>Schedule Start Warning</translation>
    </message>
    <message>
        <source>ScheduleShutdownCountMessage</source>
        <translation>%1 second until Schedule Shutdown Start</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
</TS>
