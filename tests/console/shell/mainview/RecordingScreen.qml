import QtQuick 2.4

// A screen type of its own document, as the broadcasts look for.
Item {
    property string tag
    signal called(string what)
    function translate() { called(tag + ".translate") }
    function upsUpdate() { called(tag + ".upsUpdate") }
}
