/*
 * Runs the maintenance QML tests with a temporary VYX_ROOT, the English catalogue and an item
 * bridge built over an initialised data class table. The table and bridge are made once per run,
 * and each engine gets the same bridge but its own TestContext.
 */
#include "MaintenanceQmlSetup.h"

#include "ConsoleAccessibility.h"
#include "DataClassController.h"
#include "TestContext.h"
#include "common/UpdateDataClass.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

MaintenanceQmlSetup::MaintenanceQmlSetup()
{
    qputenv("VYX_ROOT", root.path().toLocal8Bit());
}

MaintenanceQmlSetup::~MaintenanceQmlSetup() = default;

void MaintenanceQmlSetup::applicationAvailable()
{
    if (!translator.load(QStringLiteral("Monivo_en"), QStringLiteral(":/translations")))
        qFatal("catalogue Monivo_en is missing");
    QCoreApplication::installTranslator(&translator);
    ConsoleAccessibility::install();
    table = std::make_unique<DataClassController>();
    table->init();
    // The bridge takes a bare pointer, so the table must outlive it; members are destroyed in
    // reverse order of declaration.
    bridge = std::make_unique<UpdateDataClass>(table.get(), nullptr);
}

void MaintenanceQmlSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    QQmlContext *context = engine->rootContext();
    context->setContextProperty(QStringLiteral("testContext"), new TestContext(context, engine));
    context->setContextProperty(QStringLiteral("consoleBridge"), bridge.get());
}

QUICK_TEST_MAIN_WITH_SETUP(maintenanceqml, MaintenanceQmlSetup)
