<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>EventInfoModel</name>
    <message>
        <source>情報</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>商用運転を開始します。</source>
        <translation>Starts commercial operation.</translation>
    </message>
    <message>
        <source>無停電電源装置(UPS)と通信を開始しました。</source>
        <translation>Started communication with the UPS.</translation>
    </message>
    <message>
        <source>エージェントを起動します。</source>
        <translation>Starts Agent.</translation>
    </message>
    <message>
        <source>エージェントを停止します。</source>
        <translation>Stops Agent.</translation>
    </message>
    <message>
        <source>テストの結果に異常がなく、正常に動作しています。</source>
        <translation>The result of the self check is OK and the UPS operates normally.</translation>
    </message>
    <message>
        <source>[シャットダウンパラメータ]画面で設定が変更されました。</source>
        <translation>The setting was changed in the Shutdown Parameter window.</translation>
    </message>
    <message>
        <source>[UPS起動/再起動]画面で設定が変更されました。</source>
        <translation>The setting was changed in the UPS Boot/Reboot window.</translation>
    </message>
    <message>
        <source>[イベント情報]画面で設定が変更されました。</source>
        <translation>The setting was changed in the Event Information window.</translation>
    </message>
    <message>
        <source>[ログオプション]画面で設定が変更されました。</source>
        <translation>The setting was changed in the Log Option window.</translation>
    </message>
    <message>
        <source>[通信設定]画面で設定が変更されました。</source>
        <translation>The setting was changed in the Communication Setting window.</translation>
    </message>
    <message>
        <source>[スケジュール運転]画面で設定が変更されました。</source>
        <translation>The setting was changed in the Schedule Action window.</translation>
    </message>
    <message>
        <source>[バッテリ使用開始日(交換日)]画面で設定が変更されました。</source>
        <translation>The setting was changed in the Battery use date (Battery Changed Date) window.</translation>
    </message>
    <message>
        <source>[手動操作]メニューの[ブザーテスト]が実行されました。</source>
        <translation>[Buzzer Test] in the Manual Operation menu was executed.</translation>
    </message>
    <message>
        <source>[手動操作]メニューの[自己診断テスト]が実行されました。</source>
        <translation>[Self Test] in the Manual Operation menu was executed.</translation>
    </message>
    <message>
        <source>[UPS設定]メニューの[ブザー]の設定が変更されました。</source>
        <translation>The setting for [Buzzer] was changed in the UPS Setting menu.</translation>
    </message>
    <message>
        <source>[UPS設定]メニューの[バッテリ自動テスト]の設定が変更されました。</source>
        <translation>The setting for [Battery Auto Test] was changed in the UPS Setting menu.</translation>
    </message>
    <message>
        <source>[手動操作]メニューの[出力コンセントB(制御あり)]によって出力コンセントBの出力が開始されました。</source>
        <translation>Output from Outlet B was started by [Outlet B] in the Manual Operation menu.</translation>
    </message>
    <message>
        <source>[手動操作]メニューの[出力コンセントB(制御あり)]によって出力コンセントBの出力が停止されました。</source>
        <translation>Output from Outlet B was stopped by [Outlet B] in the Manual Operation menu.</translation>
    </message>
    <message>
        <source>[手動操作]メニューの[出力コンセントC(制御あり)]によって出力コンセントCの出力が開始されました。</source>
        <translation>Output from Outlet C was started by [Outlet C] in the Manual Operation menu.</translation>
    </message>
    <message>
        <source>[手動操作]メニューの[出力コンセントC(制御あり)]によって出力コンセントCの出力が停止されました。</source>
        <translation>Output from Outlet C was stopped by [Outlet C] in the Manual Operation menu.</translation>
    </message>
    <message>
        <source>[UPS設定]メニューの[出力電圧／入力感度ト]の設定が変更されました。</source>
        <translation>The setting for [Input/Output Setting] was changed in the UPS Setting menu.</translation>
    </message>
    <message>
        <source>バッテリユニットが増設可能な無停電電源装置(UPS)でバッテリユニットが増設されました。</source>
        <translation>A battery unit was added in UPS whose battery unit is expandable.</translation>
    </message>
    <message>
        <source>エージェントのメニューで中断されたシャットダウン動作が再開されました。</source>
        <translation>The shutdown operation interrupted using Agent's menu was resumed.</translation>
    </message>
    <message>
        <source>[シャットダウンパラメータ]画面の設定が変更されました。</source>
        <translation>The setting in the Shutdown Parameter window was changed.</translation>
    </message>
    <message>
        <source>[通信設定]画面の設定が変更されました。</source>
        <translation>The setting in the Communication Setting window was changed.</translation>
    </message>
    <message>
        <source>[スクリプトシャットダウン]画面の設定が変更されました。</source>
        <translation>The setting was changed in the Script Shutdown window.</translation>
    </message>
    <message>
        <source>[その他のデバイス]画面の設定が変更されました。</source>
        <translation>The setting was changed in the Other Devices window.</translation>
    </message>
    <message>
        <source>[UPS再起動設定]画面の設定が変更されました。</source>
        <translation>The setting was changed in the UPS Boot/Reboot Setting window.</translation>
    </message>
    <message>
        <source>[管理者情報]画面の設定が変更されました。</source>
        <translation>The setting was changed in the Administrator Information window.</translation>
    </message>
    <message>
        <source>スクリプトシャットダウンが実行されました。</source>
        <translation>Script Shutdown was executed.</translation>
    </message>
    <message>
        <source>UPSの設定値とアプリケーションの設定値が異なるためUPSの設定値を上書き更新しました。</source>
        <translation>Overwrote and updated the UPS setting values; the UPS setting values were different from the Steadyline setting values.</translation>
    </message>
    <message>
        <source>UPSの設定値とアプリケーションの設定値が異なるためアプリケーションの設定値を上書き更新しました。</source>
        <translation>Overwrote and updated the Steadyline setting values; the UPS setting values were different from the Steadyline setting values.</translation>
    </message>
    <message>
        <source>接続容量オーバーの異常が回復しました。</source>
        <translation>Recovered from an overload error.</translation>
    </message>
    <message>
        <source>入力電源に異常が発生しました。バックアップ運転を開始します。</source>
        <translation>An abnormality occurred in the input power supply. Starting backup operation.</translation>
    </message>
    <message>
        <source>スケジュール設定によるシャットダウン開始(指定日、毎月、毎週、毎日)時間になりました。シャットダウンを開始する前に、開始警告を通知します。</source>
        <translation>The time for the shutdown start (Special Day, Monthly, Weekly, Daily) specified by the schedule setting has come. Before starting shutdown operation, notify a start warning.</translation>
    </message>
    <message>
        <source>待機時間中にシャットダウンの一時停止操作が行われたので、シャットダウンを一時停止します。</source>
        <translation>Pausing shutdown operation. Shutdown Pause operation was performed during Power Failure Delay Time.</translation>
    </message>
    <message>
        <source>接続機器が多すぎてUPSの定格出力容量を超えています。このままでは、入力電源異常時にバックアップ動作を行うことができません。UPSの異常表示が消えるまで、接続機器を減らしてください。</source>
        <translation>Too many devices are connected. The output capacity rating for the UPS is exceeded. In this state, normal backup operation cannot be performed in the event of an Power Failure. Reduce the number of connected devices until the UPS error indication disappears.</translation>
    </message>
    <message>
        <source>入力電圧が高すぎるか、低すぎるため、出力電圧を調整しました</source>
        <translation>The input voltage was too high or too low. The output voltage was adjusted.</translation>
    </message>
    <message>
        <source>バッテリが正しく接続されていません。バッテリのコネクタを確認してください。</source>
        <translation>The battery is not connected correctly. Check the battery connector.</translation>
    </message>
    <message>
        <source>バイパス運転を開始します。</source>
        <translation>Starting bypass operation.</translation>
    </message>
    <message>
        <source>無停電電源装置(UPS)と通信できません。</source>
        <translation>Cannot communicate with the UPS.</translation>
    </message>
    <message>
        <source>無停電電源装置(UPS)のバッテリ電圧が低下してバッテリローレベルになっています。このままでは電源の供給ができなくなるのでシャットダウンを開始します。</source>
        <translation>The UPS battery voltage dropped and the battery level is low. Starting shutdown operation. Power will become unable to be supplied if this state continues.</translation>
    </message>
    <message>
        <source>入力電源に異常が発生したので、シャットダウンを開始します。</source>
        <translation>Starting shutdown operation. A power failure has occurred.</translation>
    </message>
    <message>
        <source>スケジュール運転(指定日)の設定日になったのでシャットダウンを開始します。</source>
        <translation>Starting shutdown operation. The day specified for Schedule Action (Special Day) has come.</translation>
    </message>
    <message>
        <source>スケジュール運転(毎月)の設定日になったのでシャットダウンを開始します。</source>
        <translation>Starting shutdown operation. The day specified for Schedule Action (Monthly) has come.</translation>
    </message>
    <message>
        <source>スケジュール運転(毎週)の設定日になったのでシャットダウンを開始します。</source>
        <translation>Starting shutdown operation. The day specified for Schedule Action (Weekly) has come.</translation>
    </message>
    <message>
        <source>[手動操作]メニューの[即時シャットダウン]が選択されたので、シャットダウンを開始します。</source>
        <translation>Starting shutdown operation. [Shutdown Immediately] in the Manual Operation menu has been selected.</translation>
    </message>
    <message>
        <source>シャットダウン時に実行するよう設定された外部コマンドを実行します。</source>
        <translation>Run the script set to be executed at shutdown.</translation>
    </message>
    <message>
        <source>OSのシャットダウンを開始します。</source>
        <translation>Starting OS shutdown operation.</translation>
    </message>
    <message>
        <source>ハードウェアの異常が発生しています。無停電電源装置(UPS)と接続機器を停止してください。次に、接続されているすべての機器を無停電電源装置(UPS)からはずし、無停電電源装置(UPS)の「運転」スイッチを押して、運転を開始してください。ハードウェアの異常が再度発生した場合は、内部回路の故障の可能性があります。</source>
        <translation>A hardware abnormality occurred. Stop the UPS and connected devices. Then, remove all the connected devices from the UPS, and turn on the "RUN" switch for the UPS to start operation. If a hardware abnormality occurs again, the internal circuit could be faulty.</translation>
    </message>
    <message>
        <source>バッテリが劣化しました。バッテリを交換してください。バッテリ交換を行わないと正常なバックアップ動作を行うことができません。</source>
        <translation>The battery is deteriorated. Replace the battery. Otherwise, normal backup operation cannot be performed.</translation>
    </message>
    <message>
        <source>スケジュール運転(毎日)の設定日になったのでシャットダウンを開始します。</source>
        <translation>Starting shutdown operation. The day specified for Schedule Action (Daily) has come.</translation>
    </message>
    <message>
        <source>残稼働予測時間が不足しています。</source>
        <translation>The remaining expected operable time is not sufficient.</translation>
    </message>
</context>
<context>
    <name>EventInfoTree</name>
    <message>
        <source>イベント名</source>
        <translation>Event Name</translation>
    </message>
    <message>
        <source>説明</source>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>EventExecListTable</name>
    <message>
        <source>アクションファイル名</source>
        <translation>Action File Name</translation>
    </message>
    <message>
        <source>修正</source>
        <translation>Modify</translation>
    </message>
</context>
<context>
    <name>EventExecSettingsForm.ui</name>
    <message>
        <source>イベントアクション設定</source>
        <translation>Event Action Setting</translation>
    </message>
    <message>
        <source>イベントアクション情報</source>
        <translation>Action Information</translation>
    </message>
    <message>
        <source>イベントリスト</source>
        <translation>Event List</translation>
    </message>
</context>
</TS>
