/*
 * Keeps up to three translators with their file prefixes, both indexed by Catalogue, and loads and
 * installs them in that order. Empty slots are skipped.
 */
#include "TranslatorSet.h"

#include "ImportTranslation.h"

#include <QCoreApplication>

TranslatorSet::TranslatorSet(const QString &ownPrefix)
    : m_prefixes{ownPrefix, QStringLiteral("qt_"), QStringLiteral("logResource_")}
{
}

void TranslatorSet::setTranslator(Catalogue catalogue, ImportTranslation *translator)
{
    m_translators[catalogue] = translator;
}

ImportTranslation *TranslatorSet::translator(Catalogue catalogue) const
{
    return m_translators[catalogue];
}

QString TranslatorSet::prefix(Catalogue catalogue) const
{
    return m_prefixes[catalogue];
}

void TranslatorSet::initAndInstall()
{
    for (int i = 0; i < CatalogueCount; ++i) {
        if (!m_translators[i])
            continue;
        m_translators[i]->init(m_prefixes[i]);
        QCoreApplication::installTranslator(m_translators[i]);
    }
}

// Tries every translator even after one has failed; a removed one gets another chance at the next
// switch.
bool TranslatorSet::switchLanguage(const QString &localeName)
{
    bool allLoaded = true;
    for (int i = 0; i < CatalogueCount; ++i) {
        ImportTranslation *translator = m_translators[i];
        if (!translator)
            continue;
        // Removing first keeps a translator from being installed twice and its old texts from
        // staying after a failed load.
        QCoreApplication::removeTranslator(translator);
        if (translator->loadLanguageFile(m_prefixes[i], localeName))
            QCoreApplication::installTranslator(translator);
        else
            allLoaded = false;
    }
    return allLoaded;
}
