/*
 * Builds the manual's path from the current directory at each call, so a later change of directory
 * changes the answer.
 */
#include "common/Manualpathfile.h"

#include <QDir>

Manualpathfile::Manualpathfile(QObject *parent) : QObject(parent) {}

QString Manualpathfile::getPath()
{
    return QDir::currentPath() + QStringLiteral("/resource/QZMV51_Hollowmark_UsersManual.pdf");
}
