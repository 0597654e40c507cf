/*
 * Runs the event-action QML tests against a temporary VYX_ROOT, two English catalogues and a real
 * event model. Qt Quick Test calls applicationAvailable once the application object exists and
 * qmlEngineAvailable for each engine after that, so the model is ready before any QML asks for it.
 */
#include "EventActionQmlSetup.h"

#include "CommonTranslations.h"
#include "ConsoleAccessibility.h"
#include "TestContext.h"
#include "eventaction/EventInfoModel.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

EventActionQmlSetup::EventActionQmlSetup()
{
    qputenv("VYX_ROOT", root.path().toLocal8Bit());
}

// Defined here because unique_ptr needs the complete EventInfoModel to delete it.
EventActionQmlSetup::~EventActionQmlSetup() = default;

void EventActionQmlSetup::applicationAvailable()
{
    initCommonTranslations();
    ConsoleAccessibility::install();
    if (!console.load(QStringLiteral("Monivo_en"), QStringLiteral(":/translations")) ||
        !events.load(QStringLiteral("logResource_en"), QStringLiteral(":/translations")))
        qFatal("a catalogue is missing");
    QCoreApplication::installTranslator(&console);
    QCoreApplication::installTranslator(&events);
    catalogue = std::make_unique<EventInfoModel>();
}

void EventActionQmlSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    QQmlContext *context = engine->rootContext();
    context->setContextProperty(QStringLiteral("testContext"), new TestContext(context, engine));
    // Setting a context property does not pass ownership.
    context->setContextProperty(QStringLiteral("eventInfoModel"), catalogue.get());
}

QUICK_TEST_MAIN_WITH_SETUP(eventactionqml, EventActionQmlSetup)
