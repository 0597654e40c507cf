#include "FaultyRename.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
FaultyRename::Fault g_fault = FaultyRename::Fault::None;
QByteArray g_lastSource;
QByteArray g_target;
} // namespace

void FaultyRename::arm(Fault fault)
{
    armFor(fault, QByteArray());
}

void FaultyRename::armFor(Fault fault, const QByteArray &target)
{
    g_target = target;
    g_fault = fault;
    g_lastSource.clear();
}

QByteArray FaultyRename::lastSource()
{
    return g_lastSource;
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    const FaultyRename::Fault fault = g_fault;
    if (fault == FaultyRename::Fault::None || !QByteArray(to).endsWith(g_target))
        return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
    if (fault != FaultyRename::Fault::FailAll)
        g_fault = FaultyRename::Fault::None;
    if (fault == FaultyRename::Fault::Exit)
        ::_exit(0);
    QFile source(QString::fromLocal8Bit(from));
    if (source.open(QIODevice::ReadOnly))
        g_lastSource = source.readAll();
    errno = EIO;
    return -1;
}
