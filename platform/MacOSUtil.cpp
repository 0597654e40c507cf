/*
 * Builds a one-line system description from the os-release file. readOsRelease splits its
 * KEY=value lines into a hash, with each value unquoted, and GetMacOSXVersionString joins the
 * fields it needs in a fixed order.
 */
#include "MacOSUtil.h"

#include "RootedPath.h"

#include <QFile>
#include <QHash>

namespace {
// One value of an os-release line: shell-style quoting, without expansion.
QByteArray unquote(const QByteArray &raw)
{
    const QByteArray value = raw.trimmed();
    // A single quote character on its own cannot be a pair and is kept as it is.
    if (value.size() < 2)
        return value;
    const char quote = value.front();
    if ((quote != '"' && quote != '\'') || value.back() != quote)
        return value;
    const QByteArray inner = value.mid(1, value.size() - 2);
    if (quote == '\'')
        return inner;
    QByteArray out;
    for (int i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        // Between double quotes a backslash escapes only these four characters and otherwise
        // stays: a\$b becomes a$b, while a\nb is unchanged.
        if (c == '\\' && i + 1 < inner.size() && QByteArray("\"\\$`").contains(inner[i + 1])) {
            out.append(inner[++i]);
            continue;
        }
        out.append(c);
    }
    return out;
}

bool readOsRelease(QHash<QByteArray, QByteArray> &fields)
{
    QFile file(rootedPath(QStringLiteral("/etc/os-release")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const int eq = line.indexOf('=');
        // Drops lines without "=" as well as those with nothing before it. When a key occurs
        // twice, the later line replaces the earlier.
        if (eq <= 0)
            continue;
        fields.insert(line.left(eq).trimmed(), unquote(line.mid(eq + 1)));
    }
    return true;
}

void appendPart(QByteArray &text, const QByteArray &part)
{
    // No blank goes before the first part: with NAME missing, a VERSION_ID of 12 gives "12".
    if (!text.isEmpty())
        text.append(' ');
    text.append(part);
}
} // namespace

QByteArray MacOSUtil::GetMacOSXVersionString()
{
    QByteArray text;
    text.reserve(128);
    QHash<QByteArray, QByteArray> fields;
    if (!readOsRelease(fields))
        return text;
    if (fields.contains("NAME"))
        text.append(fields.value("NAME"));
    if (fields.contains("VERSION_ID"))
        appendPart(text, fields.value("VERSION_ID"));
    if (fields.contains("BUILD_ID"))
        appendPart(text, "(" + fields.value("BUILD_ID") + ")");
    return text;
}
