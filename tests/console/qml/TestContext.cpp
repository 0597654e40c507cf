/*
 * Gives QML tests the native abilities they lack: switching language, reading logged messages,
 * sending clicks and keys, answering dialogs, catching opened links and reading the accessibility
 * tree. Input goes to the window that holds a given item, and results come back as plain strings,
 * lists and maps that QML can compare. Recorded messages are shared by the whole process, while
 * the language, font and opened links belong to one object.
 */
#include "TestContext.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaEnum>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTranslator>

namespace {
// A message handler is a plain function that any thread may enter, so its state lives here, and
// the mutex guards the list.
QMutex s_mutex;
QStringList s_messages;
QtMessageHandler s_previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        // The lock ends before the message is passed on, since the mutex is not recursive and a
        // handler that logs again would deadlock.
        QMutexLocker lock(&s_mutex);
        s_messages.append(message);
    }
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}
} // namespace

TestContext::TestContext(QQmlContext *context, QObject *parent) : QObject(parent), context(context)
{
}

TestContext::~TestContext() = default;

// Undoes the previous choice before applying a new one, so going from one language straight to
// another never stacks translators or saves the 9-point font as the runner's. An empty name only
// undoes. The newest translator is searched first, so texts it lacks fall back to the runner's
// catalogue.
bool TestContext::setLanguage(const QString &wanted)
{
    if (language)
        QCoreApplication::removeTranslator(language.get());
    language.reset();
    if (runnerFont) {
        QGuiApplication::setFont(*runnerFont);
        runnerFont.reset();
    }
    if (!wanted.isEmpty()) {
        // The offscreen platform's 12 points would wrap what the console's
        // 9-point Sans Serif (its desktop theme's) lays out on one line.
        runnerFont = std::make_unique<QFont>(QGuiApplication::font());
        QGuiApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
        language = std::make_unique<QTranslator>();
        if (!language->load(QStringLiteral("Monivo_") + wanted, QStringLiteral(":/translations"))) {
            language.reset();
            return false;
        }
        QCoreApplication::installTranslator(language.get());
    }
    return true;
}

void TestContext::installMessageRecorder()
{
    // The test log puts in its own handler when each test case starts, so
    // the recorder goes in front of whatever handler is current.
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    // On a repeated call the recorder may already be current; saving it as its own predecessor
    // would make it call itself without end.
    if (previous != recordMessage)
        s_previousHandler = previous;
}

void TestContext::setContextProperty(const QString &name, const QVariant &value)
{
    context->setContextProperty(name, value);
}

QStringList TestContext::messages() const
{
    QMutexLocker lock(&s_mutex);
    return s_messages;
}

void TestContext::clearMessages()
{
    installMessageRecorder();
    QMutexLocker lock(&s_mutex);
    s_messages.clear();
}

// Clicks through the window, so whatever lies on top at that point gets the click. Scene
// coordinates are window coordinates: a 100 by 40 item at (20, 10) is clicked at (70, 30).
void TestContext::clickItem(QQuickItem *item)
{
    if (!item || !item->window())
        return;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// The item only selects the window; the window hands the keys to its item with active focus, so a
// test must set focus first.
void TestContext::keyClick(QQuickItem *itemInWindow, int key, const QString &text)
{
    if (!itemInWindow || !itemInWindow->window())
        return;
    QWindow *window = itemInWindow->window();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
}

void TestContext::typeText(QQuickItem *itemInWindow, const QString &text)
{
    // Key code 0 means that only the text carries the character; handlers that look at key codes
    // will not recognise it.
    for (const QChar c : text)
        keyClick(itemInWindow, 0, c);
}

void TestContext::recordOpenedUrls()
{
    // Qt calls openUrl by this name through the meta-object system, so renaming it must change the
    // string too.
    for (const char *scheme : {"http", "https", "file", "ftp", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "openUrl");
}

QStringList TestContext::openedUrls() const
{
    return urls;
}

void TestContext::openUrl(const QUrl &url)
{
    urls.append(url.toString());
}

// Maps each QML file's URL to its source: ":/qml/a/B.qml" is stored under "qrc:/qml/a/B.qml".
// Files that cannot be opened are left out.
QVariantMap TestContext::qmlSources() const
{
    QVariantMap sources;
    QDirIterator it(QStringLiteral(":/qml"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            sources.insert(QStringLiteral("qrc") + file.fileName(),
                           QString::fromUtf8(file.readAll()));
    }
    return sources;
}

namespace {
// Searches depth first and skips hidden subtrees. Requiring a clicked() signal without arguments
// passes over a label that merely shows the same text.
QQuickItem *findButton(QQuickItem *item, const QString &text)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->property("text").toString() == text &&
        item->metaObject()->indexOfSignal("clicked()") >= 0)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findButton(child, text))
            return found;
    return nullptr;
}
} // namespace

// Answers the first visible dialog found, widget boxes before Qt Quick windows. "?" stands for a
// dialog without text or title, so an empty result means that nothing was pressed.
QString TestContext::answerQuestion(bool ok)
{
    const QWidgetList widgets = qobject_cast<QApplication *>(QCoreApplication::instance())
                                    ? QApplication::topLevelWidgets()
                                    : QWidgetList();
    for (QWidget *widget : widgets) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (!box || !box->isVisible())
            continue;
        QAbstractButton *button = box->button(ok ? QMessageBox::Ok : QMessageBox::Cancel);
        if (!button)
            return QString();
        // Read before the click, which may close or delete the box.
        const QString text = box->text().isEmpty() ? QStringLiteral("?") : box->text();
        button->click();
        return text;
    }
    // A dialog drawn by Qt Quick, in a window of its own or over its page.
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        auto *quick = qobject_cast<QQuickWindow *>(window);
        if (!quick || !quick->isVisible())
            continue;
        // Matches the literal label, unlike the widget branch, which asks for the standard button
        // whatever its wording.
        if (QQuickItem *button = findButton(quick->contentItem(), ok ? "OK" : "Cancel")) {
            QMetaObject::invokeMethod(button, "clicked");
            return quick->title().isEmpty() ? QStringLiteral("?") : quick->title();
        }
    }
    return QString();
}

namespace {
// Flattens the tree, each parent before its children. The root has depth 0, so nodes down to depth
// 80 are read and deeper ones dropped. Invisible nodes are listed too, with their flag, and "text"
// is present only for nodes with a text interface.
void readAccessible(QAccessibleInterface *node, int depth, QVariantList *nodes)
{
    if (!node || !node->isValid() || depth > 80)
        return;
    QVariantMap read;
    read.insert(
        QStringLiteral("role"),
        QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(node->role())));
    read.insert(QStringLiteral("name"), node->text(QAccessible::Name));
    read.insert(QStringLiteral("description"), node->text(QAccessible::Description));
    read.insert(QStringLiteral("value"), node->text(QAccessible::Value));
    if (QAccessibleTextInterface *text = node->textInterface())
        read.insert(QStringLiteral("text"), text->text(0, text->characterCount()));
    const QAccessible::State state = node->state();
    read.insert(QStringLiteral("password"), bool(state.passwordEdit));
    read.insert(QStringLiteral("disabled"), bool(state.disabled));
    read.insert(QStringLiteral("editable"), bool(state.editable));
    read.insert(QStringLiteral("readOnly"), bool(state.readOnly));
    read.insert(QStringLiteral("invisible"), bool(state.invisible));
    read.insert(QStringLiteral("offscreen"), bool(state.offscreen));
    read.insert(QStringLiteral("checked"), bool(state.checked));
    read.insert(QStringLiteral("selectable"), bool(state.selectable));
    read.insert(QStringLiteral("selected"), bool(state.selected));
    read.insert(QStringLiteral("rect"), QRectF(node->rect()));
    read.insert(QStringLiteral("item"), QVariant::fromValue(node->object()));
    nodes->append(read);
    for (int i = 0; i < node->childCount(); ++i)
        readAccessible(node->child(i), depth + 1, nodes);
}
} // namespace

QVariantList TestContext::accessibleNodes(QQuickItem *itemInWindow)
{
    QVariantList nodes;
    if (!itemInWindow || !itemInWindow->window())
        return nodes;
    // Switched on by hand, as no screen reader need be running during a test.
    QAccessible::setActive(true);
    readAccessible(QAccessible::queryAccessibleInterface(itemInWindow->window()), 0, &nodes);
    return nodes;
}

// Starts at the application object instead of one window, so the other top-level windows are
// reached as well.
QVariantList TestContext::applicationAccessibleNodes()
{
    QVariantList nodes;
    QAccessible::setActive(true);
    readAccessible(QAccessible::queryAccessibleInterface(QCoreApplication::instance()), 0, &nodes);
    return nodes;
}

// Presses the way assistive technology does, without mouse or focus. True means the item offered a
// press action and it was requested, not that anything changed.
bool TestContext::pressAccessible(QQuickItem *item)
{
    if (!item)
        return false;
    QAccessible::setActive(true);
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
    QAccessibleActionInterface *actions = node ? node->actionInterface() : nullptr;
    const QString press = QAccessibleActionInterface::pressAction();
    if (!actions || !actions->actionNames().contains(press))
        return false;
    actions->doAction(press);
    return true;
}
