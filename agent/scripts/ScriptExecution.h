#pragma once

#include "Address.h"
#include "AfterSave.h"
#include "QueuedScriptExec.h"
#include "Receivable.h"

#include <QObject>

#include <memory>
#include <string>

class Connector;
class FileWorkThread;
struct dispatch_table_elem;
struct message_header;
struct parameter;

// The script component on the bus ("ScriptExecutionController"): keeps the
// shutdown-script settings for the console, runs scripts for events, for the
// shutdown sequence, for a console test and at an agent stop, and tells the
// service when the stop-time scripts are done. Every request reads the
// settings afresh; the only state is the run queue.
//
// Stored credentials never leave in a reply: each credential field of a
// setting reads "", and a change carrying "" keeps the stored value; a test
// run carrying "" uses the value stored for its host.
// Shutdown scripts are never dropped for a busy queue: a test run gives way
// to them, a running event run takes them next.
class ScriptExecution : public QObject, public Receivable
{
    Q_OBJECT

public:
    static constexpr int STOP_EVENT_ID = 1004;

    ScriptExecution(Connector *connector, QObject *parent = nullptr);
    ~ScriptExecution() override;

    CommunicationData receive(CommunicationData message) override;

    void notifySentrelStop();
    // A script's change event (added 1106, deleted 1107, changed 1108),
    // written once the saves queued since begun are on the disk; none when
    // the disk refused them.
    void postLog(AfterSave::Mark begun, int eventId, const QString &scriptName);

    QueuedScriptExec &queue() { return m_exec; }

public slots:
    void serviceStopScriptsFinished();

private:
    static dispatch_table_elem *getDispatchTable();
    static int processSetScriptSetting(message_header *, parameter *, void *);
    static int processDeleteScriptSetting(message_header *, parameter *, void *);
    static int processGetScriptInfoList(message_header *, parameter *, void *);
    static int processGetScriptSetting(message_header *, parameter *, void *);
    static int processExecScriptSimulation(message_header *, parameter *, void *);
    static int processGetEventActionList(message_header *, parameter *, void *);
    static int processGetEventAction(message_header *, parameter *, void *);
    static int processSetEventAction(message_header *, parameter *, void *);
    static int processNotifyEventAction(message_header *, parameter *, void *);
    static int processExecShutdownScript(message_header *, parameter *, void *);
    static int processGetShutdownScriptTotalTime(message_header *, parameter *, void *);
    static int processSwapScriptSettingPriority(message_header *, parameter *, void *);
    static int processGetScriptList(message_header *, parameter *, void *);
    static int processGetShutdownScriptInfoList(message_header *, parameter *, void *);
    static int processDistributeEvent(message_header *, parameter *, void *);
    static int processGetScriptExecResult(message_header *, parameter *, void *);
    static int processCancel(message_header *, parameter *, void *);

    // Starts the scripts of an event; the stop event also tells the service
    // when they are done.
    bool triggerEvent(int eventId);
    bool execShutdownScripts();
    void sendTo(const std::string &to, const std::string &message);
    void disconnectStopRoad();

    Connector *m_connector;
    Address m_address;
    QueuedScriptExec m_exec;
    AfterSave m_afterSave;
    bool m_stopRoadConnected = false;
    // Where the scripts folder is listed.
    std::unique_ptr<FileWorkThread> m_folderLook;
};
