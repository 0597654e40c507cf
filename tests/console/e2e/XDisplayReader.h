#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <cstdint>

struct xcb_connection_t;

// Reads the windows and the pixels of an X display over one connection of
// this process: the screen is looked at many times a second while a test
// waits, and a program started for each look (xdotool, a screen grabber
// writing a PNG) costs more than the look itself on a busy machine.
class XDisplayReader
{
public:
    struct Window
    {
        quint32 id = 0;
        QString name;
        // On the screen, as xdotool's getwindowgeometry tells it.
        QRect geometry;
        // WM_WINDOW_ROLE, "" when it has none.
        QString role;
    };

    explicit XDisplayReader(const QString &display);
    ~XDisplayReader();
    XDisplayReader(const XDisplayReader &) = delete;
    XDisplayReader &operator=(const XDisplayReader &) = delete;

    // The windows shown (viewable) that have a name, in the stacking order
    // of their parents, as "xdotool search --onlyvisible --name ." finds
    // them; empty when the display cannot be reached.
    QList<Window> visibleWindows();
    // A region of the screen (the whole of it when null) as RGB32; the part
    // outside the screen black. Null when the display cannot be reached or
    // stores its pixels in a form this does not read.
    QImage grab(const QRect &region = QRect());

private:
    bool connect();
    void disconnect();
    std::uint32_t atom(const char *name);
    // A property of text (STRING or UTF8_STRING); "" when unset.
    QString textProperty(std::uint32_t window, std::uint32_t property);
    QString windowName(std::uint32_t window);
    void collect(std::uint32_t parent, QList<Window> &windows);

    QString m_display;
    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
    QSize m_screen;
    int m_bitsPerPixel = 0;
    bool m_lsbFirst = true;
    int m_depth = 0;
    std::uint32_t m_netWmName = 0;
    std::uint32_t m_utf8String = 0;
    std::uint32_t m_windowRole = 0;
};
