/*
 * Resolves a settings file name against the ini folder that CommonDirUtils reports, and writes or
 * reads that file whole so that tests can compare exact bytes.
 */
#pragma once

#include "CommonDirUtils.h"

#include <QFile>
#include <QtTest>

#include <string>

// Settings files of the test's data root, written and read as raw bytes.
inline QString iniPath(const std::string &name)
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    return QString::fromStdString(dirs->concatPath(dirs->getIniDir(), name));
}

inline void writeIni(const std::string &name, const QByteArray &content)
{
    QFile file(iniPath(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), qint64(content.size()));
}

inline QByteArray readIni(const std::string &name)
{
    QFile file(iniPath(name));
    // A failed open yields a marker text, which keeps a missing file distinct from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
