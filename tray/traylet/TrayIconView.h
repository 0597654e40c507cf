#pragma once

#include <QMap>
#include <QString>
#include <QSystemTrayIcon>

class QAction;
class QMenu;

// The tray icon: the agent job state and, while the agent runs, the UPS
// state as icon and tooltip; a menu that starts and stops the agent job; and
// balloons for the agent's events. The application feeds it.
class TrayIconView : public QSystemTrayIcon
{
    Q_OBJECT

public:
    enum MenuKey
    {
        MENU_AGENT_START = 0,
        MENU_AGENT_STOP = 1
    };

    // What a balloon shows; an empty message shows none.
    struct Balloon
    {
        QString message;
        QSystemTrayIcon::MessageIcon icon = QSystemTrayIcon::NoIcon;
    };

    static constexpr int kBalloonMs = 10000;

    explicit TrayIconView(QObject *parent = nullptr);
    ~TrayIconView() override;

    void init();
    // Shows the icon when a system tray is there; says so when there is none.
    void execShow();

    void setServiceStatus(int state);
    void setUPSStatus(int state);
    void setServiceCtrlMenuAvailable(bool available);

    // Why the icon has no link to Traykeeper, as the first menu line; the
    // line is hidden while the link stands. Each returns the shown text.
    QString showPipesHeldElsewhere();
    QString showPipeRefused(const QString &path, const QString &error);
    void showLinked();
    QString linkProblem() const;

    void showPopupMessage(int id, const QString &text);
    static Balloon balloonFor(int id, const QString &text);
    // The balloon text of an event: empty for the informational events that
    // make no balloon.
    static QString getEventMessage(int id, const QString &detail);

    int serviceStatus() const { return sentrelState; }
    int upsStatus() const { return upsState; }
    QAction *menuAction(MenuKey key) const { return actions.value(key); }

signals:
    void signalSentrelStart();
    void signalSentrelStop();

private slots:
    void actAgetStart();
    void actAgentStop();

private:
    void createTrayIconContext();
    void setMenuDisplay();
    void updateTrayIconDisplay();

    QString showLinkProblem(const QString &text);

    QMenu *menu = nullptr;
    QAction *linkLine = nullptr;
    QMap<int, QAction *> actions;
    int sentrelState = 0;
    int upsState = 0;
    bool menuAvailable = true;
};
