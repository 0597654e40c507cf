#include "QmlTestSetup.h"

#include "TestContext.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

QmlTestSetup::QmlTestSetup()
{
    qputenv("VYX_ROOT", root.path().toLocal8Bit());
}

void QmlTestSetup::applicationAvailable()
{
    const QString lang = qEnvironmentVariable("VYX_TEST_LANG", QStringLiteral("en"));
    if (lang == QLatin1String("none"))
        return;
    if (!translator.load(QStringLiteral("Monivo_") + lang, QStringLiteral(":/translations")))
        qFatal("catalogue Monivo_%s is missing", qPrintable(lang));
    QCoreApplication::installTranslator(&translator);
}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    QQmlContext *context = engine->rootContext();
    context->setContextProperty(QStringLiteral("testContext"), new TestContext(context, engine));
}

QUICK_TEST_MAIN_WITH_SETUP(consoleqml, QmlTestSetup)
