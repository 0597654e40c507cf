#pragma once

#include "AbstractActionObject.h"

#include <QStringList>

class DataClass;

// "ACT_TOPPAGEINFO_UPDATE_DSP": one refresh of the top page. Reads the UPS
// list; with UPSes, the picked UPS's battery dates, next schedule, readings
// and bar limits with the two newest events; without, only the events, and
// the UPS values are cleared. Then the communication settings (among them
// the refresh interval), and the page is redrawn.
class TopPageInfoUpdateDspAction : public AbstractActionObject
{
    Q_OBJECT
public:
    // How one exchange ended: every command's result at least 0; a reply
    // accepted with a negative result in it; or no usable reply at all (lost
    // connection, busy adapter, communication error).
    enum class Outcome
    {
        Passed,
        NegativeResult,
        Failed,
    };

    explicit TopPageInfoUpdateDspAction(QObject *parent = nullptr);
    TopPageInfoUpdateDspAction(QLatin1String name, InterfaceAppController *controller,
                               DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;

    Outcome exchange(DataClass *entry);
    // True only when every command of the reply succeeded.
    bool sendData(DataClass *entry) { return exchange(entry) == Outcome::Passed; }

    // Newest event-log entries the page shows.
    static constexpr int kHeadlineEvents = 2;

private:
    // Commands of `entry` whose result is negative.
    static QStringList failedCommands(const DataClass *entry);
    void clearUpsValues(const QStringList &commands);
    void prepareUpsCommands(const QString &upsId);
    bool showScreen(const DataClass &screen, bool reflect);
};
