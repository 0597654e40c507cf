#pragma once

#include "DataClassGenerate.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class CommandClass;
class DataClass;

// The console's data dictionary: every screen and data request by entry id. Built once by
// init(); afterwards entries are neither added nor removed, only the values inside them change.
// The table owns its data classes and their command objects.
class DataClassController : public QObject
{
    Q_OBJECT

public:
    explicit DataClassController(QObject *parent = nullptr);
    ~DataClassController() override;

    // Builds the dictionary into dataClassMap. A table that is already built is left as it is,
    // so pointers handed out before stay valid.
    void init();

    // Entry id -> entry. Actions, list models and views read and change the entries directly.
    QMap<QString, DataClass *> dataClassMap;

    // Values by item or list name alone. Every name of the table except the one shared by the
    // screens identifies one value of one command; these reach that value. An unknown name reads
    // as the integer 0 (an empty list) and is not stored.
    QVariant getDataClassVar(const QString &name) const;
    QList<QVariant> getDataClassVarList(const QString &name) const;
    void setDataClassVar(const QString &name, const QVariant &value);
    void setDataClassVarList(const QString &name, const QList<QVariant> &list);

private:
    void buildNameIndex();

    DataClassGenerate generator;
    QMap<QString, CommandClass *> itemIndex; // item name -> command holding it
    QMap<QString, CommandClass *> listIndex; // list name -> command holding it
};
