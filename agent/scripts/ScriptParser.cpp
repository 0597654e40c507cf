/*
 * Turns the text of a dialogue into a list of receive and send pairs. parse() walks the lines,
 * holds the pattern of a receive line until the send line after it, and joins both into one
 * ScriptSequence; parseLineValue() fills in the parameters on the way. The first line with the
 * wrong prefix ends the parse with an exception, so no partial list is returned.
 */
#include "ScriptParser.h"

#include "ScriptParseError.h"
#include "ScriptShutdownParams.h"

#include <QStringList>

namespace {
const QString kReceivePrefix = QStringLiteral("rcv=");
const QString kSendPrefix = QStringLiteral("snd=");

bool isPlaceholderAt(const QString &value, int i)
{
    // The size test comes first, so a value ending in "$u" is not read past its end.
    return i + 2 < value.size() && value.at(i) == QLatin1Char('$') &&
           (value.at(i + 1) == QLatin1Char('u') || value.at(i + 1) == QLatin1Char('p')) &&
           (value.at(i + 2) == QLatin1Char('1') || value.at(i + 2) == QLatin1Char('2'));
}
} // namespace

ScriptParser::ScriptParser(QObject *parent) : QObject(parent) {}

QList<ScriptSequence> ScriptParser::parse(const QString &script, const ScriptShutdownParams &params)
{
    QList<ScriptSequence> sequences;
    const QStringList pieces = script.split(QLatin1Char('\n'));
    int lineNumber = 0;
    QString pattern;
    for (int i = 0; i < pieces.size(); ++i) {
        QString line = pieces.at(i);
        // Only a CR directly before a LF belongs to the line end.
        if (i + 1 < pieces.size() && line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // Empty lines are skipped before this count, so "rcv=a", an empty line and "snd=b" number
        // 1 and 2, and odd numbers stay receive lines.
        ++lineNumber;
        const bool receive = lineNumber % 2 == 1;
        if (!line.startsWith(receive ? kReceivePrefix : kSendPrefix))
            throw ScriptParseError(tr("line %1:Script parse error.").arg(lineNumber));
        const QString value = line.mid(kReceivePrefix.size());
        if (receive) {
            pattern = parseLineValue(value, params);
        } else {
            // Tested on the raw value, because the placeholder is gone after substitution.
            const bool isPassword =
                value.contains(QStringLiteral("$p1")) || value.contains(QStringLiteral("$p2"));
            sequences.append(
                ScriptSequence(pattern, parseLineValue(value, params), lineNumber, isPassword));
        }
    }
    return sequences;
}

QString ScriptParser::parseLineValue(QString value, const ScriptShutdownParams &params) const
{
    // Done before the parameters go in, so a "<CR>" inside a parameter's value is left alone.
    value.replace(QStringLiteral("<CR>"), QStringLiteral("\r\n"));
    // One pass, so a placeholder inside a parameter's value stays as it is.
    QString result;
    result.reserve(value.size());
    for (int i = 0; i < value.size();) {
        if (isPlaceholderAt(value, i)) {
            result += params.getParam(value.mid(i + 1, 2));
            i += 3;
        } else {
            result += value.at(i);
            ++i;
        }
    }
    return result;
}
