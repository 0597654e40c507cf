// A small console-link client for the demo: logs in to the local agent,
// reads the UPS list and then the first UPS's status once a second, and
// logs out. Usage: vyxconsolelink <user> <password> <seconds>

#include "CommandLineCheck.h"
#include "ConsoleLinkFrame.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "ExternalCommunicationDataClass.h"
#include "LocalIpcNames.h"
#include "RecordMetaTypes.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

#include <atomic>
#include <cstdio>

namespace {

// Sends one record and waits for its answer, reading the link in a loop until a whole frame has
// come. The reply is assigned solely on success, so after false the caller's object still holds
// what it held before, perhaps an earlier answer.
bool exchange(QLocalSocket *link, DataClass *data, ExternalCommunicationDataClass *reply)
{
    if (link->state() != QLocalSocket::ConnectedState)
        return false;
    // The record travels as the single element of a list, and the answer is taken from the first
    // element of the list that comes back. The returned id is not compared.
    ConsoleLinkFrame::write(link, QVariant(0),
                            {QVariant::fromValue(ExternalCommunicationDataClass(*data))});
    // Nothing sets this flag; it is here because read() takes one.
    const std::atomic<bool> stop{false};
    QElapsedTimer timer;
    timer.start();
    // The limit is tested between reads, so the wait can run over by one pass: up to half a second
    // in waitForReadyRead() plus the read itself.
    while (timer.elapsed() < 15000) {
        QVariant id;
        QVariantList list;
        const ConsoleLinkFrame::Outcome outcome = ConsoleLinkFrame::read(link, stop, &id, &list);
        if (outcome == ConsoleLinkFrame::Outcome::Complete) {
            if (list.isEmpty())
                return false;
            *reply = list.first().value<ExternalCommunicationDataClass>();
            return true;
        }
        // TooShort with the link still up is the one outcome that goes on to wait for more bytes.
        // The link is tested after the read, so an answer that completes is accepted even if the
        // agent has closed meanwhile.
        if (outcome != ConsoleLinkFrame::Outcome::TooShort ||
            link->state() != QLocalSocket::ConnectedState)
            return false;
        link->waitForReadyRead(500);
    }
    return false;
}

// An absent command or item gives an empty string, which reads as 0 when converted to a number.
QString item(const ExternalCommunicationDataClass &record, const QString &command,
             const QString &name)
{
    return record.commandClassMap().value(command).itemMap.value(name).toString();
}

} // namespace

int main(int argc, char **argv)
{
    CommandLineSyntax syntax;
    syntax.program = "vyxconsolelink";
    syntax.usage = "usage: vyxconsolelink <user> <password> <seconds>";
    syntax.minArguments = 3;
    syntax.maxArguments = 3;
    // A negative value lets the program go on; 0 or more is its exit code.
    const int ended = checkCommandLine(syntax, argc, argv);
    if (ended >= 0)
        return ended;
    // No event loop is started: the link is driven by blocking waitFor calls, here and in
    // exchange().
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    registerRecordMetaTypes();
    DataClassController table;
    table.init();

    QLocalSocket link;
    // Fifty tries of up to 1 s plus a 200 ms pause make about 60 s at worst, or about 10 s when
    // connections fail at once.
    for (int attempt = 0; attempt < 50 && link.state() != QLocalSocket::ConnectedState; ++attempt) {
        link.connectToServer(MAC_TEMPORARY() + LOCAL_SERVER_NAME +
                             QStringLiteral("UISERVER_SOCKETSERVER"));
        if (!link.waitForConnected(1000))
            QThread::msleep(200);
    }
    if (link.state() != QLocalSocket::ConnectedState) {
        std::fprintf(stderr, "console: the agent's console server does not answer\n");
        return 1;
    }

    DataClass *login = table.dataClassMap.value(QStringLiteral("DATA_ID_LOGIN"));
    CommandClass *loginCommand = login->commandMap.value(QStringLiteral("LOGIN_AGENT"));
    loginCommand->itemMap[QStringLiteral("ITEM_LOGIN_ID")] = args.at(1);
    // The password goes out as the MD5 of its UTF-8 bytes, written as 32 lower-case hex digits.
    loginCommand->itemMap[QStringLiteral("ITEM_LOGIN_PASS")] = QString::fromLatin1(
        QCryptographicHash::hash(args.at(2).toUtf8(), QCryptographicHash::Md5).toHex());
    ExternalCommunicationDataClass reply;
    // No answer and a refusal end alike. Without an answer the number printed is the one a fresh
    // reply holds, not one from the agent.
    if (!exchange(&link, login, &reply) || reply.getCommuError() != 0) {
        std::fprintf(stderr, "console: login refused (%d)\n", int(reply.getCommuError()));
        return 1;
    }
    std::printf("console: logged in as %s\n", qPrintable(args.at(1)));
    // Piped output is block-buffered, so without the flush a program reading it would see the line
    // late.
    std::fflush(stdout);

    // The status is asked for by the UPS's id, which the UPS list gives once
    // the agent has found the UPS.
    DataClass *list = table.dataClassMap.value(QStringLiteral("DATA_ID_UPS_LIST"));
    DataClass *status = table.dataClassMap.value(QStringLiteral("DATA_ID_TOP_UPS_INFO"));
    CommandClass *statusCommand = status->commandMap.value(QStringLiteral("GET_UPS_STATUS"));
    QElapsedTimer timer;
    timer.start();
    QString last;
    bool linkOpen = true;
    QString upsId;
    // The time runs from after the login and is tested at the start of a pass, so the last pass
    // may overrun. An argument of 10 gives 10000 ms; text that is no number converts to 0 and
    // leads straight to the logout.
    while (timer.elapsed() < args.at(3).toLongLong() * 1000) {
        if (upsId.isEmpty()) {
            if (!exchange(&link, list, &reply)) {
                linkOpen = false;
                break;
            }
            const QList<QVariant> units = reply.commandClassMap()
                                              .value(QStringLiteral("GET_UPS_LIST"))
                                              .listMap.value(QStringLiteral("ITEM_UPS_LIST"));
            if (!units.isEmpty()) {
                upsId = units.first()
                            .value<CommandClass>()
                            .itemMap.value(QStringLiteral("STRUCT_UPS_ID"))
                            .toString();
                // The id is stored in the table's own status record, so later status requests
                // carry it without being set again.
                statusCommand->argument1 = upsId;
                std::printf("console: UPS %s found\n", qPrintable(upsId));
                std::fflush(stdout);
            }
            QThread::msleep(500);
            continue;
        }
        if (!exchange(&link, status, &reply)) {
            linkOpen = false;
            break;
        }
        // The record's other commands (battery, next shutdown, headline
        // events) may fail alone; the status command's result counts here.
        const int result =
            reply.commandClassMap().value(QStringLiteral("GET_UPS_STATUS")).result.toInt();
        // Of the record's own error codes just these two end the loop; another code passes as long
        // as the status command's result is 0.
        if (reply.getCommuError() == -2 || reply.getCommuError() == -4 || result != 0) {
            std::printf("console: the agent answers %d (%s)\n", int(reply.getCommuError()),
                        reply.getCommuError() == -4 ? "shutting down" : "refused");
            linkOpen = false;
            break;
        }
        // Voltages come in tenths of a volt, as the console's top page reads them.
        const auto volts = [&](const QString &name) {
            // An item of "2203" becomes "220.3"; an absent one becomes "0.0".
            return QString::number(item(reply, "GET_UPS_STATUS", name).toDouble() / 10, 'f', 1);
        };
        // The last % has no digit after it, so arg() leaves it as a plain percent sign.
        const QString line =
            QStringLiteral("input %1 V, output %2 V, battery %3 %")
                .arg(volts("ITEM_UPS_INPUT_VOLTAGE"), volts("ITEM_UPS_OUTPUT_VOLUTAGE"),
                     item(reply, "GET_UPS_STATUS", "ITEM_UPS_BATTERY_CAPACITY"));
        // A steady status is printed once; a new line appears when one of the three values
        // changes.
        if (line != last)
            std::printf("console: UPS status %s\n", qPrintable(line));
        std::fflush(stdout);
        last = line;
        QThread::msleep(1000);
    }
    if (linkOpen && link.state() == QLocalSocket::ConnectedState) {
        DataClass *logout = table.dataClassMap.value(QStringLiteral("DATA_ID_LOGOUT"));
        exchange(&link, logout, &reply);
        std::printf("console: logged out\n");
    } else {
        std::printf("console: the agent closed the link\n");
    }
    std::fflush(stdout);
    // A link that ends early also exits with 0; the failures that return 1 are those of connecting
    // and logging in.
    return 0;
}
