/*
 * Looks a program up at each call but logs its absence once, keyed by the name as given, so a path
 * and a bare name count separately.
 */
#include "HelperProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>

bool HelperProgram::isInstalled(const QString &program)
{
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool HelperProgram::reportIfMissing(const QString &program, const QString &package,
                                    const QString &without)
{
    // Checked before the set, so a program installed later stops counting as missing.
    if (isInstalled(program))
        return false;
    static QMutex lock;
    static QSet<QString> reported;
    // The set is shared by all threads, so lookup and insertion happen under one lock.
    QMutexLocker locker(&lock);
    if (reported.contains(program))
        return true;
    reported.insert(program);
    qWarning("%s is not installed: %s (package %s)", qPrintable(program), qPrintable(without),
             qPrintable(package));
    return true;
}
