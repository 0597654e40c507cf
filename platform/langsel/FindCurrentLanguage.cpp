/*
 * Walks the system's preferred languages in order and returns the index of the first name that
 * fits one, so the user's order outranks the order of names.
 */
#include "FindCurrentLanguage.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace {

bool namesLanguage(const QString &tag, const QLocale &preferred)
{
    const QLocale wanted(tag);
    // QLocale turns a tag it does not know into the C locale, which must not match.
    if (wanted.language() == QLocale::C || wanted.language() != preferred.language())
        return false;
    // QLocale fills in the likely script and country, so look at what the tag
    // itself spells out.
    const QStringList parts = QString(tag).replace('_', '-').split('-');
    for (int i = 1; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        // Four characters are a script, two a country: zh-Hans is refused for a preferred zh-TW,
        // whose script is Traditional Han.
        if (part.size() == 4 && wanted.script() != preferred.script())
            return false;
        if (part.size() == 2 && wanted.country() != preferred.country())
            return false;
    }
    return true;
}

} // namespace

int findCurrentLanguage(const char **names, int count)
{
    if (!names || count <= 0)
        return -1;
    const QStringList preferred = QLocale::system().uiLanguages();
    for (const QString &language : preferred) {
        const QLocale locale(language);
        for (int i = 0; i < count; ++i) {
            if (names[i] && namesLanguage(QString::fromUtf8(names[i]), locale))
                return i;
        }
    }
    return -1;
}
