#pragma once

#include "DataClassController.h"
#include "ExternalCommunicationDataClass.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <QVariantMap>

// A console's side of the console link in the end-to-end tests: the record
// of a data id, filled in from the protocol's table, goes out as one frame
// and the reply's records come back.
class ConsoleRecordExchange
{
public:
    void init() { m_table.init(); }
    DataClass *record(const QString &dataId) const { return m_table.dataClassMap.value(dataId); }

    // items set every command's items of those names, arguments a command's
    // first argument by its name; empty when no reply came within timeoutMs.
    QList<ExternalCommunicationDataClass> exchange(QIODevice *link, const QString &dataId,
                                                   const QVariantMap &items = {},
                                                   const QVariantMap &arguments = {},
                                                   int timeoutMs = 15000);

private:
    DataClassController m_table;
};
