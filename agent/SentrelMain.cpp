#include "SentrelMain.h"

#include "AgentTranslations.h"
#include "BrokenPipeSignal.h"
#include "CommonTranslations.h"
#include "ImportTranslation.h"
#include "ScopedQDebugRecorder.h"
#include "Sentrel.h"

#include <memory>

int sentrelMain(int &argc, char **argv)
{
    // The askpass pipes of ssh scripts: a helper that has gone away must not
    // end the agent with SIGPIPE.
    ignoreBrokenPipeSignal();
    // Warnings, critical and fatal messages go to the diagnostic log.
    DiagUtil::ScopedQDebugRecorder recorder("Sentrel", 28);
    auto app = std::make_unique<Sentrel>(argc, argv);

    initCommonTranslations();
    initAgentTranslations();
    auto own = std::make_unique<ImportTranslation>();
    auto qt = std::make_unique<ImportTranslation>();
    auto events = std::make_unique<ImportTranslation>();
    own->init(QStringLiteral("Sentrel_"));
    app->setSentrelTranslator(own.get());
    QCoreApplication::installTranslator(own.get());
    qt->init(QStringLiteral("qt_"));
    app->setQtTranslator(qt.get());
    QCoreApplication::installTranslator(qt.get());
    events->init(QStringLiteral("logResource_"));
    app->setMyappTranslator(events.get());
    QCoreApplication::installTranslator(events.get());

    int result = 0;
    if (app->arguments().contains(QString::fromLatin1(Sentrel::SENTREL_ARG_STOP))) {
        app->sendMessage();
        result = -1;
    } else {
        app->init();
        result = app->exec();
    }

    events.reset();
    qt.reset();
    own.reset();
    app.reset();
    return result;
}
