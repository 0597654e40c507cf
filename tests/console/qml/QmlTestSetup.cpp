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

#ifdef VYX_QML_TEST_WIDGETS
// The console runs as a QApplication, which gives its message boxes widget
// implementations; tests of what a box's buttons do run the same way.
#include <QApplication>
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    QmlTestSetup setup;
    return quick_test_main_with_setup(argc, argv, "consoleqml", nullptr, &setup);
}
#else
QUICK_TEST_MAIN_WITH_SETUP(consoleqml, QmlTestSetup)
#endif
