#pragma once

#include "common/LogRequestAction.h"

#include <QDate>
#include <QString>
#include <QStringList>

class CommandClass;

// What the two event-log graph actions share: the request "weeks,types" and
// one counting search of the agent's event log (begin, read the counts, end)
// on the event-log screen's borrowed search commands.
class EventLogGraphAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit EventLogGraphAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;

    // "weeks,types": weeks a decimal number of 0 or more, types a decimal
    // mask (-1 for all). False for anything else.
    static bool parseRequest(const QString &value, int *weeks, int *types);

protected:
    // Runs with the screen's search commands borrowed; both exist.
    virtual bool getEventLog(int weeks, int types) = 0;

    // Counts the records of `ids` (an int, or ids each followed by ",")
    // between start and end: one count a requested id, or one of all records
    // when there is none. False when an exchange failed.
    bool countEvents(const QDateTime &start, const QDateTime &end, const QVariant &ids,
                     QStringList *counts);
    // Replaces the list item of a local chart entry.
    void storeList(const QString &entryId, const QString &commandName, const QString &item,
                   const QList<QVariant> &records);

    static QDateTime localTime(const QDate &day, const char *time);

private:
    DataClass *m_beginEntry = nullptr;
    DataClass *m_endEntry = nullptr;
};
