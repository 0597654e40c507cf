#pragma once

#include <QString>

class ImportTranslation;

// The three translators of a program that shows text: its own catalogue, Qt's
// ("qt_") and the event texts ("logResource_"). The set does not own them:
// the program keeps them alive while they are installed (a destroyed
// translator removes itself from the application).
class TranslatorSet
{
public:
    enum Catalogue
    {
        OwnCatalogue,
        QtCatalogue,
        LogResourceCatalogue,
        CatalogueCount
    };

    explicit TranslatorSet(const QString &ownPrefix);

    void setTranslator(Catalogue catalogue, ImportTranslation *translator);
    ImportTranslation *translator(Catalogue catalogue) const;
    QString prefix(Catalogue catalogue) const;

    // Start-up: loads each translator's catalogue for the system language and
    // installs it, own first. A catalogue that is not found is installed all
    // the same; its texts then show their source texts.
    void initAndInstall();

    // Switches to the language of a console's locale name: each translator is
    // removed, reloaded and installed again only when the reload succeeded.
    // Returns false when any reload failed; that translator stays removed.
    bool switchLanguage(const QString &localeName);

private:
    QString m_prefixes[CatalogueCount];
    ImportTranslation *m_translators[CatalogueCount] = {};
};
