import QtQuick 2.4

Image {
    id: image_kavex
    source: "qrc:/images/resource/kavex.png"
    width: 92
    height: 36
    fillMode: Image.PreserveAspectFit
    clip: false
    anchors.left: parent ? parent.left : undefined
    anchors.leftMargin: 5
}
