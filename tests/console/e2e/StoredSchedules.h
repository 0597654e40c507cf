#pragma once

#include <QFile>
#include <QStringList>

// The schedule records the agent's scheduler.ini in iniDir holds, as stored.
inline QStringList storedSchedules(const QString &iniDir)
{
    QFile ini(iniDir + "/scheduler.ini");
    QStringList found;
    if (!ini.open(QIODevice::ReadOnly | QIODevice::Text))
        return found;
    for (const QByteArray &line : ini.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith("SCHEDULE_DATA=") && text.size() > 14)
            found << text.mid(14);
    }
    return found;
}
