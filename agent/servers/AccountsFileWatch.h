#pragma once

#include <QMutex>
#include <QObject>
#include <QThread>

#include "FileStamp.h"

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

// Looks at the accounts file on a thread of its own, so that a console's
// command sees an edit made behind the agent's back without the main thread,
// which watches the UPS, ever touching the disk. Before each console request
// the console server asks for a look; the file is read again when it changed
// (its identity, size or times differ) or is still younger than the file
// system's time stamps can tell apart, and what was read becomes what the
// settings writer serves the main thread from memory. The request goes on
// on the main thread once the look is done, in the order the requests came.
class AccountsFileWatch : public QObject
{
public:
    // What the accounts store on the main thread needs to know: whether the
    // file was read again since it last looked (the generation grows at each
    // read), and how that read went (an IniFile result).
    struct State
    {
        std::uint64_t generation = 0;
        int opened = 0;
        // Grows only when the file's identity, size or times changed: a
        // file read again while young is the same state of it.
        std::uint64_t fileVersion = 0;
    };

    AccountsFileWatch(std::string path, mode_t mode);
    // Finishes the look that runs; continuations still queued are dropped.
    ~AccountsFileWatch() override;
    AccountsFileWatch(const AccountsFileWatch &) = delete;
    AccountsFileWatch &operator=(const AccountsFileWatch &) = delete;

    static AccountsFileWatch *installed();
    // Makes this the watch the accounts store and the console server use;
    // the destructor takes it back.
    void install();

    // Looks at the file on the watch's thread, then runs then on the thread
    // that owns this object.
    void lookThen(std::function<void()> then);
    State state() const;

private:
    // On the watch's thread.
    void look();

    const std::string m_path;
    const mode_t m_mode;
    QThread m_thread;
    QObject *m_worker;
    mutable QMutex m_lock;
    State m_state;
    // The watch's thread only.
    FileStamp m_lastStamp;
    bool m_looked = false;
};
