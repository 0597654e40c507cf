<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ExceptionDateTime</name>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>適用</source>
        <translation>Add</translation>
    </message>
</context>
<context>
    <name>ScheduleDate</name>
    <message>
        <source>スケジュール内容</source>
        <translation>Schedule Details</translation>
    </message>
    <message>
        <source>停止/実施日</source>
        <translation>Schedule Start Date and Time</translation>
    </message>
    <message>
        <source>起動</source>
        <translation>UPS Start</translation>
    </message>
    <message>
        <source>スケジュール運転（起動日)を有効にする</source>
        <translation>Enable UPS Start.</translation>
    </message>
    <message>
        <source>[注意]</source>
        <translation>Caution</translation>
    </message>
    <message>
        <source>同日にスケジュール停止/起動設定する場合は、停止日の時刻と起動日の時刻の間隔を1分以上あけて設定してください。</source>
        <translation>To set the schedule stop and start on the same day, the time interval between the stop and start operations should be one minute or longer.</translation>
    </message>
    <message>
        <source>※ UPS停止＝[シャットダウン開始遅延]＋[外部コマンド実行時間]＋[シャットダウンに必要な時間]</source>
        <translation>* UPS stop = [Shutdown start delay] + [External command execution time] + [Time required for shutdown]</translation>
    </message>
</context>
<context>
    <name>ScheduleEdit</name>
    <message>
        <source>スケジュール運転項目</source>
        <translation>Schedule Action Item</translation>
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
        <source>. . . </source>
        <translation>. . . </translation>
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
    <name>ScheduleEditDateTimeComponent</name>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>年</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>月</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>時間</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>時間（時）</source>
        <translation>Time (hour)</translation>
    </message>
    <message>
        <source>時間（分）</source>
        <translation>Time (minute)</translation>
    </message>
    <message>
        <source>：</source>
        <translation>:</translation>
    </message>
</context>
<context>
    <name>ScheduleEditRepeatComponent</name>
    <message>
        <source>これ以上、例外設定を追加できません。</source>
        <translation>Cannot add an exception setting anymore.</translation>
    </message>
    <message>
        <source>繰り返し設定</source>
        <translation>Repetition</translation>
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
        <source>日曜日</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>月曜日</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>火曜日</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>水曜日</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>木曜日</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>金曜日</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>土曜日</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>毎月</source>
        <translation>Monthly</translation>
    </message>
    <message>
        <source>例外設定</source>
        <translation>Exception Setting</translation>
    </message>
</context>
<context>
    <name>ScheduleEditTimeComponent</name>
    <message>
        <source>時間</source>
        <translation>Hour</translation>
    </message>
    <message>
        <source>分後</source>
        <translation>Minutes After</translation>
    </message>
</context>
<context>
    <name>ScheduleExceptionListTable</name>
    <message>
        <source>例外日</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>修正</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>ScheduleList</name>
    <message>
        <source>このスケジュールは実行されません。登録しますか？</source>
        <translation>This schedule will never run. Register it anyway?</translation>
    </message>
    <message>
        <source>1回のみのスケジュールの日時が過ぎています。</source>
        <translation>The date and time of this one-time schedule have already passed.</translation>
    </message>
    <message>
        <source>毎週が選択されていますが、曜日が1つも選択されていません。</source>
        <translation>Every Week is selected, but no day of the week is ticked.</translation>
    </message>
    <message>
        <source>スケジュールが50件登録されています。これ以上登録できません。</source>
        <translation>50 schedules are registered. Cannot register any more.</translation>
    </message>
    <message>
        <source>曜日を1つ以上選択してください。</source>
        <translation>Tick at least one day of the week.</translation>
    </message>
</context>
<context>
    <name>ScheduleListForm.ui</name>
    <message>
        <source>登録済みスケジュール</source>
        <translation>Registered Schedule</translation>
    </message>
    <message>
        <source>スケジュール登録</source>
        <translation>Schedule Registration</translation>
    </message>
    <message>
        <source>他のスケジュールと重複しています。登録しますか？</source>
        <translation>The schedule is occupied by another action. Do you want to register it?</translation>
    </message>
</context>
<context>
    <name>ScheduleListTable</name>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>運転</source>
        <translation>Operation Item</translation>
    </message>
    <message>
        <source>繰返設定</source>
        <translation>Repetition</translation>
    </message>
    <message>
        <source>停止日/実施日</source>
        <translation>Schedule Start Date</translation>
    </message>
    <message>
        <source>停止時刻/実施時刻</source>
        <translation>Schedule Start Time</translation>
    </message>
    <message>
        <source>起動</source>
        <translation>On</translation>
    </message>
    <message>
        <source>修正</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>ScheduleSettingsFrom.ui</name>
    <message>
        <source>スケジュール設定</source>
        <translation>Schedule Setting</translation>
    </message>
    <message>
        <source>初期値</source>
        <translation>Initial Value</translation>
    </message>
    <message>
        <source>スケジュールシャットダウン開始警告設定</source>
        <translation>Schedule Shutdown Warning Start Setting</translation>
    </message>
    <message>
        <source>スケジュールシャットダウン開始警告</source>
        <translation>Schedule Shutdown Warning Start</translation>
    </message>
    <message>
        <source>秒前</source>
        <translation>Seconds Before</translation>
    </message>
</context>
</TS>
