#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QTranslator>
#include <QVariant>

class QQmlEngine;

// Setup of the console's Qt Quick tests: a private VYX_ROOT, the console's
// catalogue of the language in VYX_TEST_LANG (English by default, "none"
// for no catalogue) and the context object `testContext`, through which a test sets the root
// context properties that the native side would publish.
class QmlTestSetup : public QObject
{
    Q_OBJECT
public:
    QmlTestSetup();

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    QTemporaryDir root;
    QTranslator translator;
};
