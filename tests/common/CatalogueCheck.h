#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Reads Qt translation sources (.ts) and finds what keeps a catalogue from
// being finished: a text without translation in one of the languages, Japanese
// kana in a Chinese text, a placeholder lost or added, a source text of the
// code that no catalogue holds.
class CatalogueCheck
{
public:
    struct Message
    {
        QString context;
        QString source;
        QString comment;
        QStringList translations; // one per numerus form, else one
        bool unfinished = false;
    };
    using Messages = QVector<Message>;

    // "Monivo_shell_zh.ts" gives family "Monivo" and language "zh".
    static bool splitFileName(const QString &fileName, QString *family, QString *language);
    // Messages that lrelease compiles (vanished and obsolete ones are left out).
    static bool read(const QString &path, Messages *messages, QString *error);
    static bool readText(const QByteArray &text, Messages *messages, QString *error);

    // Every text of `wanted` must be in `catalogue`, finished and non-empty.
    static QStringList untranslated(const Messages &wanted, const Messages &catalogue);
    static QStringList kana(const Messages &chinese);
    // Chinese texts that ask with the half-width question mark, or name
    // registering "登记" where the catalogues say "注册".
    static QStringList chineseWording(const Messages &chinese);
    // Placeholders (%1..%9, %n, line breaks) of each translation against its
    // source; a key-like source ("ShutdownCountMessage") is measured against
    // the English translation instead.
    static QStringList placeholders(const Messages &catalogue, const Messages &english);
    // Non-empty texts of `found` (lupdate over a program's sources) missing
    // from every catalogue of the program.
    static QStringList uncatalogued(const Messages &found, const Messages &catalogued);

    static QString describe(const Message &message);
};
