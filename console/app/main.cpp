#include "CommandLineCheck.h"
#include "CommonTranslations.h"
#include "ConsoleAccessibility.h"
#include "CryptCodec.h"
#include "DisplayLoss.h"
#include "ImportTranslation.h"
#include "LocalIpcNames.h"
#include "Monivo.h"
#include "PressEndsEditing.h"
#include "ScopedQDebugRecorder.h"
#include "common/Manualpathfile.h"
#include "script/TextCodecData.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QtQml>

#include <memory>
#include <optional>
#include <vector>

int main(int argc, char *argv[])
{
    qmlRegisterType<Manualpathfile>("Manualpathfile", 1, 0, "Manualpathfile");
    qmlRegisterType<TextCodecData>("TextCodecData", 1, 0, "TextCodecData");
    // Outlives the application; started once the command line is accepted,
    // so a refused one leaves no log behind.
    std::optional<DiagUtil::ScopedQDebugRecorder> recorder;

    int exitCode = -1;
    {
        // Qt takes its own options (-platform, -style, ...) out of argv here.
        prepareForDisplayLoss(qgetenv("QT_QUICK_BACKEND") == "software" ? Drawing::WithoutOpenGl
                                                                        : Drawing::WithOpenGl);
        Monivo application(argc, argv);
        endQuietlyOnDisplayLoss();
        // "--stop" is accepted and changes nothing; plain arguments are ignored.
        CommandLineSyntax syntax;
        syntax.program = "Monivo";
        syntax.usage = "usage: Monivo [--stop] [--help] [Qt options such as -platform NAME]";
        syntax.options = {{APP_ARG_STOP.toStdString(), false, "accepted; changes nothing"}};
        syntax.maxArguments = -1;
        const int status = checkCommandLine(syntax, argc, argv);
        if (status >= 0)
            return status;
        recorder.emplace("Monivo", 28);
        // Windowless platforms offer no OpenGL; draw in software there
        // unless the user chose a backend.
        const QString platform = QGuiApplication::platformName();
        if ((platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) &&
            qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        // Script credentials travel under the deployment's key, as the
        // agents read them.
        CryptCodec::loadKeySetting();
        ConsoleAccessibility::install();
        PressEndsEditing::install();
        // The event texts and Qt's own texts live in common/'s resources.
        initCommonTranslations();
        std::vector<std::unique_ptr<ImportTranslation>> translators;
        for (const char *prefix : {"Monivo_", "qt_", "logResource_"}) {
            auto translator = std::make_unique<ImportTranslation>();
            if (translator->init(QString::fromLatin1(prefix)))
                QCoreApplication::installTranslator(translator.get());
            translators.push_back(std::move(translator));
        }
        if (application.init(QString::fromLatin1(Monivo::MONIVO_LOCAL_ACCESS_SERVER)))
            exitCode = application.start();
        translators.clear();
    }
    return exitCode;
}
