import QtQuick 2.4
import QtQuick.Controls 1.3

// The buzzer row: the test button and the buzzer setting.
Rectangle {
    id: manualOperation

    property alias buttonBuzzerTest: button_func_buzzer_test
    property alias buzzerSettingDropdown: buzzerSettingDropdownComp
    // What assistive tools read the buzzer setting by (its section's title).
    property string buzzerSettingName: ""

    color: "#00000000"
    width: childrenRect.width
    height: 30

    Row {
        spacing: 10
        anchors.verticalCenter: parent.verticalCenter

        Button {
            id: button_func_buzzer_test
            text: qsTr("ブザーテスト")
            anchors.verticalCenter: parent.verticalCenter
        }
        ComboBox {
            id: buzzerSettingDropdownComp
            Accessible.name: manualOperation.buzzerSettingName
            Accessible.description: currentText
            width: 300
            height: 26
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
