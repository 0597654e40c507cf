<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CommunicationSettingForm.ui</name>
    <message>
        <source>通信設定</source>
        <translation>Communication Setting</translation>
    </message>
    <message>
        <source>初期値</source>
        <translation>Initial Value</translation>
    </message>
    <message>
        <source>UPS通信ポート</source>
        <translation>UPS Communication Port</translation>
    </message>
    <message>
        <source>通信ポート</source>
        <translation>Communication Port</translation>
    </message>
    <message>
        <source>UPS型式</source>
        <translation>UPS Model</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>UPS検出時のCOM検索：</source>
        <translation>COM search at UPS detection:</translation>
    </message>
    <message>
        <source>ポート追加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>自動選択</source>
        <translation>Auto Select</translation>
    </message>
    <message>
        <source>COMポートは検索しない</source>
        <translation>Do not search for COM ports</translation>
    </message>
    <message>
        <source>指定されたCOMポートのみ検索する</source>
        <translation>Search for specified COM ports only</translation>
    </message>
    <message>
        <source>すべてのCOMポートを検索する</source>
        <translation>Search for all COM ports</translation>
    </message>
    <message>
        <source>通信ポート設定</source>
        <translation>Communication Port Setting</translation>
    </message>
    <message>
        <source>UPSを接続するCOMポートを選択肢、[適用]ボタンをクリックしてください。</source>
        <translation>Select the COM port to connect UPS to, and click the [Submit] button.</translation>
    </message>
    <message>
        <source>ネットワークポート設定</source>
        <translation>Network Setting</translation>
    </message>
    <message>
        <source>※本項目を変更した場合、設定を有効にするために自動的にログオフします。再度ログインしてください。</source>
        <translation>If you change this item, automatically logoff in order to enable the setting. Please login again.</translation>
    </message>
    <message>
        <source>アクセスポート</source>
        <translation>Access Port</translation>
    </message>
    <message>
        <source>ブロードキャスト</source>
        <translation>Broadcast</translation>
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
        <source>【備考】</source>
        <translation>[Remarks]</translation>
    </message>
    <message>
        <source>ネットワークポートをクローズしたい場合は、「0」と入力してください。</source>
        <translation>Enter "0" when using as a standalone system.</translation>
    </message>
    <message>
        <source>リモートアクセス禁止</source>
        <translation>Prohibit connection from outside</translation>
    </message>
    <message>
        <source>データ更新時間</source>
        <translation>Data Update Time</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>ログオフ時間</source>
        <translation>Logoff Time</translation>
    </message>
    <message>
        <source>分</source>
        <translation>Minutes</translation>
    </message>
</context>
<context>
    <name>CommunicationSetting</name>
    <message>
        <source>アクセスポートには1から65535までの値を入力してください。</source>
        <translation>Enter an access port from 1 to 65535.</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>アクセスポートには0から65535までの値を入力してください。</source>
        <translation>Enter an access port from 0 to 65535.</translation>
    </message>
    <message>
        <source>アクセスポートを0にすると、エージェントのネットワークポートが閉じられ、ほかのコンピューターから接続できなくなります。適用しますか?</source>
        <translation>Access port 0 closes the agent's network port: other computers can no longer connect to it. Submit?</translation>
    </message>
</context>
<context>
    <name>SyncSettingForm.ui</name>
    <message>
        <source>同期設定</source>
        <translation>Synchronization Setting</translation>
    </message>
    <message>
        <source>優先度</source>
        <translation>Priority Level</translation>
    </message>
</context>
<context>
    <name>SyncSetting</name>
    <message>
        <source>UPS内部の設定を優先する</source>
        <translation>Priority given to the UPS internal settings.</translation>
    </message>
    <message>
        <source>VYXの設定を優先する</source>
        <translation>Priority given to the VYX settings.</translation>
    </message>
</context>
</TS>
