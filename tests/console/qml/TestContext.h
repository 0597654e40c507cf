#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>

class QQmlContext;
class QQuickItem;
class QFont;
class QTranslator;

// Lets a QML test set root context properties, read the debug output and
// send input to items of any window (the login dialog is a window of its own,
// which the test case's own mouse and key functions do not reach).
class TestContext : public QObject
{
    Q_OBJECT
public:
    TestContext(QQmlContext *context, QObject *parent);
    ~TestContext() override;

    Q_INVOKABLE void setContextProperty(const QString &name, const QVariant &value);
    // Messages from the last clearMessages() on.
    Q_INVOKABLE QStringList messages() const;
    Q_INVOKABLE void clearMessages();
    Q_INVOKABLE void clickItem(QQuickItem *item);
    Q_INVOKABLE void keyClick(QQuickItem *itemInWindow, int key, const QString &text = QString());
    Q_INVOKABLE void typeText(QQuickItem *itemInWindow, const QString &text);
    // Records the addresses handed to the system's opener instead of opening them.
    Q_INVOKABLE void recordOpenedUrls();
    Q_INVOKABLE QStringList openedUrls() const;
    // The console's QML documents in the resources, by qrc address, with their text.
    Q_INVOKABLE QVariantMap qmlSources() const;
    // Answers the open message box or dialog window with its OK (or Cancel)
    // button, as a user's click does; returns the box's text, or "" when
    // nothing was open.
    Q_INVOKABLE QString answerQuestion(bool ok);

    // What the accessibility interface of each accessible object of the
    // item's window tells an assistive tool, in tree order: "role" (the
    // QAccessible::Role name), "name", "description", "value", "text" (all of
    // the text interface), "password", "disabled", "editable", "readOnly",
    // "invisible", "offscreen", "checked", "rect" (its extents on the
    // screen) and "item" (the object itself). Turns accessibility on, as
    // a screen reader on the bus does.
    Q_INVOKABLE QVariantList accessibleNodes(QQuickItem *itemInWindow);
    // The same from the application down, over all its windows, as a
    // screen reader starts.
    Q_INVOKABLE QVariantList applicationAccessibleNodes();
    // Runs the press action of the item's accessible object, as a screen
    // reader's "press" does; false when the object offers no such action.
    Q_INVOKABLE bool pressAccessible(QQuickItem *item);

    // Items made from here on show the console's texts in `language` ("en",
    // "ja", "zh") over the runner's own catalogue, in the console's 9-point
    // Sans Serif; "" goes back to the runner's texts and font. False when
    // the catalogue is missing.
    Q_INVOKABLE bool setLanguage(const QString &language);

public slots:
    void openUrl(const QUrl &url);

private:
    static void installMessageRecorder();

    QQmlContext *context;
    QStringList urls;
    std::unique_ptr<QTranslator> language;
    // The runner's font while a language is set.
    std::unique_ptr<QFont> runnerFont;
};
