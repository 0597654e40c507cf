// The real console on its own X display, logged on to the real agent whose
// disk takes 1.5 s for each flush: a save of the administrator information
// waits for the disk. The console shows its wait box about a second after
// the click, not at once and not only with the answer; a click on the menu's
// Top entry made before the box shows and another made beside it are
// dropped, so once the agent has answered the page is still the one saved.
// The save's flush is held until both clicks are made, so that neither can
// come after the answer however long the accessibility service takes to
// show the box's text; the console's log of its wait says when it began and
// ended, against the times of the clicks. The page is compared once the
// save's notice, shown over it, has gone.

#include "AccessibleTree.h"
#include "ConsoleSession.h"
#include "PictureShare.h"
#include "ShownControl.h"

#include <QImage>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QString WAIT_TEXT = QStringLiteral("Waiting for the agent's reply. Wait for a while.");
// The page's name field and button, in main-window coordinates.
const QPoint ADMIN_NAME_FIELD(672, 165);
const QPoint SET_BUTTON(844, 313);
const QString SUBMITTED = QStringLiteral("Submitted");
constexpr int kSlowFsyncMs = 1500;
// The detailed menu's row of the top page.
constexpr int kTopRow = 1;

// The monotonic clock, which the console's log of its request waits and of
// the input it dropped uses too.
qint64 monotonicMs()
{
    QElapsedTimer now;
    now.start();
    return now.msecsSinceReference();
}

} // namespace

class tst_SlowSaveWait : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void slowSaveShowsTheWaitBoxAndDropsClicks();

private:
    QRect boxGeometry();
    bool labelShows(const QString &text);

    std::unique_ptr<AccessibleTree> tree;
    std::unique_ptr<ConsoleSession> session;
    QString slowDisk;
    QString heldFlush;
};

void tst_SlowSaveWait::initTestCase()
{
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    AgentFixture &agent = session->agent();
    // The disk is quick until the marker is made.
    slowDisk = agent.root() + "/slow-disk";
    heldFlush = agent.root() + "/held-flush";
    agent.setAgentEnvironment("LD_PRELOAD", QStringLiteral(SLOW_FSYNC_LIBRARY));
    agent.setAgentEnvironment("SLOW_FSYNC_WHILE", slowDisk);
    agent.setAgentEnvironment("SLOW_FSYNC_HOLD", heldFlush);
    agent.setAgentEnvironment("SLOW_FSYNC_MS", QString::number(kSlowFsyncMs));
    tree = std::make_unique<AccessibleTree>();
    QVERIFY(tree->start());
    tree->exportEnvironment();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    QVERIFY(waitUntil([&] { return !tree->nodes(CONSOLE).isEmpty(); }, 30000));
}

QRect tst_SlowSaveWait::boxGeometry()
{
    const QSize main(ConsoleSession::MAIN_WIDTH, ConsoleSession::MAIN_HEIGHT);
    for (const ConsoleSession::Window &window : session->visibleWindows()) {
        if (window.name == "VYX" && window.geometry.size() != main)
            return window.geometry;
    }
    return QRect();
}

bool tst_SlowSaveWait::labelShows(const QString &text)
{
    for (const AccessibleTree::Node &node : tree->nodes(CONSOLE)) {
        if (node.role == QLatin1String("label") && node.name == text)
            return true;
    }
    return false;
}

void tst_SlowSaveWait::slowSaveShowsTheWaitBoxAndDropsClicks()
{
    QVERIFY2(session->openPage("SCREEN_ID_ADMINISTRATOR_INFO"), qPrintable(session->lastError()));
    // A changed value: settings that are saved unchanged are not written again.
    QVERIFY(session->clickMain(ADMIN_NAME_FIELD));
    QVERIFY(session->key("ctrl+a"));
    QVERIFY(session->type(QStringLiteral("Night shift, room 12")));
    QVERIFY(session->waitStill(ConsoleSession::CONTENTS));
    const QImage pageBefore = session->area(ConsoleSession::CONTENTS);
    QVERIFY(!pageBefore.isNull());
    QVERIFY(QFile(slowDisk).open(QIODevice::WriteOnly));
    QVERIFY(QFile(heldFlush).open(QIODevice::WriteOnly));

    QElapsedTimer sinceClick;
    QStringList clicks;
    qint64 firstClickMs = -1;
    qint64 lastClickMs = -1;
    const auto click = [&](const QString &what, const std::function<bool()> &made) {
        const qint64 at = monotonicMs();
        const bool done = made();
        lastClickMs = monotonicMs();
        if (firstClickMs < 0)
            firstClickMs = at;
        clicks << QStringLiteral("%1 clicked from %2 to %3 ms").arg(what).arg(at).arg(lastClickMs);
        return done;
    };
    QVERIFY(click("Submit", [&] { return session->clickMain(SET_BUTTON); }));
    sinceClick.start();
    // Top, at once: the save is out by the time the console takes it.
    QVERIFY(click("Top", [&] { return session->openMenu(kTopRow); }));

    QRect box;
    QVERIFY2(waitUntil([&] { return !(box = boxGeometry()).isEmpty(); }, 30000, 50),
             "no wait box showed");
    const qint64 shownAfterMs = sinceClick.elapsed();
    session->screenshot("01_waiting");
    // Not at once, and well before the save's own two flushes are done.
    QVERIFY2(shownAfterMs >= 900, qPrintable(QString::number(shownAfterMs)));
    QVERIFY2(waitUntil([&] { return labelShows(WAIT_TEXT); }, 10000),
             qPrintable(AccessibleTree::dump(tree->nodes(CONSOLE))));
    // It is no answer: a wait for the console's answer goes on waiting, and
    // no key closes it.
    QVERIFY2(session->waitForMessageBox(1000).isEmpty(), "the wait box was taken for an answer");
    QVERIFY2(!session->closeMessageBoxes(1000), "the wait box was taken for closed");
    // Beside the box, Top again; then the disk finishes the flush.
    QVERIFY(click("Top beside the box", [&] { return session->openMenu(kTopRow); }));
    QVERIFY(QFile::remove(heldFlush));

    QVERIFY2(waitUntil([&] { return noticeSaid(*tree, CONSOLE, SUBMITTED); }, 120000),
             qPrintable(AccessibleTree::dump(tree->nodes(CONSOLE))));
    QVERIFY2(shownAfterMs < sinceClick.elapsed(), "the box showed only with the answer");
    QVERIFY(waitUntil([&] { return boxGeometry().isEmpty(); }, 30000));
    QVERIFY(session->waitStill(ConsoleSession::CONTENTS));
    QVERIFY(session->waitStill(ConsoleSession::MENU));
    session->screenshot("02_answered");
    // When the console took each click against its request's wait.
    QStringList story = clicks;
    QDirIterator logs(session->agent().rooted(QStringLiteral("/var/lib/KAVEX/VYX/1.0/LOG")),
                      {QStringLiteral("QLog_Monivo_*.log")}, QDir::Files);
    while (logs.hasNext()) {
        QFile log(logs.next());
        if (!log.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : log.readAll().split('\n')) {
            if (line.contains("request wait:") || line.contains("UserInputDropper:"))
                story << QString::fromUtf8(line);
        }
    }
    for (const QString &line : story)
        qInfo("%s", qPrintable(line));
    // Both clicks were made before the console had its answer.
    static const QRegularExpression wait("started at (\\d+) ms, answered at (\\d+) ms");
    qint64 answeredMs = -1;
    for (const QString &line : story) {
        const QRegularExpressionMatch match = wait.match(line);
        if (match.hasMatch() && match.captured(1).toLongLong() >= firstClickMs)
            answeredMs = match.captured(2).toLongLong();
    }
    QVERIFY2(answeredMs > lastClickMs, qPrintable(story.join('\n')));
    // Neither click was carried out: the page saved is still there, as it
    // was (the top page would differ nearly everywhere), once the save's
    // notice, which lies over a part of it for two seconds, has gone.
    const bool samePage = waitUntil(
        [&] { return sameShare(session->area(ConsoleSession::CONTENTS), pageBefore) > 0.95; },
        15000, 250);
    session->screenshot("03_after_the_notice");
    QVERIFY2(samePage, qPrintable("the page changed with a click made while the console waited\n" +
                                  story.join('\n')));
    QVERIFY(!labelShows(WAIT_TEXT));
}

QTEST_GUILESS_MAIN(tst_SlowSaveWait)
#include "tst_slowsavewait.moc"
