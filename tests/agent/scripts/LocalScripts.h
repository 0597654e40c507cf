#pragma once

#include "CommonDirUtils.h"
#include "ScriptSetting.h"

#include <QFile>
#include <QString>

#include <sys/stat.h>

// Local shell scripts in the scripts folder of the test's data root, for
// runs that need real terminals: each one appends its name to the file
// "order" of the root, then does what the body says.
namespace LocalScripts {

inline QString scriptDir()
{
    return QString::fromStdString(CommonDirUtils::instance()->getScriptDir());
}

inline QString orderFile()
{
    return QString::fromLocal8Bit(qgetenv("VYX_ROOT")) + QStringLiteral("/order");
}

inline bool write(const QString &name, const QByteArray &body)
{
    const QString path = scriptDir() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("#!/bin/bash\necho " + name.toUtf8() + " >> \"$VYX_ROOT/order\"\n" + body + "\n");
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

inline QStringList order()
{
    QFile file(orderFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline void clearOrder()
{
    QFile::remove(orderFile());
}

inline ScriptSetting setting(const QString &name, int protocol = ScriptSetting::ProtocolCommandLine)
{
    ScriptSetting s;
    s.setScriptName(name);
    s.setProtocol(ScriptSetting::Protocol(protocol));
    s.setScriptPath(name);
    s.setShutdownTime(20);
    return s;
}

} // namespace LocalScripts
