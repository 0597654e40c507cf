#pragma once

#include "DataClassInfo.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class DataClass;

// Builds the console's data dictionary from the compiled-in description (DataDictionaryTable.h)
// into a table that the caller owns (DataClassController's).
class DataClassGenerate : public QObject
{
    Q_OBJECT

public:
    explicit DataClassGenerate(QObject *parent = nullptr);

    // The table that generateDataClassMap and initData fill; null until set.
    void setTargetMap(QMap<QString, DataClass *> *target);
    QMap<QString, DataClass *> *targetMap() const;

    // Builds every entry of the dictionary into the target table, in description order.
    void generateDataClassMap();

    // Builds one entry (its DataClass and one CommandClass per command) and inserts it.
    void initData(DataClassInfo info);

    // Registers the names of a command under group "ITEM" or "LIST"; after a registration the
    // caller's list is empty. Any other group registers nothing and leaves the list as it is.
    void addCommandItem(DataClassInfo *info, QString command, QList<QString> *names, QString group);

    // Returns the record to the empty state every entry is built from.
    void initDataClassInfo(DataClassInfo *info);

private:
    QMap<QString, DataClass *> *target = nullptr;
};
