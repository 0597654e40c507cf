#pragma once

#include <QList>
#include <QMap>
#include <QString>

// Working record from which DataClassGenerate builds one dictionary entry.
struct DataClassInfo
{
    QString id;
    QString url;      // page of a screen entry, otherwise "NOT_DATA"
    QString itemName; // the last name of the entry's last command
    QString destination;
    QList<QString> commandList;              // the entry's commands in order
    QMap<QString, QList<QString>> itemLists; // command -> item names in order
    QMap<QString, QList<QString>> listLists; // command -> list names in order
    bool periodicUpdate = false;
    int sendFlags = 0;
};
