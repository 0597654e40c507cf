#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <string>

class AbstractConvertCommand;
class CommandClass;

// One command of a console request on its way over the bus.
struct component_communi_data
{
    std::string commandName; // the command's key in its record
    std::string requestText; // the bus text to send
    std::string replyText;   // the reply that came back; empty until the caller fills it
};

// Command key to its bus exchange, ordered by key.
using CommunicationDataMap = std::map<std::string, component_communi_data>;

// Translates between the console's records and the agent's bus: one bus text
// per command of a request, and the replies back into the records' commands
// through the converter registered for each command, with a communication
// error code per record. Holds nothing but its fixed tables; the converters
// are shared by every request.
class ConvertUIData : public QObject
{
    Q_OBJECT
public:
    explicit ConvertUIData(QObject *parent = nullptr);
    ~ConvertUIData() override;

    // One entry per command that can be sent. A command that cannot be sent
    // (a name that is not a plain command name, an argument of a type the bus
    // has no form for, a text holding a NUL byte) gets no entry and is
    // answered with -3 by convertToExternalCommunicationDataList.
    CommunicationDataMap convertToCommunicationDataList(const QList<QVariant> &request) const;

    // The text of one argument value behind its prefix; empty (without the
    // prefix) for an invalid value. Texts are quoted as the bus's %s reads
    // them. *ok becomes false for a value the bus has no form for.
    QByteArray makeStringByMetaType(const QString &prefix, const QVariant &value,
                                    const QString &name, bool transfer, bool *ok = nullptr) const;

    // False for the commands that travel in the plain form.
    bool isTransferCommand(const QString &name) const;

    // The reply list: one record per element of the request, in order.
    QList<QVariant> convertToExternalCommunicationDataList(const CommunicationDataMap &replies,
                                                           const QList<QVariant> &request) const;

    // Whether the console stays logged on after this reply.
    bool isLoginStatus(const QList<QVariant> &reply) const;

    // The converter filed under a command name, or null.
    AbstractConvertCommand *converter(const QString &commandName) const;
    QStringList registeredCommands() const;
    const QStringList &shortDateTimes() const { return shortDateTimeNames; }

private:
    bool busTextOf(const CommandClass &command, std::string *text) const;
    QByteArray argumentsOf(const CommandClass &command, bool transfer, bool *ok) const;
    int codeOf(const CommandClass &request, const CommunicationDataMap &replies, const QString &key,
               CommandClass *converted) const;

    QMap<QString, AbstractConvertCommand *> converterMap;
    QStringList plainCommandList;
    QStringList shortDateTimeNames;
};
