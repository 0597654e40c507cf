#pragma once

#include <QDataStream>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

class CommandClass;

// One entry of the console's data dictionary: a screen or a data request with
// its commands and its own values. The entry does not own the commands its
// commandMap points to: copies share them, and whoever created them frees
// them (the dictionary keeps them for the life of the application).
class DataClass : public QObject
{
    Q_OBJECT
public:
    explicit DataClass(QObject *parent = nullptr);
    DataClass(QString id, QString url, QObject *parent = nullptr);
    DataClass(QString id, QString url, bool displayed, bool periodicUpdate,
              QObject *parent = nullptr);
    DataClass(const DataClass &other, QObject *parent = nullptr);
    ~DataClass() override;

    DataClass &operator=(const DataClass &other);
    void setValues(const DataClass &other);

    static QDataStream &setValuesFromDataStream(QDataStream &stream, const DataClass *record);
    // Reading replaces commandMap with new command objects (the objects it
    // pointed to are left alone). They are kept alive by this entry and every
    // copy made of it and freed with the last of them: never delete them.
    static QDataStream &getValuesFromDataStream(QDataStream &stream, DataClass *record);

    // Declaration order is the stream order.
    QString id;
    QString url;
    bool periodicUpdate = false;
    bool displayed = false;
    QMap<QString, CommandClass *> commandMap;
    QMap<QString, QVariant> itemMap;
    QMap<QString, QList<QVariant>> listMap;

private:
    // Owners of commands that came from a stream (never of dictionary commands).
    QList<QSharedPointer<CommandClass>> streamedCommands;
};

QDataStream &operator<<(QDataStream &stream, const DataClass &record);
QDataStream &operator<<(QDataStream &stream, const DataClass *record);
QDataStream &operator>>(QDataStream &stream, DataClass &record);
QDataStream &operator>>(QDataStream &stream, DataClass *record);

Q_DECLARE_METATYPE(DataClass)
