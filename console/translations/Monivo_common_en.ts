<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ConvertSendDataDspString</name>
    <message>
        <source>マスター</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>スレーブ</source>
        <translation>Slave</translation>
    </message>
    <message>
        <source>商用運転中</source>
        <translation>In commercial operation</translation>
    </message>
    <message>
        <source>通信エラー</source>
        <translation>Communication error</translation>
    </message>
    <message>
        <source>スタンバイ</source>
        <translation>Standby</translation>
    </message>
    <message>
        <source>シャットダウン待ち</source>
        <translation>Awaiting Shutdown</translation>
    </message>
    <message>
        <source>再起動待ち</source>
        <translation>Awaiting Rebooting</translation>
    </message>
    <message>
        <source>シャットダウン中</source>
        <translation>Shutting down</translation>
    </message>
    <message>
        <source>故障中</source>
        <translation>UPS failure</translation>
    </message>
    <message>
        <source>バックアップ中</source>
        <translation>Backing up</translation>
    </message>
    <message>
        <source>テスト中</source>
        <translation>Testing</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>バッテリ未接続</source>
        <translation>Battery Disconnected</translation>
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
        <source>充電中</source>
        <translation>Charging</translation>
    </message>
    <message>
        <source>放電中</source>
        <translation>Discharging</translation>
    </message>
    <message>
        <source>バッテリ寿命超過</source>
        <translation>Battery Life Exceeded</translation>
    </message>
    <message>
        <source>バッテリ異常</source>
        <translation>Battery Fault</translation>
    </message>
    <message>
        <source>停止日/起動日</source>
        <translation>UPS Stop/Start</translation>
    </message>
    <message>
        <source>自己診断テスト</source>
        <translation>Self Test</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>自己診断</source>
        <translation>Self Diagnosis</translation>
    </message>
    <message>
        <source>起動</source>
        <translation>On</translation>
    </message>
    <message>
        <source>繰り返しなし</source>
        <translation>No Repetition</translation>
    </message>
    <message>
        <source>毎日</source>
        <translation>Daily</translation>
    </message>
    <message>
        <source>毎週</source>
        <translation>Weekly</translation>
    </message>
    <message>
        <source>毎月</source>
        <translation>Monthly</translation>
    </message>
    <message>
        <source>標準感度</source>
        <translation>Standard Sensitivity</translation>
    </message>
    <message>
        <source>低感度</source>
        <translation>Low Sensitivity</translation>
    </message>
    <message>
        <source>高感度</source>
        <translation>High Sensitivity</translation>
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
        <source>出力コンセントA(制御なし)</source>
        <translation>Outlet A</translation>
    </message>
    <message>
        <source>出力コンセントB(制御あり)</source>
        <translation>Outlet B</translation>
    </message>
    <message>
        <source>出力コンセントC(制御あり)</source>
        <translation>Outlet C</translation>
    </message>
    <message>
        <source>OSが終了する</source>
        <translation>OS terminates.</translation>
    </message>
    <message>
        <source>VYXが終了する</source>
        <translation>VYX terminates.</translation>
    </message>
    <message>
        <source>する</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>しない</source>
        <translation>No</translation>
    </message>
    <message>
        <source>「シャットダウン」で終了する</source>
        <translation>Terminates by "Shutdown".</translation>
    </message>
    <message>
        <source>休止する</source>
        <translation>Hibernates.</translation>
    </message>
    <message>
        <source>ホストOSがゲストOSを終了</source>
        <translation>Host OS terminates Guest OS.</translation>
    </message>
    <message>
        <source>VYXがゲストOSを終了(シャットダウン)</source>
        <translation>VYX terminates Guest OS (Shut down).</translation>
    </message>
    <message>
        <source>VYXがゲストOSを終了(休止)</source>
        <translation>VYX terminates Guest OS (Hibernate).</translation>
    </message>
    <message>
        <source>シャットダウンで終了する</source>
        <translation>Terminates by Shutdown.</translation>
    </message>
    <message>
        <source>その他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>Linux</source>
        <translation>Linux</translation>
    </message>
    <message>
        <source>Mac</source>
        <translation>Mac</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Telnet</source>
        <translation>Telnet</translation>
    </message>
    <message>
        <source>SSH V1</source>
        <translation>SSH V1</translation>
    </message>
    <message>
        <source>SSH V2</source>
        <translation>SSH V2</translation>
    </message>
    <message>
        <source>コマンドライン</source>
        <translation>Command Line</translation>
    </message>
    <message>
        <source>sun</source>
        <translation>sun</translation>
    </message>
    <message>
        <source>mon</source>
        <translation>mon</translation>
    </message>
    <message>
        <source>tue</source>
        <translation>tue</translation>
    </message>
    <message>
        <source>wed</source>
        <translation>wed</translation>
    </message>
    <message>
        <source>thu</source>
        <translation>thu</translation>
    </message>
    <message>
        <source>fri</source>
        <translation>fri</translation>
    </message>
    <message>
        <source>sat</source>
        <translation>sat</translation>
    </message>
</context>
<context>
    <name>GeneralPurposeDialog</name>
    <message>
        <source>VYX</source>
        <translation>VYX</translation>
    </message>
</context>
<context>
    <name>SectionFrame</name>
    <message>
        <source>ログ</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>▼</source>
        <translation>▼</translation>
    </message>
    <message>
        <source>▲</source>
        <translation>▲</translation>
    </message>
    <message>
        <source>新規登録</source>
        <translation>Register</translation>
    </message>
</context>
<context>
    <name>ButtonOKCancelComponent</name>
    <message>
        <source>適用</source>
        <translation>Submit</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CustomSpinBox</name>
    <message>
        <source>%1には%2から%3までの値を入力してください。</source>
        <translation>Enter a value from %2 to %3 for %1.</translation>
    </message>
</context>
<context>
    <name>InputCalendar</name>
    <message>
        <source>カレンダーを閉じる</source>
        <translation>Close Calendar</translation>
    </message>
    <message>
        <source>前の月</source>
        <translation>Previous Month</translation>
    </message>
    <message>
        <source>次の月</source>
        <translation>Next Month</translation>
    </message>
    <message>
        <source>MMMM yyyy</source>
        <translation>MMMM yyyy</translation>
    </message>
</context>
<context>
    <name>LogPeriodDateTimeComponent</name>
    <message>
        <source>期間設定</source>
        <translation>Period Setting</translation>
    </message>
    <message>
        <source>日時</source>
        <translation>Date and Time</translation>
    </message>
    <message>
        <source>From</source>
        <translation>From</translation>
    </message>
    <message>
        <source>To</source>
        <translation>To</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>適用</source>
        <translation>Submit</translation>
    </message>
    <message>
        <source>1週</source>
        <translation>1 week</translation>
    </message>
    <message>
        <source>2週</source>
        <translation>2 weeks</translation>
    </message>
    <message>
        <source>3週</source>
        <translation>3 weeks</translation>
    </message>
    <message>
        <source>4週</source>
        <translation>4 weeks</translation>
    </message>
    <message>
        <source>5週</source>
        <translation>5 weeks</translation>
    </message>
    <message>
        <source>6週</source>
        <translation>6 weeks</translation>
    </message>
    <message>
        <source>7週</source>
        <translation>7 weeks</translation>
    </message>
    <message>
        <source>8週</source>
        <translation>8 weeks</translation>
    </message>
    <message>
        <source>9週</source>
        <translation>9 weeks</translation>
    </message>
    <message>
        <source>10週</source>
        <translation>10 weeks</translation>
    </message>
    <message>
        <source>11週</source>
        <translation>11 weeks</translation>
    </message>
    <message>
        <source>12週</source>
        <translation>12 weeks</translation>
    </message>
    <message>
        <source>13週</source>
        <translation>13 weeks</translation>
    </message>
    <message>
        <source>14週</source>
        <translation>14 weeks</translation>
    </message>
    <message>
        <source>15週</source>
        <translation>15 weeks</translation>
    </message>
</context>
<context>
    <name>ProgressBarDialog</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>UserRegistComponent</name>
    <message>
        <source>ユーザ名：</source>
        <translation>User Name:</translation>
    </message>
    <message>
        <source>メールアドレス：</source>
        <translation>Email Address:</translation>
    </message>
</context>
</TS>
