#include "CommonTranslations.h"
#include "CryptCodec.h"
#include "ImportTranslation.h"
#include "Monivo.h"
#include "ScopedQDebugRecorder.h"
#include "common/Manualpathfile.h"
#include "script/TextCodecData.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QtQml>

#include <memory>
#include <vector>

int main(int argc, char *argv[])
{
    qmlRegisterType<Manualpathfile>("Manualpathfile", 1, 0, "Manualpathfile");
    qmlRegisterType<TextCodecData>("TextCodecData", 1, 0, "TextCodecData");
    DiagUtil::ScopedQDebugRecorder recorder("Monivo", 28);

    int exitCode = -1;
    {
        Monivo application(argc, argv);
        // Windowless platforms offer no OpenGL; draw in software there
        // unless the user chose a backend.
        const QString platform = QGuiApplication::platformName();
        if ((platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) &&
            qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        // Script credentials travel under the deployment's key, as the
        // agents read them.
        CryptCodec::loadKeySetting();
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
