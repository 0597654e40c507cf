// The real console on its own X display logs on to the real agent with the
// UPS simulator: the agent list offers the local agent, the default
// administrator reaches the basic screen, logging off returns to the agent
// list, and a wrong password shows the login failure. Each step leaves a
// screenshot under artefacts/.

#include "ConsoleSession.h"

#include <QtTest>

namespace {
// The contents area of the basic screen, right of the side menu, on the
// console's main window at the display's origin.
QRect contentsArea()
{
    return QRect(210, 60, 780, 600);
}

// The inside of the login dialog's password field, right of where the
// cursor blinks: a dot for each typed character, the placeholder while empty.
QRect passwordInside(const ConsoleSession::Window &dialog)
{
    return QRect(dialog.geometry.topLeft() + QPoint(136, 131), QSize(240, 14));
}
} // namespace

class tst_ConsoleLogon : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void logOnAndOff();
    void wrongPassword();

private:
    std::unique_ptr<ConsoleSession> session;
};

void tst_ConsoleLogon::initTestCase()
{
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    QVERIFY2(session->start(), qPrintable(session->lastError()));
}

void tst_ConsoleLogon::logOnAndOff()
{
    QVERIFY2(session->waitForAgentRow(), qPrintable(session->lastError()));
    QVERIFY(!session->screenshot("01_agent_list").isEmpty());
    QVERIFY2(session->openLoginDialog(), qPrintable(session->lastError()));
    session->screenshot("02_login_dialog");
    QVERIFY2(session->submitLogin("Admin", "admin"), qPrintable(session->lastError()));
    const bool basic = session->waitForBasicScreen();
    session->screenshot("03_basic_screen");
    QVERIFY2(basic, "the basic screen did not show");
    // The side menu leads to its screens: the version page fills the
    // contents area.
    const QImage before = session->grab();
    QVERIFY2(session->openScreen("SCREEN_ID_VERSION_INFO"), qPrintable(session->lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(session->grab().copy(contentsArea()) != before.copy(contentsArea()),
                             20000);
    session->screenshot("03_version_info");
    QVERIFY2(session->logOff(), qPrintable(session->lastError()));
    session->screenshot("04_logged_off");
    // The agent list refreshes again and still offers the agent.
    QVERIFY2(session->waitForAgentRow(), qPrintable(session->lastError()));
}

void tst_ConsoleLogon::wrongPassword()
{
    QVERIFY2(session->openLoginDialog(), qPrintable(session->lastError()));
    const ConsoleSession::Window dialog = session->loginDialog();
    const QPoint origin = dialog.geometry.topLeft();
    // The empty password field as it first shows (its placeholder only).
    const QImage emptyPassword = session->grab().copy(passwordInside(dialog));
    QVERIFY(session->click(origin + QPoint(240, 106)) && session->key("ctrl+a") &&
            session->type("Admin"));
    QVERIFY(session->click(origin + QPoint(240, 138)) && session->key("ctrl+a") &&
            session->type("not the password"));
    QTRY_VERIFY_WITH_TIMEOUT(session->grab().copy(passwordInside(dialog)) != emptyPassword, 10000);
    QVERIFY(session->click(origin + QPoint(250, 170)));
    const QString title = session->waitForMessageBox();
    session->screenshot("05_login_failed");
    QVERIFY2(!title.isEmpty(), "no message box");
    // The console stays logged off on the agent list.
    QVERIFY(session->closeMessageBox());
    QVERIFY(session->waitForAgentList(5000));
    QVERIFY(!session->waitForBasicScreen(3000));
    // The dialog keeps no password to be sent again.
    QVERIFY2(session->openLoginDialog(), qPrintable(session->lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(
        session->grab().copy(passwordInside(session->loginDialog())) == emptyPassword, 10000);
    session->screenshot("06_login_dialog_after_failure");
}

QTEST_GUILESS_MAIN(tst_ConsoleLogon)
#include "tst_consolelogon.moc"
