#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class AbstractAppEvent;
class DataClass;
class DataClassController;
class ExternalCommClientAdpter;
class InterfaceAppController;

// Base of every console action: its event entry and the services actions
// share to exchange records with the agent, react to a broken connection,
// keep the view's UPS list in step and raise popups and toasts.
class AbstractActionObject : public QObject
{
    Q_OBJECT
public:
    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    explicit AbstractActionObject(QObject *parent = nullptr);
    AbstractActionObject(QLatin1String name, InterfaceAppController *controller,
                         QObject *parent = nullptr);

    void initParam(QLatin1String name, InterfaceAppController *controller,
                   DataClassController *dataClasses, ExternalCommClientAdpter *agentAdapter,
                   ExternalCommClientAdpter *searchAdapter);

    virtual bool execActionEvent(AbstractAppEvent *event) = 0;
    bool event(QEvent *event) override;

    // RETURN_ERR_COMMU_BUSY when the adapter was busy, for the check or the
    // request: nothing was sent, and the caller shows nothing.
    int dataToUIServerWithUPSCheck(int commandId, QList<QVariant> request,
                                   QList<QVariant> &response);
    // Whether the last dataToUIServerWithUPSCheck sent nothing because its
    // UPS-count check failed and already told the user (a lost link, a
    // refused reply), rather than because the adapter was busy.
    bool upsCheckReported() const { return m_upsCheckReported; }
    int dataToUIServer(int commandId, QList<QVariant> request, QList<QVariant> &response);
    bool ExternalCommuCommonProc(DataClass *record);
    void ExternalCommuErrorProc();
    bool getUPSCount(int *count);
    bool updateUPSList();
    bool showErrDialog(QString popupId);
    // A message whose text takes arguments ("%1", "%2", ...).
    bool showErrDialog(QString popupId, const QStringList &arguments);
    // How the arguments of a message travel in its event data.
    static constexpr QChar kArgumentSeparator = QChar(0x1F);
    void displayToast(QString toastId);

    QLatin1String name() const { return QLatin1String(m_name.constData(), m_name.size()); }
    InterfaceAppController *controller() const { return m_controller; }
    DataClassController *dataClasses() const { return m_dataClasses; }
    ExternalCommClientAdpter *agentAdapter() const { return m_agentAdapter; }
    ExternalCommClientAdpter *searchAdapter() const { return m_searchAdapter; }

    // Replaces the clock of the UPS-count rule and restarts its period.
    void setClock(Clock clock);

    // A request more than this long after the last UPS-count check checks
    // again first.
    static constexpr qint64 kUpsCountPeriodMs = 5000;

protected:
    // The UPS count last reported by the agent to this action, -1 before any.
    int lastUpsCount() const { return m_lastUpsCount; }
    void setLastUpsCount(int count) { m_lastUpsCount = count; }

    // Synchronous commands to "VIEW_MAIN" with this action as the sender.
    bool sendToMainView(QLatin1String command, const QVariant &data);
    // The command with a copy of the table's entry (an invalid payload when
    // the table has no such entry).
    bool sendEntryToMainView(QLatin1String command, const QString &entryId);
    // A table entry by id, or null.
    DataClass *entry(const QString &entryId) const;

private:
    // A copy: the registry's or a caller's text may not outlive the action.
    QByteArray m_name;
    InterfaceAppController *m_controller = nullptr;
    DataClassController *m_dataClasses = nullptr;
    ExternalCommClientAdpter *m_agentAdapter = nullptr;
    ExternalCommClientAdpter *m_searchAdapter = nullptr;
    int m_lastUpsCount = -1;
    Clock m_clock;
    qint64 m_lastUpsCheckMs = 0;
    bool m_upsCheckReported = false;
    // Set by ExternalCommuCommonProc: its failure was shown to the user.
    bool m_commonProcReported = false;
    // Set by ExternalCommuCommonProc: the adapter was busy, nothing was sent.
    bool m_commonProcBusy = false;
};
