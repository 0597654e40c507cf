import QtQuick 2.4
import QtQuick.Controls 1.4

// A password entry. It draws dots, and assistive tools learn only that it is
// a password field and its state, never what was typed: Qt Quick reads an
// editable item's accessible text from its "text" property, so the field
// itself stays out of the accessibility tree and an item without a text
// stands in for it, named as the label beside the field (Qt drops the
// accessible name of a password item; the console reads accessibleLabel).
TextField {
    id: field

    property string accessibleName: ""

    echoMode: TextInput.Password
    Accessible.ignored: true

    Item {
        objectName: "passwordFieldAccessible"
        anchors.fill: parent
        Accessible.role: Accessible.EditableText
        readonly property string accessibleLabel: field.accessibleName
        Accessible.passwordEdit: true
        Accessible.focusable: field.enabled
        Accessible.focused: field.activeFocus
        Accessible.editable: field.enabled && !field.readOnly
        Accessible.readOnly: !field.enabled || field.readOnly
        // A screen reader's focus on it is meant for the field's text,
        // where the keys are typed.
        onActiveFocusChanged: {
            if (!activeFocus)
                return
            for (var i = 0; i < field.children.length; ++i) {
                var child = field.children[i]
                if (child.passwordCharacter !== undefined) {
                    child.forceActiveFocus()
                    return
                }
            }
        }
    }
}
