<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ManualOperateForm.ui</name>
    <message>
        <source>手動操作</source>
        <translation>Manual Operation</translation>
    </message>
    <message>
        <source>UPS選択</source>
        <translation>Select UPS</translation>
    </message>
    <message>
        <source>ブザー</source>
        <translation>Buzzer</translation>
    </message>
    <message>
        <source>ブザーを無効にする</source>
        <translation>Disable Buzzer</translation>
    </message>
    <message>
        <source>ブザーを無効にする（バックアップ中のみ）</source>
        <translation>Disable the buzzer (during backup only).</translation>
    </message>
    <message>
        <source>ブザーを有効にする</source>
        <translation>Enable Buzzer</translation>
    </message>
    <message>
        <source>即時シャットダウン</source>
        <translation>Shutdown Immediately</translation>
    </message>
    <message>
        <source>実行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>自己診断テスト</source>
        <translation>Self Test</translation>
    </message>
    <message>
        <source>結果：</source>
        <translation>Results:</translation>
    </message>
    <message>
        <source>出力コンセントB (制御あり)</source>
        <translation>Outlet B</translation>
    </message>
    <message>
        <source>出力コンセントC (制御あり)</source>
        <translation>Outlet C</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>ログ：</source>
        <translation>Log:</translation>
    </message>
    <message>
        <source>設定情報</source>
        <translation>Setting Information</translation>
    </message>
    <message>
        <source>インポート</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>エクスポート</source>
        <translation>Export</translation>
    </message>
</context>
<context>
    <name>ManualOperate</name>
    <message>
        <source>成功</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>テスト中</source>
        <translation>Testing</translation>
    </message>
    <message>
        <source>テスト結果異常("バッテリ劣化")</source>
        <translation>Test result: NG("Battery Weak")</translation>
    </message>
    <message>
        <source>テスト結果異常("ハードウェア異常")</source>
        <translation>Test result: NG("Hardware Abnormal")</translation>
    </message>
    <message>
        <source>失敗</source>
        <translation>Failure</translation>
    </message>
    <message>
        <source>自己診断テストを開始しました。
（テスト完了後、自動で結果が表示されます。）</source>
        <translation>"Self Test" started.
(After the test is complete, the results are displayed automatically.)</translation>
    </message>
    <message>
        <source>出力コンセントB(制御あり)の出力を開始しました</source>
        <translation>Output from Outlet B started</translation>
    </message>
    <message>
        <source>出力コンセントB(制御あり)の出力を停止しました</source>
        <translation>Output from Outlet B stopped</translation>
    </message>
    <message>
        <source>出力コンセントC(制御あり)の出力を開始しました</source>
        <translation>Output from Outlet C started</translation>
    </message>
    <message>
        <source>出力コンセントC(制御あり)の出力を停止しました</source>
        <translation>Output from Outlet C stopped</translation>
    </message>
</context>
<context>
    <name>ManualOperation</name>
    <message>
        <source>ブザーテスト</source>
        <translation>Buzzer Test</translation>
    </message>
</context>
<context>
    <name>ManualShutDownDialog</name>
    <message>
        <source>即時シャットダウン</source>
        <translation>Shutdown Immediately</translation>
    </message>
    <message>
        <source>即時シャットダウンを開始します。
よろしいですか？
待機時間</source>
        <translation>Starting Shutdown Immediately operation.
Is it OK?
Power Failure Delay Time</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>UPSSettingForm.ui</name>
    <message>
        <source>UPS設定</source>
        <translation>UPS Setting</translation>
    </message>
    <message>
        <source>UPS選択</source>
        <translation>Select UPS</translation>
    </message>
    <message>
        <source>バッテリ自動テスト</source>
        <translation>Battery Auto Test</translation>
    </message>
    <message>
        <source>しない</source>
        <translation>No</translation>
    </message>
    <message>
        <source>する</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>適用</source>
        <translation>Submit</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>出力電圧/入力感度</source>
        <translation>Input/Output Setting</translation>
    </message>
    <message>
        <source>電圧(V)</source>
        <translation>Voltage(V)</translation>
    </message>
    <message>
        <source>感度</source>
        <translation>Sensitivity</translation>
    </message>
    <message>
        <source>前回のバッテリ使用開始日(交換日)</source>
        <translation>Battery Use Date (Battery Changed Date)</translation>
    </message>
    <message>
        <source>UPS使用開始日:</source>
        <translation>UPS Use Date:</translation>
    </message>
    <message>
        <source>バッテリ交換日:</source>
        <translation>Battery Replace Date:</translation>
    </message>
    <message>
        <source>前回のバッテリ交換日:</source>
        <translation>Previous Battery Replace Date:</translation>
    </message>
    <message>
        <source>次回のバッテリ交換日(予定日):</source>
        <translation>Next Battery Replace Date (Scheduled Date):</translation>
    </message>
    <message>
        <source>カレンダー</source>
        <translation>Calendar</translation>
    </message>
</context>
<context>
    <name>UPSStartupSettingForm.ui</name>
    <message>
        <source>UPS起動設定</source>
        <translation>UPS Start Setting</translation>
    </message>
    <message>
        <source>初期値</source>
        <translation>Initial Value</translation>
    </message>
    <message>
        <source>UPS再起動設定</source>
        <translation>UPS Reboot Setting</translation>
    </message>
    <message>
        <source>UPS自動再起動</source>
        <translation>UPS Auto Reboot</translation>
    </message>
    <message>
        <source>UPS起動遅延時間</source>
        <translation>UPS Start Delay Time</translation>
    </message>
    <message>
        <source>バッテリ容量</source>
        <translation>Battery Level</translation>
    </message>
    <message>
        <source>UPS起動時の出力開始遅延時間</source>
        <translation>Output Start Delay Time of UPS Boot Up</translation>
    </message>
    <message>
        <source>出力開始遅延コマンド送信</source>
        <translation>Send Output Start Delay Time Command</translation>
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
        <source>UPSコールドスタート</source>
        <translation>UPS Cold Start</translation>
    </message>
    <message>
        <source>UPSコールドスタート機能</source>
        <translation>USP Cold Start Function</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>しない</source>
        <translation>No</translation>
    </message>
    <message>
        <source>する</source>
        <translation>Yes</translation>
    </message>
</context>
</TS>
