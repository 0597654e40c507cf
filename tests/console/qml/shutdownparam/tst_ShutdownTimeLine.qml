import QtQuick 2.4
import QtTest 1.1
import "../upsops"
import "qrc:/qml/ShutdownParam/TimeLineComponent"

// The shutdown time line: the bar texts of one row, the row totals, the
// scale and bar lengths of the panel, its markers, and the page redrawing it
// as the values are edited.
Item {
    id: page
    width: 900
    height: 900

    UpsOpsFixture {
        id: fixture
    }

    ListModel {
        id: scriptModel
        function updateData() {}
    }

    Component {
        id: rowComponent
        TimeLineContext {
            width: 800
        }
    }
    Component {
        id: masterComponent
        MasterTimeLine {
            width: 800
        }
    }
    Component {
        id: slaveComponent
        SlaveTimeLine {
            width: 800
        }
    }
    Component {
        id: otherComponent
        OtherDeviceTimeLine {
            width: 800
        }
    }

    TestCase {
        name: "ShutdownTimeLine"
        when: windowShown

        property var made: []

        function make(component, properties) {
            var object = component.createObject(page, properties || {})
            verify(object)
            made.push(object)
            return object
        }
        function panel(grays) {
            fixture.publish(grays || {
                "ITEM_SHUTDOWN_PARAM_OUTPUT_B_GRAY": 1,
                "ITEM_SHUTDOWN_PARAM_OUTPUT_C_GRAY": 1,
                "ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME_GRAY": 1
            })
            var component = Qt.createComponent("qrc:/qml/ShutdownParam/ShutdownParamDisplayComponent.qml")
            compare(component.status, Component.Ready, component.errorString())
            var object = component.createObject(page, { "y": 40 })
            verify(object)
            made.push(object)
            return object
        }
        function cleanup() {
            for (var i = 0; i < made.length; ++i)
                made[i].destroy()
            made = []
        }

        function test_durationText_data() {
            return [
                { tag: "delay under a minute", bar: "wait", seconds: 59, text: "59 s",
                  caption: "Power Failure Delay Time" },
                { tag: "delay of a minute", bar: "wait", seconds: 60, text: "1 min",
                  caption: "Power Failure Delay Time" },
                { tag: "delay and a half", bar: "wait", seconds: 90, text: "1.5 min",
                  caption: "Power Failure Delay Time" },
                { tag: "start delay under a minute", bar: "delay", seconds: 30, text: "0.5 min",
                  caption: "Shutdown Start Delay Time" },
                { tag: "script 12 s", bar: "exec", seconds: 12, text: "0.2 min",
                  caption: "Script Execution Time" },
                { tag: "script 10 s, one decimal", bar: "exec", seconds: 10,
                  text: "0.2 min", caption: "Script Execution Time" },
                { tag: "OS 100 s", bar: "os", seconds: 100, text: "1.7 min",
                  caption: "Shutdown Need Time" },
                { tag: "output stop 120 s", bar: "other", seconds: 120, text: "2 min",
                  caption: "Time Until Output Stop" }
            ]
        }
        function test_durationText(data) {
            var row = make(rowComponent)
            var segment = { "wait": row.rectangle_WaitTime, "delay": row.rectangle_delayTime,
                            "exec": row.rectangle_ExecComdTime, "os": row.rectangle_OSShutdownTime,
                            "other": row.rectangle_OtherDeviceStopTime }[data.bar]
            var property = { "wait": "waittime", "delay": "delaytime", "exec": "execCmdtime",
                             "os": "osShutdowntime", "other": "otherDevicetime" }[data.bar]
            row[property + "_sec"] = data.seconds
            row[property + "_pixel"] = 400
            compare(segment.shortText, data.text)
            compare(segment.longText, data.caption + " " + data.text)
            compare(segment.toolTip.text, segment.longText)
            compare(segment.textLabel.text, segment.longText)
        }

        // Strictly wider than the text: the long text, else the short one,
        // else nothing; the tooltip keeps the long text.
        function test_fittingRule() {
            var row = make(rowComponent, { "delaytime_sec": 90 })
            var bar = row.rectangle_delayTime
            // Whole pixels not wider than a text, and one more.
            var longWidth = Math.floor(bar.longTextWidth)
            var shortWidth = Math.floor(bar.shortTextWidth)
            verify(shortWidth > 1 && longWidth > shortWidth + 1)
            var cases = [[longWidth + 1, bar.longText], [longWidth, bar.shortText],
                         [shortWidth + 1, bar.shortText], [shortWidth, ""], [0, ""]]
            for (var i = 0; i < cases.length; ++i) {
                row.delaytime_pixel = cases[i][0]
                compare(bar.textLabel.text, cases[i][1], "width " + cases[i][0])
                compare(bar.toolTip.text, "Shutdown Start Delay Time 1.5 min")
            }
            compare(bar.width, 1, "a bar of length 0 is still drawn")
        }

        function test_barsOfNoLength() {
            var row = make(rowComponent, { "waittime_sec": 0, "waittime_pixel": 0,
                                           "delaytime_sec": 0, "delaytime_pixel": 50 })
            compare(row.rectangle_WaitTime.width, 1)
            compare(String(row.rectangle_WaitTime.color), "#ff0000")
            verify(!row.rectangle_WaitTime.textLabel.visible)
            // A delay of 0 s takes no room: the script bar follows the wait.
            verify(!row.rectangle_delayTime.visible)
            tryCompare(row.rectangle_ExecComdTime, "x", 111)
            // A hidden wait is a spacer: no fill, no border, no hover box.
            row.waittime_sec = 30
            row.waittime_pixel = 30
            row.waittime_visible = false
            compare(row.rectangle_WaitTime.border.width, 0)
            verify(!row.rectangle_WaitTime.toolTip.enabled)
            tryCompare(row.rectangle_ExecComdTime, "x", 140)
        }

        function test_hoverBoxStaysInTheRow_data() {
            return [{ tag: "past the limit", wait: 490, x: 600, box: -36 },
                    { tag: "at the limit", wait: 454, x: 564, box: 0 }]
        }
        function test_hoverBoxStaysInTheRow(data) {
            var row = make(rowComponent, { "waittime_pixel": data.wait, "delaytime_sec": 0,
                                           "execCmdtime_sec": 0 })
            var bar = row.rectangle_OSShutdownTime
            tryCompare(bar, "x", data.x)
            bar.toolTip.hoveredChanged()
            compare(bar.toolTip.rectLabel.x, data.box)
        }

        function test_rowTotals() {
            var master = make(masterComponent, { "mster_Wait_pixel": 45, "mster_delay_pixel": 180,
                                                 "mster_cmd_pixel": 225, "mster_osShut_pixel": 120 })
            compare(master.master_max_time_width, 570)
            master.mster_delay_pixel = 525
            master.mster_cmd_pixel = 0
            master.mster_osShut_pixel = -525
            compare(master.master_max_time_width, 570, "only a refresh changes the total")
            master.masterTimeLineRefresh()
            compare(master.master_max_time_width, 45)

            var other = make(otherComponent)
            compare(other.other_max_time_width, 60)

            var slaves = make(slaveComponent, { "pixel_Rate": 0.9 })
            compare(slaves.slave_max_time_width, 0)
            slaves.slaveTimeLineModel.append({ "egent": "s1", "wait_sec": 25, "delay_sec": 0,
                                               "execCmd_sec": 0, "osShutdown_sec": 0 })
            slaves.slaveTimeLineModel.append({ "egent": "s2", "wait_sec": 30, "delay_sec": 10,
                                               "execCmd_sec": 0, "osShutdown_sec": 0 })
            slaves.slaveTimelineRefresh()
            compare(slaves.rows.itemAt(0).waittime_pixel, 22)
            compare(slaves.slave_max_time_width, 27 + 9)
            slaves.show = false
            compare(slaves.height, 0)
            slaves.slaveTimelineRefresh()
            compare(slaves.slave_max_time_width, 36)
        }

        // The examples of a 680-pixel line with the power failure at 110.
        // Each bar follows the durations now shown, so every call gives the
        // same lengths; an output-stop bar is its seconds on the scale,
        // limited to the line, and a phase whose later phases last 0 s
        // reaches to the line's end.
        function test_computation_data() {
            return [
                { tag: "no outlet stops; A's stop bar has no length",
                  times: [30, 120, 150, 80], stops: [0, 0, 0], rate: 1.5,
                  a: [45, 180, 225, 120, 0], b: [45, 180, 225, 120, 0] },
                { tag: "outlet A 600 s: B's OS bar fills the line",
                  times: [30, 120, 150, 80], stops: [600, 0, 0], rate: 570 / 630,
                  a: [27, 108, 135, 72, 542], b: [27, 108, 135, 300, 0] },
                { tag: "outlets A and B stop on the scale",
                  times: [30, 120, 150, 80], stops: [600, 300, 0], rate: 570 / 630,
                  a: [27, 108, 135, 72, 542], b: [27, 108, 135, 72, 271],
                  c: [27, 108, 135, 300, 0] },
                { tag: "no power-failure delay: the 1-pixel wait is kept off the line",
                  times: [0, 120, 150, 80], stops: [600, 0, 0], rate: 0.95,
                  a: [0, 114, 142, 76, 569], b: [0, 114, 142, 313, 0] },
                { tag: "no delay and no stops: the OS bar ends 1 pixel short",
                  times: [0, 120, 150, 80], stops: [0, 0, 0], rate: 570 / 350,
                  a: [0, 195, 244, 130, 0], b: [0, 195, 244, 130, 0] },
                { tag: "a sum of 566 is left as it is",
                  times: [30, 100, 200, 236], stops: [540, 0, 0], rate: 1,
                  a: [30, 100, 200, 236, 540], b: [30, 100, 200, 240, 0] },
                { tag: "a sum of 567 ends on the line",
                  times: [30, 100, 200, 237], stops: [540, 0, 0], rate: 1,
                  a: [30, 100, 200, 240, 540], b: [30, 100, 200, 240, 0] },
                { tag: "only a script time: it reaches the line's end",
                  times: [30, 0, 150, 0], stops: [0, 0, 0], rate: 570 / 180,
                  a: [95, 0, 475, 0, 0], b: [95, 0, 475, 0, 0] },
                { tag: "nothing lasts: every bar is its 1-pixel minimum",
                  times: [0, 0, 0, 0], stops: [0, 0, 0], rate: 0,
                  a: [0, 0, 0, 0, 0], b: [0, 0, 0, 0, 0] }
            ]
        }
        function test_computation(data) {
            var view = panel()
            view.master_waittime = data.times[0]
            view.master_delaytime = data.times[1]
            view.master_execCmdtime = data.times[2]
            view.master_osShutdowntime = data.times[3]
            view.other_deviceA_time = data.stops[0]
            view.other_deviceB_time = data.stops[1]
            view.other_deviceC_time = data.stops[2]
            compare(view.dispArea.width, 680)
            compare(view.redLine.x, 110)
            function lengths(line) {
                return [line.master_waittime_pixel, line.master_delaytime_pixel,
                        line.master_execCmdtime_pixel, line.master_osShutdowntime_pixel,
                        line.otherDevice_stoptime_pixel]
            }
            for (var call = 1; call <= 2; ++call) {
                view.timelineRefresh()
                fuzzyCompare(view.pixel_Rate, data.rate, 1e-9)
                verify(isFinite(view.pixel_Rate))
                compare(lengths(view.outputA), data.a, "outlet A, call " + call)
                compare(lengths(view.outputB), data.b, "outlet B, call " + call)
                compare(lengths(view.outputC), data.c || data.b, "outlet C, call " + call)
            }
            // The UPS stop stands at the end of the longest line.
            var longest = Math.max(view.outputA.alltime_width, view.outputB.alltime_width,
                                   view.outputC.alltime_width)
            compare(view.shutdownEndMarker.x + view.shutdownEndMarker.width / 2, 110 + longest)
        }

        // Only shown outlets and masters count for the scale; hidden lines
        // still get their lengths.
        function test_scaleCountsShownMasters() {
            var view = panel()
            view.other_deviceA_time = 0
            view.masterA_visible = false
            view.timelineRefresh()
            // Only the three outlet rows' totals: the 30-s delay.
            compare(view.pixel_Rate, 19)
            compare(view.outputA.master_waittime_pixel, 570)
            view.masterB_visible = true
            view.timelineRefresh()
            compare(view.pixel_Rate, 1.5)
            // The markers follow outlet B's master row.
            compare(view.startMarker.x + view.startMarker.width / 2, 110)
            compare(view.shutdownStartMarker.x + view.shutdownStartMarker.width / 2, 110 + 45)
        }

        function test_hiddenOutletsShortenTheRedLines() {
            var view = panel()
            var all = view.redLine.height
            compare(all, 10 + view.outputA.height + view.outputB.height + view.outputC.height)
            testContext.setContextProperty("ITEM_SHUTDOWN_PARAM_OUTPUT_B_GRAY", 0)
            testContext.setContextProperty("ITEM_SHUTDOWN_PARAM_OUTPUT_C_GRAY", 0)
            verify(!view.outputB.visible && !view.outputC.visible)
            compare(view.redLine.height, all - view.outputB.height - view.outputC.height - 10)
            compare(view.redLineShutdownStart.height, view.redLine.height + 15)
            compare(view.redLineShutdownEnd.height, view.redLine.height)
        }

        function test_markersAndBackupBar() {
            var view = panel()
            view.timelineRefresh()
            compare(view.startMarker.x + view.startMarker.width / 2, 110)
            compare(view.shutdownStartMarker.x + view.shutdownStartMarker.width / 2, 110 + 45)
            compare(view.shutdownEndMarker.x + view.shutdownEndMarker.width / 2, 110 + 570)
            verify(view.startMarker.width >= 80 && view.shutdownEndMarker.width >= 100)
            verify(view.shutdownEndMarker.visible)
            view.upsShutdownBar_visible = false
            verify(!view.shutdownEndMarker.visible && !view.redLineShutdownEnd.visible)
            verify(view.startMarker.visible && view.shutdownStartMarker.visible)

            compare(view.backupText, "Power Failure Maximum Backup Time 60 min")
            compare(view.backupBar.x, 110)
            verify(view.backupBar.visible)
            testContext.setContextProperty("ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME_GRAY", 0)
            verify(!view.backupBar.visible)
        }

        // On the page the time line follows the values being edited.
        function test_pageRedrawsWhileEditing() {
            fixture.publish({
                "ITEM_USER_ACCESS_AUTH": 0,
                "ITEM_SHUTDOWN_PARAM_WAIT_TIME": 240,
                "ITEM_SHUTDOWN_PARAM_START_DELAY_TIME": 60,
                "ITEM_SHUTDOWN_PARAM_EXCOMMAND_EXEC_TIME": 120,
                "ITEM_SHUTDOWN_PARAM_NECESSART_TIME": 180,
                "ITEM_SHUTDOWN_PARAM_OUTPUT_A": 600,
                "ITEM_SHUTDOWN_PARAM_OUTPUT_B": 420,
                "ITEM_SHUTDOWN_PARAM_OUTPUT_C": 0,
                "ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME": 0,
                "ITEM_SHUTDOWN_PARAM_UPS_OUTPUT_SELECT": 0,
                "ITEM_SHUTDOWN_PARAM_UPS_AUTO_STOP": 1,
                "ITEM_SHUTDOWN_PARAM_OUTPUT_B_GRAY": 1,
                "ITEM_SHUTDOWN_PARAM_OUTPUT_C_GRAY": 1,
                "ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME_GRAY": 1
            })
            testContext.setContextProperty("shutdownParamScriptInfoModel", scriptModel)
            var component = Qt.createComponent("qrc:/qml/ShutdownParam/ShutdownParam.qml")
            compare(component.status, Component.Ready, component.errorString())
            var screen = component.createObject(page)
            made.push(screen)
            screen.reflectParameter()
            var view = screen.shutdownParamDisplay
            // 240 + 600 s is the longest: 570 pixels for 840 s.
            fuzzyCompare(view.pixel_Rate, 570 / 840, 1e-9)
            compare(view.outputA.master_waittime_pixel, Math.floor(240 * 570 / 840))
            compare(view.outputB.otherDevice_stoptime_pixel, Math.floor(420 * 570 / 840))

            screen.spinBoxWait.value = 300
            compare(view.master_waittime, 300)
            fuzzyCompare(view.pixel_Rate, 570 / 900, 1e-9)
            compare(view.outputA.master_waittime_pixel, Math.floor(300 * 570 / 900))
            compare(view.shutdownStartMarker.x + view.shutdownStartMarker.width / 2,
                    110 + Math.floor(300 * 570 / 900))

            screen.masterDelaySpinbox.value = 0
            compare(view.outputA.master_delaytime_pixel, 0)
            verify(!view.outputA.masterRow.row.rectangle_delayTime.visible)
        }
    }
}
