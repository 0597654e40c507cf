#pragma once

// What the tests of the screens' actions share: a main view that records what
// it is told, an action registry that can stand in the reply check, and an
// agent that speaks through the agent's own converters.
#include "AbstractActionObject.h"
#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AbstractViewFactory.h"
#include "AbstractViewObject.h"
#include "AppActionFactory.h"
#include "AppController.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "ConsoleTransfer.h"
#include "ConvertUIData.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "FakeAgent.h"

#include <QApplication>
#include <QMessageBox>
#include <QMutex>
#include <QStringList>

#include <functional>
#include <memory>

namespace consolerig {

using namespace AppEventNames;
const QString SERVER = QStringLiteral("UISERVER_SOCKETSERVER");

inline bool progressBoxShown()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible() && box->windowTitle() == QLatin1String("VYX"))
            return true;
    }
    return false;
}

// What the main view was told: the command and the message id or entry id;
// "+box" marks a message that came while the progress box was open.
class RecordingView : public AbstractViewObject
{
public:
    RecordingView(QLatin1String name, InterfaceAppController *controller, QStringList *log)
        : AbstractViewObject(name, controller), log(log)
    {
    }
    bool execCommandEvent(AbstractAppEvent *event) override
    {
        const QString id = event->eventId();
        QString detail;
        if (event->appData()) {
            const QVariant data = event->appData()->getData();
            if (data.userType() == qMetaTypeId<EventData>()) {
                const EventData told = ConvertUtils().convToEventData(data);
                detail = told.value;
                // A message's arguments, as the main view fills them in.
                if (!told.target.isEmpty())
                    detail += " (" + told.target + ")";
            } else if (data.userType() == qMetaTypeId<DataClass>())
                detail = ConvertUtils().convToDataClass(data).id;
        }
        if (id == CMD_ID_UPS_UPDATE)
            return true;
        QString entry = id + " " + detail;
        if ((id == CMD_ID_TOAST || id == CMD_ID_ERRORPOPUP) && progressBoxShown())
            entry += " +box";
        log->append(entry);
        // As the console's main view answers.
        return id != CMD_ID_CHANGE && id != QLatin1String("CMD_ID_ITEM");
    }
    QStringList *log;
};

class RecordingViewFactory : public AbstractViewFactory
{
public:
    AbstractViewObject *createViewObject(QLatin1String name, InterfaceAppController *controller,
                                         QObject *) override
    {
        return name == VIEW_MAIN ? new RecordingView(name, controller, &told) : nullptr;
    }
    QStringList told;
};

// Judges a reply by its communication error as the console does, for a
// registry that does not have the check yet.
class ReplyCheckStandIn : public AbstractActionObject
{
public:
    bool execActionEvent(AbstractAppEvent *event) override
    {
        const auto reply = event->appData()->getData().value<ExternalCommunicationDataClass>();
        const int error = reply.getCommuError();
        if (error == 0)
            return true;
        if (error == -3 || error == -5 || error == -7) {
            showErrDialog(error == -3 ? "23" : error == -5 ? "26" : "27");
            return false;
        }
        agentAdapter()->disconnectFromServer();
        DataClass screen(*dataClasses()->dataClassMap.value("SCREEN_ID_AGENT_LIST"));
        AbstractAppData payload(ConvertUtils().convToVariant(screen));
        AppEventTransmit::sendEventToController(VIEW_MAIN, CMD_ID_CHANGE, &payload, name(),
                                                controller());
        if (error != -4)
            showErrDialog(error == -2 ? "21" : error == -6 ? "10" : "24");
        return false;
    }
};

class TestRegistry : public AppActionFactory
{
public:
    TestRegistry(DataClassController *table, ExternalCommClientAdpter *agent,
                 ExternalCommClientAdpter *search)
        : AppActionFactory(table, agent, search), table(table), agent(agent), search(search)
    {
    }
    ~TestRegistry() override
    {
        if (!standInHandedOut)
            delete standIn;
    }
    AbstractActionObject *createAction(QLatin1String name,
                                       InterfaceAppController *controller) override
    {
        if (AbstractActionObject *own = AppActionFactory::createAction(name, controller))
            return own;
        if (name != ACT_SOCKETERROR_CHECK)
            return nullptr;
        standIn->initParam(name, controller, table, agent, search);
        standInHandedOut = true;
        return standIn;
    }
    DataClassController *table;
    ExternalCommClientAdpter *agent;
    ExternalCommClientAdpter *search;
    ReplyCheckStandIn *standIn = new ReplyCheckStandIn;
    bool standInHandedOut = false;
};

// The agent as far as these screens need it: every request is turned into
// its bus texts by the agent's converter, the test answers each inner
// command with a bus reply, and the replies go back through the agent's
// reply converters. The inner commands are kept, the UPS-count check answered apart.
class ConvertingAgent
{
public:
    using Answer = std::function<QString(const QString &inner)>;

    ConvertingAgent()
    {
        fake.setResponder([this](const QVariant &id, const QVariantList &list) {
            ConvertUIData convert;
            CommunicationDataMap map = convert.convertToCommunicationDataList(list);
            QMutexLocker locker(&mutex);
            QStringList frame;
            for (auto &entry : map) {
                ConsoleTransfer transfer;
                QString inner = QString::fromStdString(entry.second.requestText);
                if (readConsoleTransfer(entry.second.requestText, &transfer))
                    inner = QString::fromStdString(transfer.innerCommand);
                QString reply;
                if (inner.startsWith("GET_UPS_CONNECTED_COUNT")) {
                    ++upsCountReads;
                    reply = QStringLiteral("RES_GET_UPS_CONNECTED_COUNT{0}{%1}").arg(upsCount);
                } else {
                    sent << inner;
                    frame << QString::fromStdString(transfer.destination) + " " + inner;
                    reply = answer ? answer(inner) : QString();
                }
                entry.second.replyText = reply.toStdString();
            }
            if (!frame.isEmpty())
                frames << frame;
            QList<QVariant> replies = convert.convertToExternalCommunicationDataList(map, list);
            if (!emptyReplies && commuError != 0 && !replies.isEmpty()) {
                auto record = replies.first().value<ExternalCommunicationDataClass>();
                record.setCommuError(ExternalCommunicationDataClass::EXT_COMM_ERROR(commuError));
                replies.first() = QVariant::fromValue(record);
            }
            return FakeAgent::frame(id, emptyReplies ? QVariantList() : replies);
        });
    }

    bool listen() { return fake.listenLocal(SERVER); }
    void setAnswer(Answer a)
    {
        QMutexLocker locker(&mutex);
        answer = std::move(a);
    }
    void setCommuError(int error)
    {
        QMutexLocker locker(&mutex);
        commuError = error;
    }
    void setEmptyReplies(bool empty)
    {
        QMutexLocker locker(&mutex);
        emptyReplies = empty;
    }
    void setUpsCount(int count)
    {
        QMutexLocker locker(&mutex);
        upsCount = count;
    }
    int takeUpsCountReads()
    {
        QMutexLocker locker(&mutex);
        const int out = upsCountReads;
        upsCountReads = 0;
        return out;
    }
    // Each request's commands as "destination command", one list a frame.
    QList<QStringList> takeFrames()
    {
        QMutexLocker locker(&mutex);
        const QList<QStringList> out = frames;
        frames.clear();
        return out;
    }
    QStringList takeSent()
    {
        QMutexLocker locker(&mutex);
        const QStringList out = sent;
        sent.clear();
        return out;
    }

    FakeAgent fake;

private:
    QMutex mutex;
    Answer answer;
    int commuError = 0;
    bool emptyReplies = false;
    int upsCount = 1;
    int upsCountReads = 0;
    QStringList sent;
    QList<QStringList> frames;
};

// The console's controller, data-class table and logon adapter connected to
// a ConvertingAgent, for a test class to derive from.
class ActionBench
{
protected:
    // False when the agent or the connection did not come up.
    bool openBench()
    {
        agent = std::make_unique<ConvertingAgent>();
        if (!agent->listen())
            return false;
        table = std::make_unique<DataClassController>();
        table->init();
        logon = std::make_unique<ExternalCommClientAdpter>();
        search = std::make_unique<ExternalCommClientAdpter>();
        if (logon->connectToServer(QString(), 0, SERVER, 20000) != 0)
            return false;
        views = new RecordingViewFactory;
        controller = std::make_unique<AppController>(
            views, new TestRegistry(table.get(), logon.get(), search.get()));
        return true;
    }
    // What the main view was told since the last call.
    QStringList takeTold()
    {
        const QStringList out = views->told;
        views->told.clear();
        return out;
    }
    void closeBench()
    {
        controller.reset();
        if (logon)
            logon->disconnectFromServer();
        logon.reset();
        search.reset();
        table.reset();
        agent.reset();
    }

    std::unique_ptr<ConvertingAgent> agent;
    std::unique_ptr<DataClassController> table;
    std::unique_ptr<ExternalCommClientAdpter> logon;
    std::unique_ptr<ExternalCommClientAdpter> search;
    std::unique_ptr<AppController> controller;
    RecordingViewFactory *views = nullptr;
};

} // namespace consolerig
