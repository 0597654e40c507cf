/*
 * Turns the stored form of a script setting into usable values: credentials are decrypted afresh
 * on each call, the event string is split into numbers, and raw numbers are tested against the
 * enumerations.
 */
#include "ScriptSetting.h"

#include "CryptCodec.h"

#include <QStringList>

namespace {
QString decrypted(const QByteArray &stored)
{
    if (stored.isEmpty())
        return QString();
    QByteArray plain = CryptCodec().decrypt(stored);
    const int nul = plain.indexOf('\0');
    if (nul >= 0)
        plain.truncate(nul);
    // The text is a separate UTF-16 copy, so it must be made before the decrypted bytes are
    // overwritten.
    const QString text = QString::fromUtf8(plain);
    plain.fill('\0');
    return text;
}
} // namespace

QString ScriptSetting::getGeneralUserName() const
{
    return decrypted(m_generalUserName);
}

QString ScriptSetting::getGeneralUserPass() const
{
    return decrypted(m_generalUserPass);
}

QString ScriptSetting::getAdminUserName() const
{
    return decrypted(m_adminUserName);
}

QString ScriptSetting::getAdminUserPass() const
{
    return decrypted(m_adminUserPass);
}

QList<int> ScriptSetting::getEventList() const
{
    QList<int> ids;
    // Splitting keeps empty pieces: "3,,x" gives 3, 0, 0, and an empty string gives a single 0,
    // not an empty list.
    const QStringList pieces = m_eventListString.split(QLatin1Char(','));
    for (const QString &piece : pieces)
        ids.append(piece.toInt(nullptr, 10));
    return ids;
}

bool ScriptSetting::isProtocol(long long value)
{
    return value >= ProtocolNone && value <= ProtocolCommandLine;
}

bool ScriptSetting::isHostOS(long long value)
{
    return value >= HostOSOther && value <= HostOSUnix;
}

bool ScriptSetting::isExecShutdownFlag(long long value)
{
    return value == 0 || value == 1;
}
