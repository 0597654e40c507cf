import QtQuick 2.4
import QtTest 1.1

// Without a catalogue the documents show their source texts.
Item {
    id: page
    width: 800
    height: 700

    TestCase {
        name: "Untranslated"
        when: windowShown

        function test_versionSource() {
            var version = Qt.createComponent("qrc:/qml/VersionInfo/QZM_VersionInfo.qml").createObject(page)
            verify(version.versionText.indexOf("Steadyline® Ruri for Mac Ver 1.0.0 (Release Date:2017-02-10) ") === 0)
            version.destroy()
        }
    }
}
