#include "SentrelMain.h"

#include "AgentTranslations.h"
#include "BrokenPipeSignal.h"
#include "CommandLineCheck.h"
#include "CommonTranslations.h"
#include "ImportTranslation.h"
#include "LocalIpcNames.h"
#include "LocalTimeZone.h"
#include "ScopedQDebugRecorder.h"
#include "Sentrel.h"
#include "TimeZoneWatch.h"

#include <memory>

int sentrelMain(int &argc, char **argv)
{
    // Before anything is opened: a mistyped option must not start a second
    // agent on the data root and UPS port of the running one.
    CommandLineSyntax syntax;
    syntax.program = "Sentrel";
    syntax.usage = "usage: Sentrel [--start] [--stop] [--help] [--version]";
    syntax.options = {{Sentrel::SENTREL_ARG_START, false, "run the agent (also without options)"},
                      {Sentrel::SENTREL_ARG_STOP, false, "ask the running agent to stop"}};
    syntax.version = MAC_VERSION.toStdString();
    const int status = checkCommandLine(syntax, argc, argv);
    if (status >= 0)
        return status;

    // The zone is read once, before any thread converts a time; its file is
    // followed from then on.
    const bool followZone = setZoneFromSystem();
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
        std::unique_ptr<TimeZoneWatch> zoneWatch;
        if (followZone)
            zoneWatch = std::make_unique<TimeZoneWatch>(systemZoneFile(), qgetenv("TZ"));
        app->init();
        result = app->exec();
    }

    events.reset();
    qt.reset();
    own.reset();
    app.reset();
    return result;
}
