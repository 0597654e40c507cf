import QtQuick 2.4
import QtTest 1.1
import "qrc:/qml/CommonComponent/CustomControls"

// What the Japanese catalogue changes.
Item {
    id: page
    width: 800
    height: 700

    ConvertSendDataDspString {
        id: convert
    }

    TestCase {
        name: "Japanese"
        when: windowShown

        function test_days() {
            compare(convert.scheduleListDayofWeekString(127), "日 月 火 水 木 金 土")
            compare(convert.upsStateDataToString(7), "バックアップ中")
            compare(convert.batteryStateStringToData("テスト中"), 4)
        }

        // Every label of the log screens' period and tables reads Japanese.
        function test_logTexts() {
            var period = Qt.createComponent("qrc:/qml/CommonComponent/CustomControls/LogPeriodDateTimeComponent.qml")
                    .createObject(page)
            verify(period)
            var shown = labels(period)
            verify(shown.indexOf("開始") >= 0, shown)
            verify(shown.indexOf("終了") >= 0, shown)
            verify(shown.indexOf("From") < 0 && shown.indexOf("To") < 0, shown)
            compare(period.comboBoxWeek.textAt(1), "2週間")
            period.destroy()
            compare(qsTranslate("DataLogListTable", "バックアップ<br>時間(Min)"), "バックアップ<br>時間(分)")
            compare(qsTranslate("EventLogOptionSection", "週", "", 2), "週間")
        }

        // Each label of the login dialog shows its whole text.
        function test_loginLabelsFit() {
            var form = Qt.createComponent("qrc:/qml/Login/LoginForm.ui.qml").createObject(page)
            verify(form)
            var checked = 0
            var walk = function (item) {
                if (typeof item.text === "string" && item.text.slice(-1) === "：") {
                    verify(item.implicitWidth <= item.width,
                           item.text + " needs " + item.implicitWidth + ", has " + item.width)
                    checked += 1
                }
                for (var i = 0; i < item.children.length; ++i)
                    walk(item.children[i])
            }
            walk(form)
            compare(checked, 3)
            form.destroy()
        }

        // The shutdown parameters' outlet combo shows its longest entry whole.
        function test_outletComboFits() {
            var panel = Qt.createComponent("qrc:/qml/ShutdownParam/ShutdownParamSettingsComponent.qml")
                    .createObject(page)
            verify(panel)
            var probe = Qt.createQmlObject('import QtQuick 2.4; TextMetrics { font.family: "Sans Serif"; '
                                           + 'font.pointSize: 9 }', page)
            probe.text = convert.stringShutdownParamOutputAfull
            compare(probe.text, "出力コンセントA(制御なし)")
            // The arrow and the frame take about 30 pixels.
            verify(probe.advanceWidth + 30 <= panel.outletSelect.comboBox.width,
                   probe.advanceWidth + " + 30 > " + panel.outletSelect.comboBox.width)
            probe.destroy()
            panel.destroy()
        }

        function labels(item, found) {
            found = found || []
            if (item.text !== undefined && typeof item.text === "string" && item.visible)
                found.push(item.text)
            for (var i = 0; i < item.children.length; ++i)
                labels(item.children[i], found)
            return found
        }

        function test_versionAndTitle() {
            var version = Qt.createComponent("qrc:/qml/VersionInfo/QZM_VersionInfo.qml").createObject(page)
            verify(version.versionText.indexOf("Ver 1.0.4 (Release Date:2017-03-15)") >= 0)
            verify(version.versionText.indexOf("VYX UPS 電源保護スイートの一部です。") >= 0)
            verify(version.versionText.indexOf("Part of") < 0)
            version.destroy()
            testContext.setContextProperty("fullDisplayAreaPath", "")
            var main = Qt.createComponent("qrc:/qml/main.qml").createObject(null)
            compare(main.title, "Steadyline Ruri")
            main.showErrorPopup(3)
            compare(findChild(main, "errorPopupDialog").text, "03")
            main.showErrorPopup(22)
            compare(findChild(main, "errorPopupDialog").text, "接続が切断されています。")
            findChild(main, "errorPopupDialog").close()
            main.destroy()
        }
    }
}
