/*
 * Defines the process's own rename(), which consults an armed fault and either passes the call to
 * renameat() or breaks it.
 */
#include "FaultyRename.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Read by whatever thread renames; the target only while a fault is armed.
std::atomic<FaultyRename::Fault> g_fault{FaultyRename::Fault::None};
QByteArray g_lastSource;
QByteArray g_target;
} // namespace

void FaultyRename::arm(Fault fault)
{
    armFor(fault, QByteArray());
}

void FaultyRename::armFor(Fault fault, const QByteArray &target)
{
    // Disarmed while the target changes, so a rename that starts meanwhile goes through without
    // reading it.
    g_fault = Fault::None;
    g_target = target;
    g_lastSource.clear();
    g_fault = fault;
}

QByteArray FaultyRename::lastSource()
{
    return g_lastSource;
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    const FaultyRename::Fault fault = g_fault;
    // The empty target set by arm() matches every name, as any name ends with nothing.
    if (fault == FaultyRename::Fault::None || !QByteArray(to).endsWith(g_target))
        return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
    if (fault != FaultyRename::Fault::FailAll)
        g_fault = FaultyRename::Fault::None;
    // Leaves without flushing or destructors, with the renamed file still under its old name.
    if (fault == FaultyRename::Fault::Exit)
        ::_exit(0);
    QFile source(QString::fromLocal8Bit(from));
    if (source.open(QIODevice::ReadOnly))
        g_lastSource = source.readAll();
    errno = EIO;
    return -1;
}
