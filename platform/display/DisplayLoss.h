#pragma once

// How the GUI programs end when their X display goes away (the server
// killed, its connection broken): with Qt's status 1, never by a signal.
//
// Qt's xcb platform calls exit(1) from the event loop, and Xlib's default
// handler calls exit(1) from whichever thread made the call; exit() then
// runs the teardown of the window and GL libraries against the dead
// connection. Mesa's GLX reads the replies of a dead connection without a
// check and crashes in the call itself (glXChooseFBConfig while a window is
// made), so a program that draws without OpenGL does not load GLX at all.
// A display lost while the platform starts is a fatal message of Qt's,
// which aborts.

enum class Drawing
{
    WithOpenGl,
    WithoutOpenGl // unless the user chose a GL integration (QT_XCB_GL_INTEGRATION)
};

// Before the application object is made.
void prepareForDisplayLoss(Drawing drawing);
// Once it exists (before a message handler of the program's own).
void endQuietlyOnDisplayLoss();
