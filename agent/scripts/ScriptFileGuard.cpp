/*
 * Builds paths inside the scripts directory and opens files there after checks on place, owner,
 * mode and type. openChecked takes a full path apart again and compares its folder with
 * scriptDir(), so a path from pathInScriptDir matches as long as the directory setting has not
 * changed in between. readDialogueFile reads from the descriptor openChecked returns and never
 * opens the path a second time. No state is kept between calls.
 */
#include "ScriptFileGuard.h"

#include "CommonDirUtils.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString scriptDir()
{
    return QFile::decodeName(QByteArray::fromStdString(CommonDirUtils::instance()->getScriptDir()));
}
} // namespace

bool ScriptFileGuard::isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool ScriptFileGuard::isTrustedOwnerAndMode(uid_t owner, mode_t mode)
{
    // The mask is 022: mode 0644 passes, while 0664 fails on the group bit. The owner is compared
    // with the effective user, not the real one.
    return (owner == 0 || owner == ::geteuid()) && (mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString ScriptFileGuard::pathInScriptDir(const QString &name)
{
    if (!isPlainFileName(name))
        return QString();
    return scriptDir() + QLatin1Char('/') + name;
}

int ScriptFileGuard::openChecked(const QString &path, QString *why)
{
    auto refuse = [why](const char *reason) {
        if (why)
            *why = QString::fromLatin1(reason);
        return -1;
    };
    // The folder is compared as text, so another spelling of it, such as one with a doubled slash,
    // is refused. Without a slash the index is -1 and the first test below refuses the path.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString dir = slash < 0 ? QString() : path.left(slash);
    const QString name = path.mid(slash + 1);
    if (slash < 0 || dir != scriptDir() || !isPlainFileName(name))
        return refuse("not a file name inside the scripts folder");

    struct stat st;
    const QByteArray dirBytes = QFile::encodeName(dir);
    if (::stat(dirBytes.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return refuse("the scripts folder is missing");
    if (!isTrustedOwnerAndMode(st.st_uid, st.st_mode))
        return refuse("the scripts folder is writable by other users");

    // O_NOFOLLOW refuses a symbolic link as the last component; the checks
    // below run on the opened file itself, so it cannot be swapped between
    // the check and the use. O_NONBLOCK keeps a FIFO from blocking the open.
    const QByteArray pathBytes = QFile::encodeName(path);
    const int fd = ::open(pathBytes.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return refuse(errno == ELOOP ? "a symbolic link" : "cannot be opened");
    const char *reason = nullptr;
    if (::fstat(fd, &st) != 0)
        reason = "cannot be examined";
    else if (!S_ISREG(st.st_mode))
        reason = "not a regular file";
    else if (!isTrustedOwnerAndMode(st.st_uid, st.st_mode))
        reason = "owned or writable by another user";
    // refuse() only sets the text and returns -1, so the descriptor has to be closed here first.
    if (reason) {
        ::close(fd);
        return refuse(reason);
    }
    // Back to blocking reads for the caller.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // From here on the caller owns the descriptor and must close it.
    return fd;
}

bool ScriptFileGuard::readDialogueFile(const QString &path, QString *text)
{
    QString why;
    const int fd = openChecked(path, &why);
    if (fd < 0) {
        qWarning("Script file refused (%s): %s", qUtf8Printable(why), qUtf8Printable(path));
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    QByteArray bytes = file.readAll();
    // readAll() gives back what it got even after a failure, so error() is the only sign of one,
    // and it must be read before close() resets it.
    const bool failed = file.error() != QFileDevice::NoError;
    file.close();
    if (failed)
        return false;
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    if (text)
        *text = QString::fromLatin1(bytes);
    return true;
}
