// The real agent with one stand-in: a fake "ScriptExecutionController" (the
// receiver table is process-wide, so the event log's distribution reaches
// it). When the agent logs the mains failure (2001) it asks the log output
// component, on the main thread and some seconds later, for
// the saves a console would request, and writes each request and its reply
// to $VYX_ROOT/saves.txt. It answers the stop event the way script execution
// does, so the agent can quit.

#include "../agent/StandInScripts.h"
#include "CommonDirUtils.h"
#include "MessageGrammar.h"
#include "SentrelMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <string>
#include <vector>

namespace {

constexpr int SAVE_DELAY_MS = 11000;

class SaveDriver : public StandInScripts
{
public:
    explicit SaveDriver(Communication *bus) : StandInScripts(bus, "saves.txt") {}

    CommunicationData receive(CommunicationData message) override
    {
        const std::string text = message.getMessage();
        if (text.rfind("DISTRIBUTE_EVENT(2001,", 0) == 0 && !saved) {
            saved = true;
            // Late enough for a few measurements in the data log.
            QTimer::singleShot(SAVE_DELAY_MS, QCoreApplication::instance(), [this]() { save(); });
        }
        if (text.rfind("DISTRIBUTE_EVENT(1004,", 0) == 0)
            ask("RetarderController", "SET_RETARD(Sentrel,0,\"NOTIFY_SCRIPT_FINISHED\")");
        return CommunicationData("RES_DISTRIBUTE_EVENT{0}");
    }

private:
    void save()
    {
        const std::string list = ask("UPSController", "GET_UPS_LIST");
        std::vector<char> copy(list.begin(), list.end());
        copy.push_back('\0');
        std::vector<char> area(list.size() + 1);
        parameter values[DISPATCH_MAX_VALUES + 1] = {};
        char *cursor = copy.data();
        char *out = area.data();
        std::string id;
        if (Parse(&cursor, "RES_GET_UPS_LIST{%n}{%s", values, &out) == 0)
            id = values[1].value.text;
        write("ups " + id);
        const std::string requests[] = {
            "SAVE_EVENTLOG(\"ja_JP\")",
            "SAVE_SYSTEM_INFO(\"no such UPS\",\"ja_JP\")",
            "SAVE_SYSTEM_INFO(\"" + id + "\",\"ja_JP\")",
        };
        CommonDirUtils *dirs = CommonDirUtils::instance();
        const QString bundle = QString::fromStdString(
            dirs->concatPath(dirs->getImportExportDir(), "SystemInformation.zip"));
        for (const std::string &request : requests) {
            // As the login controller forwards a console's save.
            const std::string reply = ask("OutputLogController", request, "LoginController");
            write(request + " -> " + reply + (QFile::exists(bundle) ? " bundle" : " none"));
        }
        write("done");
    }

    bool saved = false;
};

} // namespace

int main(int argc, char **argv)
{
    Communication fakeBus;
    SaveDriver driver(&fakeBus);
    return sentrelMain(argc, argv);
}
