#pragma once

#include "AbstractActionObject.h"
#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AppActionFactory.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "EventData.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "InterfaceAppController.h"

#include <QCoreApplication>
#include <QMap>
#include <QStringList>

// The controller as the actions meet it: the view's answers, a reply check
// that accepts code 0 only, and every other name served by the console's own
// action registry. It records what reaches the view and the check.
class UpsScreenTestController : public InterfaceAppController
{
public:
    UpsScreenTestController(DataClassController *table, ExternalCommClientAdpter *adapter)
        : factory(table, adapter, &search)
    {
    }
    ~UpsScreenTestController() override { qDeleteAll(made); }

    bool event(QEvent *event) override
    {
        if (event->type() != AbstractAppEvent::custom_type())
            return QObject::event(event);
        auto *app = static_cast<AbstractAppEvent *>(event);
        const QString target = QString(app->targetName());
        const QString id = QString(app->eventId());
        const QVariant data = app->appData() ? app->appData()->getData() : QVariant();
        if (target == QLatin1String("VIEW_MAIN")) {
            if (id == QLatin1String("CMD_ID_TOAST") || id == QLatin1String("CMD_ID_ERRORPOPUP"))
                view << id.mid(7) + " " + ConvertUtils().convToEventData(data).value;
            else
                view << id.mid(7) + " " + ConvertUtils().convToDataClass(data).id;
            return id != QLatin1String("CMD_ID_CHANGE");
        }
        if (target == QLatin1String("ACT_SOCKETERROR_CHECK")) {
            const auto reply = data.value<ExternalCommunicationDataClass>();
            if (reply.getCommuError() == 0)
                return true;
            view << QStringLiteral("CHECK %1").arg(int(reply.getCommuError()));
            return false;
        }
        AbstractActionObject *action = actions.value(target);
        if (!action) {
            action = factory.createAction(app->targetName(), this);
            if (!action)
                return false;
            // The UPS-count check has its own tests; here it stays quiet.
            action->setClock([] { return qint64(0); });
            actions.insert(target, action);
            made << action;
        }
        return QCoreApplication::sendEvent(action, event);
    }

    ExternalCommClientAdpter search;
    AppActionFactory factory;
    QMap<QString, AbstractActionObject *> actions;
    QList<AbstractActionObject *> made;
    QStringList view;
};
