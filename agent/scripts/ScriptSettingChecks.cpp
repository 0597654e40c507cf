/*
 * Holds the range and format rules for script settings. Each predicate judges one value alone, and
 * refusedField runs them in a fixed order over a whole setting, stopping at the first failure. The
 * event list is not among its fields, so isEventList has to be called separately.
 */
#include "ScriptSettingChecks.h"

#include "EventMessages.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextCodec>

namespace ScriptSettingChecks {

bool isRetry(long long value)
{
    return value >= 0 && value <= MAX_RETRY;
}

bool isConnectionTimeout(long long value)
{
    return value >= 0 && value <= MAX_CONNECTION_TIMEOUT;
}

bool isShutdownTime(long long value)
{
    return value >= 0 && value <= MAX_SHUTDOWN_TIME;
}

bool isHostName(const QString &host)
{
    // The first character has a narrower set than the rest: "[::1]" passes, while a name starting
    // with "-", "." or "%" does not.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9:\\[][A-Za-z0-9._:%\\[\\]-]*$"));
    return host.isEmpty() || (host.size() <= MAX_TEXT_LENGTH && pattern.match(host).hasMatch());
}

bool isScriptPath(const QString &path)
{
    if (path.isEmpty())
        return true;
    if (path.size() > MAX_TEXT_LENGTH || path == QLatin1String(".") ||
        path == QLatin1String("..") || path.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : path) {
        // Backslashes and control characters, DEL included, are refused along with the slash.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
            c.unicode() == 0x7f)
            return false;
    }
    return true;
}

bool isCharSetName(const QString &name)
{
    return name.isEmpty() ||
           (name.size() <= MAX_TEXT_LENGTH && QTextCodec::codecForName(name.toLatin1()));
}

bool isCredential(const QByteArray &encrypted)
{
    if (encrypted.isEmpty())
        return true;
    // The limit is 1020 characters of base64, tested before decoding. One 16-byte block takes 24
    // characters.
    if (encrypted.size() > 4 * MAX_TEXT_LENGTH)
        return false;
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(encrypted, QByteArray::AbortOnBase64DecodingErrors);
    // AES blocks of 16 bytes; the codec pads every text to whole blocks.
    return decoded && !decoded.decoded.isEmpty() && decoded.decoded.size() % 16 == 0;
}

bool isEventList(const QString &list)
{
    if (list.isEmpty())
        return true;
    QSet<int> seen;
    for (const QString &piece : list.split(QLatin1Char(','))) {
        // Checking the length first limits an id to four characters and guarantees that at(0)
        // below has a character to read.
        if (piece.isEmpty() || piece.size() > 4)
            return false;
        bool ok = false;
        const int id = piece.toInt(&ok, 10);
        // toInt accepts a leading sign, so signs are refused here. Repeats are compared as
        // numbers: with 7 in the catalogue, "7,07" is refused.
        if (!ok || piece.at(0) == QLatin1Char('+') || piece.at(0) == QLatin1Char('-') ||
            getMessagePatternID(id) == 0 || seen.contains(id))
            return false;
        seen.insert(id);
    }
    return true;
}

// Names the field only, never its value, so a refused credential is not repeated in the result.
QString refusedField(const ScriptSetting &s)
{
    if (!isHostName(s.getHostName()))
        return QStringLiteral("host name");
    if (!isCharSetName(s.getCharSetName()))
        return QStringLiteral("character set");
    if (!isCredential(s.getEncryptedGeneralUserName()) ||
        !isCredential(s.getEncryptedGeneralUserPass()) ||
        !isCredential(s.getEncryptedAdminUserName()) ||
        !isCredential(s.getEncryptedAdminUserPass()))
        return QStringLiteral("credential");
    if (!isRetry(s.getMaxRetry()))
        return QStringLiteral("retry count");
    if (!isConnectionTimeout(s.getConnectionTimeout()))
        return QStringLiteral("connection time-out");
    if (!isScriptPath(s.getScriptPath()))
        return QStringLiteral("script path");
    if (!isShutdownTime(s.getShutdownTime()))
        return QStringLiteral("execution time");
    return QString();
}

} // namespace ScriptSettingChecks
