<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh">
<context>
    <name>TrayIconView</name>
    <message>
        <source>AgentStart</source>
        <translation>代理启动</translation>
    </message>
    <message>
        <source>AgentStop</source>
        <translation>代理停止</translation>
    </message>
    <message>
        <source>SERVICE_STOP</source>
        <translation>代理停止</translation>
    </message>
    <message>
        <source>UPS_COMMUNICATION_ERROR</source>
        <translation>通信错误</translation>
    </message>
    <message>
        <source>UPS_NORMAL_RUN</source>
        <translation>市电运行中 正常</translation>
    </message>
    <message>
        <source>UPS_BACKUP_RUN</source>
        <translation>后备运行中</translation>
    </message>
    <message>
        <source>UPS_ABNORMAL</source>
        <translation>UPS异常状态</translation>
    </message>
    <message>
        <source>PIPES_HELD_BY_ANOTHER_TRAY_ICON</source>
        <translation>未连接：另一个托盘图标正在使用 Traykeeper 的管道</translation>
    </message>
    <message>
        <source>PIPE_OPEN_FAILED %1: %2</source>
        <translation>未连接：无法打开管道 %1：%2</translation>
    </message>
</context>
<context>
    <name>ShutdownWarningScreen</name>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>继续执行</translation>
    </message>
    <message>
        <source>UPSACFail</source>
        <translation>输入电源异常</translation>
    </message>
    <message>
        <source>UPSCommunicationError</source>
        <translation>通信错误</translation>
    </message>
    <message>
        <source>BatteryRemaining</source>
        <translation>电池剩余电量</translation>
    </message>
    <message>
        <source>RuntimeRemaining</source>
        <translation>剩余运行时间</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>ShutdownCountMessage</source>
        <translation>距关机开始 %1 秒</translation>
    </message>
    <message>
        <source>RunShutdown</source>
        <translation>正在执行关机处理</translation>
    </message>
</context>
<context>
    <name>ShutdownStartWarningDialog</name>
    <message>
        <source>WarningStartSchedule</source>
        <translation>计划开始警告</translation>
    </message>
    <message>
        <source>ScheduleShutdownCountMessage</source>
        <translation>距计划关机开始 %1 秒</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
</TS>
