/*
 * Looks at an X display through xcb: it lists the named windows that are shown and copies screen
 * pixels into a QImage. Both public reads first go through connect(), which reuses a healthy
 * connection or makes a new one and then refreshes the root window, screen size, pixel layout and
 * atoms that the rest relies on. The window list comes from a recursive walk down from the root,
 * with a round trip to the server for each question asked. A lost display shows up as an empty
 * list or a null image.
 */
#include "XDisplayReader.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// xcb's replies are malloc'ed.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
// Takes ownership of the answer. A null answer, which xcb gives when a request fails, stays null
// and must be tested before use.
template <typename T> Reply<T> reply(T *answer)
{
    return Reply<T>(answer, &std::free);
}

} // namespace

XDisplayReader::XDisplayReader(const QString &display) : m_display(display) {}

XDisplayReader::~XDisplayReader()
{
    disconnect();
}

// Clears the pointer after closing, so a repeated call does nothing and connect() can start
// afresh.
void XDisplayReader::disconnect()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
}

// On success the connection and the values cached from it belong together: window and atom numbers
// come from the server, so a new connection reads them all again.
bool XDisplayReader::connect()
{
    if (m_connection && !xcb_connection_has_error(m_connection))
        return true;
    // A connection the server dropped is made again.
    disconnect();
    int screenNumber = 0;
    m_connection = xcb_connect(m_display.toLocal8Bit().constData(), &screenNumber);
    // xcb_connect returns an object even when it fails, so the error state is tested instead of
    // null, and the failed object still has to be released.
    if (xcb_connection_has_error(m_connection)) {
        disconnect();
        return false;
    }
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    // The display string picks the screen: with screenNumber 1 the iterator steps once, and
    // running out of screens counts as a failed connect.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        disconnect();
        return false;
    }
    m_root = screens.data->root;
    m_depth = screens.data->root_depth;
    m_screen = QSize(screens.data->width_in_pixels, screens.data->height_in_pixels);
    m_bitsPerPixel = 0;
    // Stays 0 when no format lists the root's depth, which makes grab() refuse the display.
    for (xcb_format_iterator_t format = xcb_setup_pixmap_formats_iterator(setup); format.rem;
         xcb_format_next(&format)) {
        if (format.data->depth == m_depth)
            m_bitsPerPixel = format.data->bits_per_pixel;
    }
    m_lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    m_netWmName = atom("_NET_WM_NAME");
    m_utf8String = atom("UTF8_STRING");
    m_windowRole = atom("WM_WINDOW_ROLE");
    return true;
}

std::uint32_t XDisplayReader::atom(const char *name)
{
    // Made when missing: the reader may connect before any program has
    // named the property it reads.
    auto answer = reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, std::strlen(name), name), nullptr));
    return answer ? answer->atom : std::uint32_t(XCB_ATOM_NONE);
}

QString XDisplayReader::textProperty(std::uint32_t window, std::uint32_t property)
{
    // atom() gives XCB_ATOM_NONE when its request failed; such a property reads as unset.
    if (property == XCB_ATOM_NONE)
        return QString();
    // The length counts 4-byte units, so at most 4096 bytes of a value are read. An unset property
    // answers with format 0 and is turned away below.
    auto answer = reply(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr));
    if (!answer || answer->format != 8)
        return QString();
    const int length = xcb_get_property_value_length(answer.get());
    if (length <= 0)
        return QString();
    // The value is not null-terminated and lives inside the reply, so it is copied by length
    // before the reply is freed.
    const char *value = static_cast<const char *>(xcb_get_property_value(answer.get()));
    return answer->type == XCB_ATOM_STRING ? QString::fromLatin1(value, length)
                                           : QString::fromUtf8(value, length);
}

QString XDisplayReader::windowName(std::uint32_t window)
{
    // The EWMH name first, as xdotool's getwindowname reads it.
    for (const std::uint32_t property : {m_netWmName, std::uint32_t(XCB_ATOM_WM_NAME)}) {
        const QString name = textProperty(window, property);
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

// Goes depth first and adds a window ahead of its descendants. Unnamed windows are left out but
// still searched. A window may vanish between two requests, so each reply is checked and a missing
// one skips just that window.
void XDisplayReader::collect(std::uint32_t parent, QList<Window> &windows)
{
    auto tree =
        reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, parent), nullptr));
    if (!tree)
        return;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        const xcb_window_t child = children[i];
        auto attributes = reply(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, child), nullptr));
        // A window inside one not shown is not viewable either.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const QString name = windowName(child);
        if (!name.isEmpty()) {
            auto geometry = reply(xcb_get_geometry_reply(
                m_connection, xcb_get_geometry(m_connection, child), nullptr));
            auto onScreen = reply(xcb_translate_coordinates_reply(
                m_connection, xcb_translate_coordinates(m_connection, child, m_root, 0, 0),
                nullptr));
            if (geometry && onScreen) {
                // A top-level window's place is its own, border included.
                const QPoint at = parent == m_root ? QPoint(geometry->x, geometry->y)
                                                   : QPoint(onScreen->dst_x, onScreen->dst_y);
                windows.append({child, name, QRect(at, QSize(geometry->width, geometry->height)),
                                textProperty(child, m_windowRole)});
            }
        }
        collect(child, windows);
    }
}

QList<XDisplayReader::Window> XDisplayReader::visibleWindows()
{
    QList<Window> windows;
    if (connect())
        collect(m_root, windows);
    return windows;
}

QImage XDisplayReader::grab(const QRect &region)
{
    if (!connect())
        return QImage();
    const QRect screen(QPoint(0, 0), m_screen);
    const QRect wanted = region.isNull() ? screen : region;
    // The server refuses an image request reaching beyond the root window, so only the overlap is
    // asked for; the image keeps the wanted size.
    const QRect read = wanted.intersected(screen);
    QImage image(wanted.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    if (read.isEmpty())
        return image;
    // The 24-bit screens Xvfb is started with keep a pixel in 32 bits; any
    // other form would need converting, which no test's display needs.
    if (m_depth != 24 || m_bitsPerPixel != 32 || !m_lsbFirst)
        return QImage();
    auto answer = reply(
        xcb_get_image_reply(m_connection,
                            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, read.x(),
                                          read.y(), read.width(), read.height(), ~0u),
                            nullptr));
    if (!answer)
        return QImage();
    const int stride = read.width() * 4;
    // 32-bit pixels leave no padding between rows: 90 pixels take 360 bytes. Shorter data is
    // rejected before the copy reads through it.
    if (xcb_get_image_data_length(answer.get()) < stride * read.height())
        return QImage();
    const uint8_t *data = xcb_get_image_data(answer.get());
    // For a region at (-10, 5) sized 100x50 on a larger screen, 90 columns are read from (0, 5)
    // and the offset is (10, 0), leaving ten black columns on the left.
    const QPoint offset = read.topLeft() - wanted.topLeft();
    for (int y = 0; y < read.height(); ++y) {
        const auto *from = reinterpret_cast<const quint32 *>(data + y * stride);
        auto *to = reinterpret_cast<quint32 *>(image.scanLine(offset.y() + y)) + offset.x();
        // The pad byte is undefined; RGB32 wants it set.
        for (int x = 0; x < read.width(); ++x)
            to[x] = from[x] | 0xff000000u;
    }
    return image;
}
