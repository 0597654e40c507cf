import QtQuick 2.4

// A short notice: fades in, stays `interval` ms after the last show(), fades out.
Rectangle {
    id: _root

    property alias text: _text.text
    property alias textColor: _text.color
    property alias pointSize: _text.font.pointSize
    property alias interval: _viewTimer.interval

    width: 300
    height: _text.height * 6
    color: "#C2D4F4"
    border.width: 2
    border.color: "#2A6EE4"
    opacity: 0

    // Assistive tools read the notice as an alert by its text.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: _text.text

    function show(message) {
        _text.text = message
        if (_viewTimer.running)
            _viewTimer.stop()
        _viewTimer.start()
    }

    function hide() {
        _viewTimer.stop()
    }

    Timer {
        id: _viewTimer
        interval: 2000
        repeat: false
        running: false
    }

    Text {
        id: _text
        text: ""
        color: "black"
        font.pointSize: 14
        font.bold: true
        anchors.centerIn: parent
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        width: (_root.parent ? _root.parent.width * 0.6 : _root.width) - font.pixelSize
    }

    states: State {
        name: "visible"
        when: _viewTimer.running
        PropertyChanges {
            target: _root
            opacity: 1
        }
    }

    transitions: Transition {
        NumberAnimation {
            property: "opacity"
            duration: 500
            easing.type: Easing.OutCubic
        }
    }
}
