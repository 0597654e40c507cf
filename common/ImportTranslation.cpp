/*
 * Reduces a locale to one of three language names and loads the catalogue called prefix plus that
 * name. The two ways in differ: init follows the system locale's language, loadLanguageFile an
 * exact locale name.
 */
#include "ImportTranslation.h"

// It has no QObject parent, so whoever creates it must also destroy it.
ImportTranslation::ImportTranslation() : QTranslator(nullptr), m_path(DIR_NAME_TRANSLATION) {}

ImportTranslation::~ImportTranslation() = default;

QString ImportTranslation::getLanguageName()
{
    return getLanguageName(QLocale::system());
}

QString ImportTranslation::getLanguageName(const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::Japanese:
        return QStringLiteral("ja");
    case QLocale::Chinese:
        return QStringLiteral("zh");
    default:
        return QStringLiteral("en");
    }
}

// Stricter than the QLocale overload: "zh_TW" gives "en" here, but "zh" there.
QString ImportTranslation::getLanguageName(QString localeName)
{
    if (localeName == QLatin1String("ja_JP"))
        return QStringLiteral("ja");
    if (localeName == QLatin1String("zh_CN"))
        return QStringLiteral("zh");
    return QStringLiteral("en");
}

bool ImportTranslation::init(QString prefix)
{
    return loadCatalogue(prefix, getLanguageName());
}

bool ImportTranslation::loadLanguageFile(QString prefix, QString localeName)
{
    return loadCatalogue(prefix, getLanguageName(localeName));
}

QString ImportTranslation::getPath()
{
    return m_path;
}

// With "qt_" and "ja" this looks for "qt_ja.qm"; QTranslator then also tries names shortened at
// "_" or ".", such as "qt.qm".
bool ImportTranslation::loadCatalogue(const QString &prefix, const QString &languageName)
{
    // QTranslator::load drops the previous catalogue first, also when the new
    // one is not found.
    return load(prefix + languageName, m_path);
}
