#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <thread>

// Follows the system's time zone file after the start has put its zone in
// force (setZoneFromSystem): the kernel reports every change in the file's
// folder (inotify) to a thread of its own, which reads the new zone there
// and puts it in force, so that the main thread converts local times
// without ever looking at a zone file. Each change is logged from the main
// thread, once for each zone that comes in force.
class TimeZoneWatch : public QObject
{
public:
    // Watches zoneFile's folder from now on; zone is the one in force.
    TimeZoneWatch(const QString &zoneFile, const QByteArray &zone, QObject *parent = nullptr);
    ~TimeZoneWatch() override;
    TimeZoneWatch(const TimeZoneWatch &) = delete;
    TimeZoneWatch &operator=(const TimeZoneWatch &) = delete;

private:
    void run();
    void changed(const QByteArray &zone);

    const QString m_file;
    // The zone in force, and what its file held: the watch thread's own.
    QByteArray m_zone;
    QByteArray m_zoneText;
    int m_notices = -1;
    int m_stop = -1;
    std::thread m_thread;
};
