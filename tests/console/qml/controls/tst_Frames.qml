import QtQuick 2.4
import QtTest 1.1
import "qrc:/qml/CommonComponent/CustomControls"

Item {
    id: page
    width: 800
    height: 700

    TestCase {
        name: "Frames"
        when: windowShown

        Component {
            id: screenComponent
            Item {
                property alias frame: frame
                property alias first: first
                property alias second: second
                property alias band: band
                anchors.fill: parent
                TitleFrame {
                    id: frame
                    label_menu_title: "UPS"
                    SectionFrame {
                        id: first
                        section_title: "First"
                        anchors.top: parent.top
                        Rectangle {
                            id: band
                            width: 100
                            height: 60
                        }
                    }
                    SectionFrame {
                        id: second
                        section_title: "Second"
                        anchors.top: first.bottom
                    }
                }
            }
        }

        function test_sections() {
            var screen = createTemporaryObject(screenComponent, page)
            waitForRendering(screen)
            var first = screen.first
            var second = screen.second
            // controls H high: the frame is H + 5 high, its bar 30 above it
            compare(first.height, 65)
            compare(first.rectangle_title_area.y, -30)
            compare(first.y, 40)
            // a section without controls is 5 high below its bar
            compare(second.height, 5)
            // the next bar starts 10 below the previous frame
            compare(second.y + second.rectangle_title_area.y - (first.y + first.height), 10)
            // the outline runs from 5 above the bar to the frame's bottom edge
            var outline = first.children[1].children[0]
            compare(outline.mapToItem(first, 0, 0).y, -35)
            compare(outline.mapToItem(first, 0, 0).y + outline.height, first.height)
            // hiding a row moves the sections below
            screen.band.height = 20
            tryCompare(first, "height", 25)
            compare(second.y, first.y + 25 + 40)
        }

        function test_titleFrame() {
            var screen = createTemporaryObject(screenComponent, page)
            waitForRendering(screen)
            compare(screen.frame.label_menu_title, "UPS")
            compare(screen.frame.y, screen.frame.label_menu_height)
            compare(screen.frame.label_menu_height, 45)
        }

        function test_buttonsHidden() {
            var screen = createTemporaryObject(screenComponent, page)
            var first = screen.first
            verify(!first.sectionFrameLogButton.visible)
            verify(!first.sectionFrameNewButton.visible)
            compare(first.sectionFrameNewButton.text, "Register")
            compare(first.sectionFrameDownButton.width, 30)
            first.sectionFrameNewButton.visible = true
            waitForRendering(screen)
            var right = first.sectionFrameNewButton.mapToItem(first.rectangle_title_area,
                                                              first.sectionFrameNewButton.width, 0).x
            compare(right, first.rectangle_title_area.width - 5)
        }

        // A title stays inside its bar in every script (a CJK line is taller
        // than the bar's Latin one); one too long for the bar, or for the room
        // left of the bar's buttons, is elided and shows whole as a tooltip.
        function test_sectionTitleFits_data() {
            return [
                {tag: "latin", title: "Battery Auto Test", buttons: false, elided: false},
                {tag: "japanese", title: "バッテリ自動テスト", buttons: false, elided: false},
                {tag: "chinese", title: "UPS启动时的输出开始延迟时间", buttons: false, elided: false},
                {tag: "too long", title: new Array(30).join("电池自动测试"), buttons: false, elided: true},
                {tag: "beside the buttons", title: new Array(6).join("电池自动测试"), buttons: true, elided: true},
            ]
        }

        function test_sectionTitleFits(data) {
            var screen = createTemporaryObject(screenComponent, page)
            var first = screen.first
            first.section_title = data.title
            first.sectionFrameNewButton.visible = data.buttons
            first.sectionFrameLogButton.visible = data.buttons
            waitForRendering(screen)
            var bar = first.rectangle_title_area
            var label = bar.children[0]
            var tip = bar.children[1]
            // centred, to the pixel the anchors round to
            verify(Math.abs(label.y + label.height / 2 - bar.height / 2) <= 1)
            compare(label.truncated, data.elided)
            compare(tip.enabled, data.elided)
            compare(tip.text, data.title)
            var end = label.mapToItem(bar, label.width, 0).x
            var buttons = first.sectionFrameLogButton.mapToItem(bar, 0, 0).x
            verify(end <= (data.buttons ? buttons : bar.width))
        }

        function test_screenTitleFits_data() {
            return [
                {tag: "latin", title: "Shutdown Parameter Setting", elided: false},
                {tag: "chinese", title: "用户访问权限设置", elided: false},
                {tag: "too long", title: new Array(20).join("用户访问权限设置"), elided: true},
            ]
        }

        function test_screenTitleFits(data) {
            var screen = createTemporaryObject(screenComponent, page)
            screen.frame.label_menu_title = data.title
            waitForRendering(screen)
            var area = screen.frame.children[0]
            var label = area.children[0]
            // the line ends above the frame, whatever its height
            verify(label.y >= 0)
            verify(label.y + label.height <= area.height)
            compare(label.truncated, data.elided)
            compare(area.children[1].enabled, data.elided)
        }
    }
}
