// The console's wait for an agent's reply: the caller's thread keeps handling
// its events meanwhile (a window repaints, the accessibility service is
// answered), a click made then reaches the window once a quick reply is in,
// a reply slower than a second shows the wait box until it comes and the
// clicks made before and while it shows are dropped, and while a wait box
// shows the window's controls read as unavailable to a screen reader.

#include "ConsoleAccessibility.h"
#include "ExternalCommClientAdpter.h"
#include "FakeAgent.h"
#include "RequestWaitBox.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

namespace {

const QString SERVER = QStringLiteral("UISERVER_SOCKETSERVER");
const int TIMEOUT = 600000;

// The wait box the console shows of itself, if one shows now.
QMessageBox *shownWaitBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible())
            return box;
    }
    return nullptr;
}

// A window that counts the mouse presses it gets.
class CountingWindow : public QWindow
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

} // namespace

class tst_RequestWait : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void clickDuringTheWait_data();
    void clickDuringTheWait();
    void slowReplyShowsTheWaitBox_data();
    void slowReplyShowsTheWaitBox();
    void controlsUnderAWaitBoxAreUnavailable();

private:
    // Runs one request that the agent answers only once during() and then
    // later() have run on the caller's thread, inside the wait.
    // With untilOwnBox, later() runs only once the wait shows its own box.
    bool requestAround(const std::function<void()> &during, const std::function<void()> &later,
                       bool untilOwnBox = false);

    QTemporaryDir root{QStringLiteral("/tmp/rw-XXXXXX")};
};

void tst_RequestWait::initTestCase()
{
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toUtf8());
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
}

bool tst_RequestWait::requestAround(const std::function<void()> &during,
                                    const std::function<void()> &later, bool untilOwnBox)
{
    FakeAgent agent;
    if (!agent.listenLocal(SERVER))
        return false;
    QSemaphore asked;
    QSemaphore answer;
    agent.setResponder([&](const QVariant &, const QVariantList &) {
        asked.release();
        answer.acquire();
        return FakeAgent::frame(0, {QStringLiteral("done")});
    });
    ExternalCommClientAdpter adapter;
    if (adapter.connectToServer(QString(), 0, SERVER, TIMEOUT) != 0)
        return false;
    // A timer of the caller's thread, which fires only while the wait lets
    // events run: during() once the agent holds the request, later() some
    // turns of the wait's loop after, then the agent answers.
    constexpr int kTurnsBetween = 2;
    QTimer poll;
    int turnsSince = -1;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (turnsSince < 0) {
            if (!asked.tryAcquire())
                return;
            during();
            turnsSince = 0;
        } else if (untilOwnBox && !shownWaitBox()) {
            return;
        } else if (++turnsSince == kTurnsBetween) {
            later();
            answer.release();
        }
    });
    poll.start(10);
    QList<QVariant> reply;
    const bool answered = adapter.dataToUIServer(0, {}, reply) == 0 &&
                          reply == QList<QVariant>{QStringLiteral("done")};
    if (turnsSince < kTurnsBetween)
        answer.release();
    return turnsSince >= kTurnsBetween && answered;
}

void tst_RequestWait::clickDuringTheWait_data()
{
    QTest::addColumn<bool>("withBox");
    QTest::addColumn<bool>("untilOwnBox");
    QTest::addColumn<int>("pressesAfter");
    // Held back until the reply is in, then handled as the user meant.
    QTest::newRow("reply of a moment") << false << false << 1;
    // Dropped when the wait box shows: the page it was aimed at may be gone
    // once the reply is in.
    QTest::newRow("slow reply") << false << true << 0;
    // Refused: the box is modal to the whole console.
    QTest::newRow("wait box") << true << false << 0;
}

void tst_RequestWait::clickDuringTheWait()
{
    QFETCH(bool, withBox);
    QFETCH(bool, untilOwnBox);
    QFETCH(int, pressesAfter);
    CountingWindow window;
    window.resize(200, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    std::unique_ptr<RequestWaitBox> box;
    if (withBox)
        box = std::make_unique<RequestWaitBox>(QStringLiteral("Wait"));

    int pressesDuring = -1;
    const QPointF at(50, 50);
    const QPointF global = window.mapToGlobal(at.toPoint());
    QVERIFY(requestAround(
        [&] {
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                &window, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                &window, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
        },
        [&] { pressesDuring = window.presses; }, untilOwnBox));
    QCOMPARE(pressesDuring, 0);
    box.reset();
    QCoreApplication::processEvents();
    QCOMPARE(window.presses, pressesAfter);
}

void tst_RequestWait::slowReplyShowsTheWaitBox_data()
{
    QTest::addColumn<int>("replyAfterMs");
    QTest::addColumn<bool>("boxShown");
    QTest::newRow("reply of a moment") << 300 << false;
    // -1: the agent answers only once the box shows.
    QTest::newRow("slow reply") << -1 << true;
}

void tst_RequestWait::slowReplyShowsTheWaitBox()
{
    QFETCH(int, replyAfterMs);
    QFETCH(bool, boxShown);
    FakeAgent agent;
    QVERIFY(agent.listenLocal(SERVER));
    QSemaphore answer;
    agent.setResponder([&](const QVariant &, const QVariantList &) {
        if (replyAfterMs >= 0)
            answer.tryAcquire(1, replyAfterMs);
        else
            answer.acquire();
        return FakeAgent::frame(0, {QStringLiteral("done")});
    });
    ExternalCommClientAdpter adapter;
    QCOMPARE(adapter.connectToServer(QString(), 0, SERVER, TIMEOUT), 0);

    QElapsedTimer sinceSent;
    qint64 shownAfterMs = -1;
    QString shownText;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox *box = shownWaitBox();
        if (!box || shownAfterMs >= 0)
            return;
        shownAfterMs = sinceSent.elapsed();
        shownText = box->text();
        answer.release();
    });
    poll.start(10);
    // A bound on the slow row: the reply comes at the latest then.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [&] { answer.release(); });
    bound.start(10000);
    sinceSent.start();
    QList<QVariant> reply;
    QCOMPARE(adapter.dataToUIServer(0, {}, reply), 0);
    QCOMPARE(reply, QList<QVariant>{QStringLiteral("done")});
    QCOMPARE(shownAfterMs >= 0, boxShown);
    if (boxShown) {
        QVERIFY2(shownAfterMs >= 900 && shownAfterMs < 5000,
                 qPrintable(QString::number(shownAfterMs)));
        QVERIFY(!shownText.isEmpty());
    }
    // The box goes with the reply.
    QVERIFY(!shownWaitBox());
}

void tst_RequestWait::controlsUnderAWaitBoxAreUnavailable()
{
    ConsoleAccessibility::install();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick 2.15
import QtQuick.Controls 1.4
Button { text: "PDF Output" }
)",
                      QUrl());
    std::unique_ptr<QQuickItem> button(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY2(button, qPrintable(component.errorString()));
    QQuickWindow window;
    button->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button.get());
    QVERIFY(accessible && accessible->actionInterface());
    QVERIFY(!accessible->state().disabled);
    QVERIFY(!accessible->actionInterface()->actionNames().isEmpty());

    QSignalSpy clicks(button.get(), SIGNAL(clicked()));
    {
        RequestWaitBox box(QStringLiteral("Wait"));
        QVERIFY(accessible->state().disabled);
        QVERIFY(accessible->actionInterface()->actionNames().isEmpty());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    QCOMPARE(clicks.count(), 0);
    QVERIFY(!accessible->state().disabled);
    QVERIFY(!accessible->actionInterface()->actionNames().isEmpty());
    // The same action, the box gone, clicks.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(clicks.count(), 1);
}

QTEST_MAIN(tst_RequestWait)
#include "tst_requestwait.moc"
