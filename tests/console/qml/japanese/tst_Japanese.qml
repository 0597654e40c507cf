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

        function test_versionAndTitle() {
            var version = Qt.createComponent("qrc:/qml/VersionInfo/QZM_VersionInfo.qml").createObject(page)
            verify(version.versionText.indexOf("Ver 1.0.4 (Release Date:2017-03-15)") >= 0)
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
