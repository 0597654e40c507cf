/*
 * Reads the reply in stages through one ReplyReader: the result, then handle and count, then 27
 * statistics. Each stage is written to the command before the next is tried.
 */
#include "ConvertBeginSearchDatalogRes.h"

#include "CommandClass.h"
#include "ReplyReader.h"

#include <QStringList>

namespace {

// The measured values in the data log's order.
const char *const measured[] = {"INPUT_VOLTAGE", "OUTPUT_VOLTAGE",  "INPUT_FREQ",
                                "OUTPUT_FREQ",   "LOAD_CAPACITY",   "INTERNAL_TEMP",
                                "BACKUP_TIME",   "BATTERY_VOLTAGE", "BATTERY_CAPACITY"};

// Maxima, minima, averages: the order of the three statistics groups.
QStringList statisticsItems()
{
    // The statistic is the outer loop, so names match the reply's values by index: 0 is
    // MAX_INPUT_VOLTAGE, 9 is MIN_INPUT_VOLTAGE and 26 is AVERAGE_BATTERY_CAPACITY.
    QStringList names;
    for (const char *kind : {"MAX", "MIN", "AVERAGE"})
        for (const char *value : measured)
            names.append(QString("ITEM_DATALOG_RECORD_%1_%2").arg(kind, value));
    return names;
}

const char nineValues[] = "{%n,%n,%n,%n,%n,%n,%n,%n,%n}";

} // namespace

ConvertBeginSearchDatalogRes::ConvertBeginSearchDatalogRes(QObject *parent)
    : AbstractConvertCommand(parent)
{
}

bool ConvertBeginSearchDatalogRes::convert(std::string reply, CommandClass &command)
{
    ReplyReader reader(reply);
    if (!reader.read("RES_BEGIN_SEARCH_DATALOG{%n}")) {
        command.result = QVariant(int(-1));
        return false;
    }
    command.result = QVariant(qlonglong(reader.number(0)));
    if (!reader.read("{%n}{%n}"))
        return false;
    const qint64 found = reader.number(1);
    command.itemMap.insert("ITEM_DATALOG_SEARCH_HANDLE", QVariant(qlonglong(reader.number(0))));
    command.itemMap.insert("ITEM_DATALOG_TOTAL_NUMBER", QVariant(qlonglong(found)));

    const QStringList names = statisticsItems();
    // Returns before the statistics are read, so an empty search succeeds whether or not they
    // follow.
    if (found == 0) {
        for (const QString &name : names)
            command.itemMap.insert(name, QVariant(int(0)));
        return true;
    }
    // All three groups must match in a single read, so that number(0) to number(26) cover every
    // name below.
    if (!reader.read(std::string(nineValues) + nineValues + nineValues))
        return false;
    for (int i = 0; i < names.size(); ++i)
        command.itemMap.insert(names[i], QVariant(qlonglong(reader.number(i))));
    return true;
}
