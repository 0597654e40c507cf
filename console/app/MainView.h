#pragma once

#include "AbstractViewObject.h"
#include "ViewEventTransmit.h"
#include "upssetting/UpsSettingSensitivityDataModel.h"
#include "upssetting/UpsSettingVoltageDataModel.h"

#include <QElapsedTimer>
#include <QLatin1String>
#include <QList>
#include <QMap>
#include <QString>
#include <QTimer>

#include <memory>

class AgentDataModel;
class AgentQmlApplicationEngine;
class DataClass;
class DataClassController;
class LogChartWindows;
class UpdateDataClass;

// The console's only view ("VIEW_MAIN"): publishes the QML context, loads the
// main window and carries out the commands that actions send it.
class MainView : public AbstractViewObject
{
    Q_OBJECT
public:
    static const int KEEP_ALIVE_INTERVAL = 5000;
    static const int UPS_CHECK_INTERVAL = 5000;

    // Web pages the menu opens, written into a new "URL.ini".
    static constexpr const char *DEFAULT_PRODUCT_PAGE = "https://example.com/product";
    static constexpr const char *DEFAULT_REGISTER_PAGE = "https://example.com/register";
    static constexpr const char *DEFAULT_HELP_PAGE = "https://example.com/help";
    static constexpr const char *URL_FILE_VERSION = "1.0.0";

    static constexpr const char *AGENT_LIST_PAGE = "qrc:/qml/AgentList/AgentList.qml";
    static constexpr const char *TOP_PAGE_CONTENTS = "qrc:/qml/TopPage/TopPageInfo.qml";
    static constexpr const char *MAIN_DOCUMENT = "qrc:/qml/main.qml";
    static constexpr const char *AGENT_LIST_REFRESH_ACTION = "ACT_AGENTLIST_UPDATE_DSP";

    MainView(AgentQmlApplicationEngine *engine, QLatin1String name,
             InterfaceAppController *controller, DataClassController *dataClasses,
             QObject *parent = nullptr);
    ~MainView() override;

    // Start-up, on "CMD_ID_INIT": the input watch, the timers, "URL.ini",
    // the context properties and the main window.
    void init();

    bool execCommandEvent(AbstractAppEvent *event) override;
    // Sends keep-alives on user input while logged in; never takes an event.
    bool eventFilter(QObject *watched, QEvent *event) override;

    QString currentScreenId() const { return m_currentScreen; }
    bool isLoggedIn() const { return m_loggedIn; }
    const QTimer &refreshTimer() const { return m_refreshTimer; }
    const QTimer &upsCheckTimer() const { return m_upsCheckTimer; }

    // The path of "URL.ini".
    static QString urlSettingsPath();

public slots:
    void updateTimeout();
    bool updateUPSCheckTimeout(bool stop = false);

protected:
    // Milliseconds on a monotonic clock, for the keep-alive spacing.
    virtual qint64 monotonicMs() const;

private:
    using Command = bool (MainView::*)(AbstractAppEvent *);
    static const QMap<QString, Command> &commandTable();

    bool initCommand(AbstractAppEvent *event);
    bool changeCommand(AbstractAppEvent *event);
    bool reflectCommand(AbstractAppEvent *event);
    bool itemCommand(AbstractAppEvent *event);
    bool listUpdateCommand(AbstractAppEvent *event);
    bool errorPopupCommand(AbstractAppEvent *event);
    bool toastCommand(AbstractAppEvent *event);
    bool confirmCommand(AbstractAppEvent *event);
    bool confirmOkCommand(AbstractAppEvent *event);
    bool upsUpdateCommand(AbstractAppEvent *event);
    bool translateCommand(AbstractAppEvent *event);

    void changeScreen(const DataClass &entry);
    void startRefreshIfDue();
    int refreshInterval() const;
    DataClass *dictionaryEntry(const QString &id) const;
    void setContextValue(const char *name, const QVariant &value);
    void sendAction(QLatin1String action, const QString &screenId);

    QObject *rootObject() const;
    void invokeOnNamed(const char *objectName, const char *function);
    void broadcast(const char *function);
    void invokeOnRoot(const char *function, int messageId);

    ViewEventTransmit m_transmit;
    AgentQmlApplicationEngine *m_engine;
    DataClassController *m_dataClasses;
    QString m_currentScreen;
    QTimer m_refreshTimer;
    QTimer m_upsCheckTimer;
    QMap<QString, QLatin1String> m_updateActions;
    // The list models the screens show, with their context property names,
    // in the order of the model table.
    struct ListModel
    {
        const char *contextName;
        QObject *model;
        bool reloadOnUpsCheck;
    };
    QList<ListModel> m_listModels;
    qint64 m_lastKeepAliveMs = 0;
    bool m_keepAliveSent = false;
    bool m_loggedIn = false;
    // Published to QML as "dataUpdate" and "adm" once init() has run.
    std::unique_ptr<UpdateDataClass> m_dataUpdate;
    std::unique_ptr<AgentDataModel> m_agentModel;
    // Made only where the application can show widgets.
    std::unique_ptr<LogChartWindows> m_charts;
    UpsSettingVoltageDataModel m_upsSettingVoltageDataModel;
    UpsSettingSensitivityDataModel m_upsSettingSensitivityDataModel;
};
