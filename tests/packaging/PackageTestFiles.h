#pragma once

// What the package tests share: the package's own paths and small file and
// command helpers.

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace PackageTest {

constexpr char kDeviceFile[] = "/etc/vyx/KavexUPSDevices.conf";
constexpr char kProduct[] = "/var/lib/KAVEX/VYX/1.0";
constexpr char kShared[] = "/Users/Shared/KAVEX/VYX/1.0";

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Written with its folders; the mode set when one is given.
inline bool writeFile(const QString &path, const QByteArray &data, QFile::Permissions mode = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        return false;
    file.close();
    return mode == QFile::Permissions() || file.setPermissions(mode);
}

// A command's output, or a failure with what it said.
inline bool run(const QString &program, const QStringList &arguments, QString *output = nullptr,
                int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool ok = process.waitForFinished(timeoutMs) &&
                    process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    const QString said = QString::fromLocal8Bit(process.readAll());
    if (output)
        *output = said;
    if (!ok)
        qWarning().noquote() << program << arguments.join(' ') << "failed:" << said.right(4000);
    return ok;
}

} // namespace PackageTest
