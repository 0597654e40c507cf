<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ShutdownOptionSettingsForm.ui</name>
    <message>
        <source>シャットダウンオプション設定</source>
        <translation>Shutdown Option Setting</translation>
    </message>
    <message>
        <source>緊急シャットダウン</source>
        <translation>Emergency Shutdown</translation>
    </message>
    <message>
        <source>停電遅延時間キャンセルシャットダウン</source>
        <translation>Power Failure Delay Time Cancel Shutdown</translation>
    </message>
    <message>
        <source>通信異常シャットダウン</source>
        <translation>Communication Error Shutdown</translation>
    </message>
    <message>
        <source>異常発生時シャットダウン</source>
        <translation>Abnormality Occurrence Shutdown</translation>
    </message>
    <message>
        <source>警告発生時シャットダウン</source>
        <translation>Warning Occurrence Shutdown</translation>
    </message>
    <message>
        <source>バッテリ残量が低下した場合、ただちにシャットダウンします。</source>
        <translation>Immediately shut down when the battery level becomes low.</translation>
    </message>
    <message>
        <source>予想運転可能時間が不足した場合、
停電遅延時間をキャンセルしてシャットダウン動作を行います。</source>
        <translation>When the remaining expected operable time becomes insufficient,
cancels the Power Failure Delay Time and performs shutdown operation.</translation>
    </message>
    <message>
        <source>通信異常を入力電源異常と同等に扱い、シャットダウン動作を行います。</source>
        <translation>Treats a communication error as a power failure and performs shutdown operation.</translation>
    </message>
    <message>
        <source>UPSハードウェア異常</source>
        <translation>UPS hardware is abnormal</translation>
    </message>
    <message>
        <source>出力過電圧</source>
        <translation>Output over voltage</translation>
    </message>
    <message>
        <source>DCバス電圧異常</source>
        <translation>DC bus voltage abnormal</translation>
    </message>
    <message>
        <source>過負荷タイムアウト</source>
        <translation>Over Load timeout</translation>
    </message>
    <message>
        <source>出力短絡</source>
        <translation>Output short</translation>
    </message>
    <message>
        <source>バッテリ過充電</source>
        <translation>Battery over charge</translation>
    </message>
    <message>
        <source>バッテリ充電不足</source>
        <translation>Battery undercharge</translation>
    </message>
    <message>
        <source>温度異常</source>
        <translation>Over temperature</translation>
    </message>
    <message>
        <source>ファン異常</source>
        <translation>FAN Fail</translation>
    </message>
    <message>
        <source>トランス異常</source>
        <translation>TX Fail</translation>
    </message>
    <message>
        <source>バッテリ劣化</source>
        <translation>Battery Weak</translation>
    </message>
    <message>
        <source>自己診断結果:NG(バッテリ劣化)</source>
        <translation>Test result: NG(Battery Weak)</translation>
    </message>
    <message>
        <source>自己診断結果:NG(ハードウェア異常)</source>
        <translation>Test result: NG(Hardware Abnormal)</translation>
    </message>
    <message>
        <source>バイパス</source>
        <translation>Bypass</translation>
    </message>
    <message>
        <source>過負荷</source>
        <translation>Over Load</translation>
    </message>
</context>
</TS>
