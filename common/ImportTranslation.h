#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

// Directory of every compiled catalogue inside the program's resources.
inline const QString DIR_NAME_TRANSLATION = QStringLiteral(":/translations");

// The translator every program uses for its catalogues. A catalogue file is
// named by a prefix ("logResource_", "qt_", the program's own) directly
// followed by a language name ("en", "ja" or "zh") and ".qm". Loading never
// installs or removes the translator; the program does that itself.
class ImportTranslation : public QTranslator
{
    Q_OBJECT

public:
    ImportTranslation();
    ~ImportTranslation() override;

    // The language name for the language of QLocale::system().
    static QString getLanguageName();
    // The language name for a locale's language: "ja" for Japanese, "zh" for
    // Chinese in any script or country, "en" for everything else.
    static QString getLanguageName(const QLocale &locale);
    // The language name for a locale name as a console sends it: only the
    // exact names "ja_JP" and "zh_CN" select Japanese and Chinese; any other
    // name, the empty one included, selects English.
    QString getLanguageName(QString localeName);

    // Loads prefix + getLanguageName() from the catalogue directory.
    bool init(QString prefix);
    // Loads prefix + getLanguageName(localeName) from the catalogue directory.
    bool loadLanguageFile(QString prefix, QString localeName);

    QString getPath();

private:
    bool loadCatalogue(const QString &prefix, const QString &languageName);

    QString m_path;
};
