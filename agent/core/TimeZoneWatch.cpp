#include "TimeZoneWatch.h"

#include "CurrentThreadName.h"
#include "LocalTimeZone.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QtDebug>

#include <ctime>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// A link replaced (the usual way to change the zone), a file written or
// copied over, the file removed.
constexpr uint32_t kChanges =
    IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM | IN_ATTRIB;

} // namespace

TimeZoneWatch::TimeZoneWatch(const QString &zoneFile, const QByteArray &zone, QObject *parent)
    : QObject(parent), m_file(zoneFile), m_zone(zone), m_zoneText(zoneText(zone))
{
    m_notices = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    const QByteArray folder = QFile::encodeName(QFileInfo(zoneFile).absolutePath());
    if (m_notices >= 0 && ::inotify_add_watch(m_notices, folder.constData(), kChanges) < 0) {
        ::close(m_notices);
        m_notices = -1;
    }
    m_stop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_notices < 0 || m_stop < 0) {
        qWarning().noquote() << "Time zone changes in" << folder << "are not followed";
        return;
    }
    m_thread = std::thread([this] { run(); });
}

TimeZoneWatch::~TimeZoneWatch()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        (void)!::write(m_stop, &one, sizeof one);
        m_thread.join();
    }
    if (m_notices >= 0)
        ::close(m_notices);
    if (m_stop >= 0)
        ::close(m_stop);
}

void TimeZoneWatch::run()
{
    setCurrentThreadName("TimeZoneWatch");
    const QByteArray name = QFile::encodeName(QFileInfo(m_file).fileName());
    for (;;) {
        pollfd waits[] = {{m_notices, POLLIN, 0}, {m_stop, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0)
            continue;
        if (waits[1].revents)
            return;
        // Only the zone file's own notices count.
        alignas(inotify_event) char buffer[4096];
        bool ours = false;
        for (;;) {
            const ssize_t length = ::read(m_notices, buffer, sizeof buffer);
            if (length <= 0)
                break;
            for (ssize_t at = 0; at < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0 && name == event->name)
                    ours = true;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        if (!ours)
            continue;
        // A file removed on its way to being replaced, or still empty as it
        // is written, leaves the zone as it was until the new one is there.
        const QByteArray zone = zoneFromLocaltime(m_file);
        const QByteArray text = zoneText(zone);
        if (zone.isEmpty() || (zone.startsWith(':') && text.isEmpty()))
            continue;
        // One change makes several notices (a file created, written, its
        // time set); the same zone again is no change.
        if (zone == m_zone && text == m_zoneText)
            continue;
        m_zone = zone;
        m_zoneText = text;
        // The C library reads the new zone's file here, off the main thread.
        applyZone(zone);
        QMetaObject::invokeMethod(
            this, [this, zone] { changed(zone); }, Qt::QueuedConnection);
    }
}

void TimeZoneWatch::changed(const QByteArray &zone)
{
    // The rules are in force already: this finds TZ as it was left and
    // reads no file.
    ::tzset();
    qInfo().noquote() << "Time zone now" << zone;
}
