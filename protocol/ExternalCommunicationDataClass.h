#pragma once

#include "CommandClass.h"

#include <QDataStream>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>

class DataClass;

// What one console request and its reply carry over the console link: the
// entry id, copies of the entry's commands and the reply's communication error.
class ExternalCommunicationDataClass : public QObject
{
    Q_OBJECT
public:
    enum EXT_COMM_ERROR : qint32
    {
        COMMU_ERROR_NONE = 0,            // the reply converter read the reply
        COMMU_ERROR_NO_REPLY = -1,       // no reply (a new record)
        COMMU_ERROR_STATE_LOGOUT = -2,   // "STATE_IS_LOGOUT"
        COMMU_ERROR_REJECTED = -3,       // the reply converter refused the reply
        COMMU_ERROR_STATE_SHUTDOWN = -4, // "STATE_IS_SHUTDOWN"
        COMMU_ERROR_ALREADY_LOGON = -5,  // "ALREADY_LOGON"
        COMMU_ERROR_LOGON_FAIL = -6,     // "LOGON_FAIL"
    };

    explicit ExternalCommunicationDataClass(QObject *parent = nullptr);
    explicit ExternalCommunicationDataClass(const DataClass &data, QObject *parent = nullptr);
    ExternalCommunicationDataClass(const ExternalCommunicationDataClass &other,
                                   QObject *parent = nullptr);
    ~ExternalCommunicationDataClass() override;

    ExternalCommunicationDataClass &operator=(const ExternalCommunicationDataClass &other);
    void setValues(const ExternalCommunicationDataClass &other);

    QString screenID() const { return m_screenID; }
    void setScreenID(const QString &screenID) { m_screenID = screenID; }
    QMap<QString, CommandClass> commandClassMap() const { return m_commandClassMap; }
    void setCommandClassMap(const QMap<QString, CommandClass> &map) { m_commandClassMap = map; }
    EXT_COMM_ERROR getCommuError() const { return m_commuError; }
    void setCommuError(const EXT_COMM_ERROR &error) { m_commuError = error; }

    // Takes the entry's id and a copy of every command it points to. Returns 0.
    int convertToExtCommData(const DataClass &data);
    // Writes the reply into the console's entry through its command pointers.
    // Refuses (-1, nothing changed) a record without a screen id, of another
    // entry or without commands. A command of the entry that the reply lacks
    // keeps its identity and gets the result -1. Returns 0 when it wrote.
    int convertToDataClass(DataClass *target) const;

    static QDataStream &setValuesFromDataStream(QDataStream &stream,
                                                const ExternalCommunicationDataClass *record);
    static QDataStream &getValuesFromDataStream(QDataStream &stream,
                                                ExternalCommunicationDataClass *record);

private:
    // Declaration order is the stream order.
    QString m_screenID;
    QMap<QString, CommandClass> m_commandClassMap;
    EXT_COMM_ERROR m_commuError = COMMU_ERROR_NO_REPLY;
};

QDataStream &operator<<(QDataStream &stream, const ExternalCommunicationDataClass &record);
QDataStream &operator<<(QDataStream &stream, const ExternalCommunicationDataClass *record);
QDataStream &operator>>(QDataStream &stream, ExternalCommunicationDataClass &record);
QDataStream &operator>>(QDataStream &stream, ExternalCommunicationDataClass *record);

Q_DECLARE_METATYPE(ExternalCommunicationDataClass)
