/*
 * Reads Qt translation catalogues (.ts files) into flat message lists and checks those lists for
 * gaps and wording faults. Reading appends to a list, so several files can be gathered into one
 * before checking. The checks compare lists through an index keyed by context, source and comment,
 * and return readable problem lines; an empty result means nothing was found. None of them changes
 * its input.
 */
#include "CatalogueCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

QString keyOf(const CatalogueCheck::Message &message)
{
    // The null character between the parts keeps different splits apart: "ab" with "c" and "a"
    // with "bc" would otherwise give the same key.
    return message.context + QChar(0) + message.source + QChar(0) + message.comment;
}

// The index points into the given list, so the list must outlive it and stay unchanged. If a key
// occurs twice, the later message wins.
QHash<QString, const CatalogueCheck::Message *> byKey(const CatalogueCheck::Messages &messages)
{
    QHash<QString, const CatalogueCheck::Message *> index;
    for (const CatalogueCheck::Message &message : messages)
        index.insert(keyOf(message), &message);
    return index;
}

// Element text with lupdate's <byte value="xd"/> for characters XML cannot hold.
QString readElementText(QXmlStreamReader &xml)
{
    // Expects the reader to stand on the element's start tag and leaves it on the end tag.
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("byte")) {
            bool ok = false;
            // Drops the leading 'x' and reads the rest as hexadecimal: "x1b" gives 1b, character
            // 27. A value that does not parse adds nothing.
            const uint code =
                xml.attributes().value(QLatin1String("value")).toString().mid(1).toUInt(&ok, 16);
            if (ok)
                text += QChar(code);
            // Consumes the end tag of <byte> as well; otherwise the branch below would take it for
            // the end of the whole text and cut it short.
            xml.skipCurrentElement();
        } else if (xml.isEndElement()) {
            break;
        }
    }
    return text;
}

QStringList placeholdersOf(const QString &text)
{
    // Matches %1 to %9, %n and line breaks; "%10" counts as %1. Sorting lets a translation reorder
    // them, while their number still has to agree: "%2 / %1" equals "%1 of %2", but "%1 %1" does
    // not.
    static const QRegularExpression pattern(QStringLiteral("%[1-9n]|\\n"));
    QStringList found;
    auto it = pattern.globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    std::sort(found.begin(), found.end());
    return found;
}

bool isKey(const QString &source)
{
    // A source made of a single word counts as a key, for example "MSG_OPEN_01"; a space or
    // punctuation makes it ordinary text. A plain word such as "Close" is therefore treated as a
    // key too.
    static const QRegularExpression key(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    return key.match(source).hasMatch();
}

} // namespace

bool CatalogueCheck::splitFileName(const QString &fileName, QString *family, QString *language)
{
    // "agent_main_ja.ts" gives family "agent" and language "ja"; the middle part is optional and
    // dropped. On a mismatch, such as "agent_fr.ts", the outputs are left untouched.
    static const QRegularExpression name(
        QStringLiteral("^([A-Za-z0-9]+)(_[A-Za-z0-9_]+)?_(en|ja|zh)\\.ts$"));
    const QRegularExpressionMatch match = name.match(QFileInfo(fileName).fileName());
    if (!match.hasMatch())
        return false;
    *family = match.captured(1);
    *language = match.captured(3);
    return true;
}

bool CatalogueCheck::read(const QString &path, Messages *messages, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    if (!readText(file.readAll(), messages, error)) {
        *error = path + QStringLiteral(": ") + *error;
        return false;
    }
    return true;
}

bool CatalogueCheck::readText(const QByteArray &text, Messages *messages, QString *error)
{
    // Messages are appended as they complete, so after an XML error the list still holds those
    // read before it.
    QXmlStreamReader xml(text);
    QString context;
    Message message;
    bool dropped = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("name")) {
                // A context's name comes before its messages, so it is kept here and copied into
                // each message that follows.
                context = readElementText(xml);
            } else if (name == QLatin1String("message")) {
                // Starting from a fresh message keeps a comment or translation of the previous one
                // from leaking into this one.
                message = Message();
                message.context = context;
                dropped = false;
            } else if (name == QLatin1String("source")) {
                message.source = readElementText(xml);
            } else if (name == QLatin1String("comment")) {
                message.comment = readElementText(xml);
            } else if (name == QLatin1String("translation")) {
                const auto type = xml.attributes().value(QLatin1String("type"));
                message.unfinished = type == QLatin1String("unfinished");
                // Entries no longer used in the sources are left out when the message ends, so
                // they cannot satisfy a lookup.
                dropped = type == QLatin1String("vanished") || type == QLatin1String("obsolete");
                // A numerus translation's forms come as <numerusform> children.
                if (xml.attributes().value(QLatin1String("numerus")) != QLatin1String("yes"))
                    message.translations << readElementText(xml);
            } else if (name == QLatin1String("numerusform")) {
                message.translations << readElementText(xml);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            if (!dropped)
                messages->append(message);
        }
    }
    // atEnd() is also true after a parse error, so the loop ends the same way in both cases and
    // the error has to be asked for here.
    if (xml.hasError()) {
        *error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    return true;
}

// Reports at most one problem per wanted message, in the order missing, unfinished, empty. A
// plural entry counts as empty as soon as one of its forms is, and a list may name the same
// message twice, hence the removal of duplicates.
QStringList CatalogueCheck::untranslated(const Messages &wanted, const Messages &catalogue)
{
    const auto index = byKey(catalogue);
    QStringList problems;
    for (const Message &message : wanted) {
        const Message *entry = index.value(keyOf(message));
        if (!entry) {
            problems << QStringLiteral("missing: ") + describe(message);
            continue;
        }
        const bool empty = entry->translations.isEmpty() ||
                           std::any_of(entry->translations.begin(), entry->translations.end(),
                                       [](const QString &text) { return text.isEmpty(); });
        if (entry->unfinished)
            problems << QStringLiteral("unfinished: ") + describe(*entry);
        else if (empty)
            problems << QStringLiteral("empty: ") + describe(*entry);
    }
    problems.removeDuplicates();
    return problems;
}

QStringList CatalogueCheck::kana(const Messages &chinese)
{
    // Hiragana, katakana, their phonetic extensions and the half-width forms.
    static const QRegularExpression kana(
        QStringLiteral("[\\x{3040}-\\x{30FF}\\x{31F0}-\\x{31FF}\\x{FF66}-\\x{FF9F}]"));
    QStringList problems;
    for (const Message &message : chinese) {
        for (const QString &text : message.translations) {
            if (kana.match(text).hasMatch()) {
                problems << QStringLiteral("kana: ") + describe(message) + QStringLiteral(" -> ") +
                                text;
                // One report per message is enough, even if several plural forms match.
                break;
            }
        }
    }
    return problems;
}

QStringList CatalogueCheck::chineseWording(const Messages &chinese)
{
    QStringList problems;
    for (const Message &message : chinese) {
        for (const QString &text : message.translations) {
            // Looks for the ASCII question mark; the full-width one passes.
            if (text.contains(QLatin1Char('?')) || text.contains(QStringLiteral("登记"))) {
                problems << QStringLiteral("wording: ") + describe(message) +
                                QStringLiteral(" -> ") + text;
                break;
            }
        }
    }
    return problems;
}

QStringList CatalogueCheck::placeholders(const Messages &catalogue, const Messages &english)
{
    const auto englishIndex = byKey(english);
    QStringList problems;
    for (const Message &message : catalogue) {
        QString reference = message.source;
        // A key holds no placeholders itself, so the English text serves as the reference. Without
        // an English entry there is nothing to compare with and the message is skipped.
        if (isKey(message.source)) {
            const Message *entry = englishIndex.value(keyOf(message));
            if (!entry || entry->translations.isEmpty())
                continue;
            reference = entry->translations.first();
        }
        const QStringList wanted = placeholdersOf(reference);
        for (const QString &text : message.translations) {
            // Empty texts are passed over here because untranslated() reports them.
            if (text.isEmpty() || placeholdersOf(text) == wanted)
                continue;
            problems << QStringLiteral("placeholders: ") + describe(message) +
                            QStringLiteral(" -> ") + text;
            break;
        }
    }
    return problems;
}

QStringList CatalogueCheck::uncatalogued(const Messages &found, const Messages &catalogued)
{
    const auto index = byKey(catalogued);
    QStringList problems;
    for (const Message &message : found) {
        // Messages with an empty source are ignored, as they have no text to look up.
        if (!message.source.isEmpty() && !index.contains(keyOf(message)))
            problems << QStringLiteral("in no catalogue: ") + describe(message);
    }
    problems.removeDuplicates();
    return problems;
}

QString CatalogueCheck::describe(const Message &message)
{
    // Gives, for example, Main "Open" (menu); the bracketed part is dropped when there is no
    // comment.
    QString text = message.context + QStringLiteral(" \"") + message.source + QLatin1Char('"');
    if (!message.comment.isEmpty())
        text += QStringLiteral(" (") + message.comment + QLatin1Char(')');
    return text;
}
