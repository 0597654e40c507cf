// Starts like a program that shows text: registers the common catalogues,
// installs its three translators for the system language, then prints the
// chosen language, an event text and one of Qt's own texts, one per line.
#include "CommonTranslations.h"
#include "EventMessages.h"
#include "ImportTranslation.h"
#include "TranslatorSet.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    initCommonTranslations();

    ImportTranslation own;
    ImportTranslation qt;
    ImportTranslation logResource;
    TranslatorSet translators(QStringLiteral("Probe_"));
    translators.setTranslator(TranslatorSet::OwnCatalogue, &own);
    translators.setTranslator(TranslatorSet::QtCatalogue, &qt);
    translators.setTranslator(TranslatorSet::LogResourceCatalogue, &logResource);
    translators.initAndInstall();

    QTextStream out(stdout);
    out.setCodec("UTF-8");
    out << ImportTranslation::getLanguageName() << '\n'
        << getMessagePattern(1001).arg(QString()) << '\n'
        << QCoreApplication::translate("QProgressDialog", "Cancel") << '\n';
    return 0;
}
