/*
 * Turns one page of log records into a list of rows. The header gives the result code, the rest is
 * cut into pieces at each opening brace, and a selection of at most MAX_PAGE_RECORDS pieces is
 * parsed one by one. Parsing stops at the first record that does not match.
 */
#include "ConvertGetSearchDataLogRes.h"

#include "CommandClass.h"
#include "ReplyFields.h"
#include "ReplyReader.h"

namespace {

// Eleven entries in the order of the eleven placeholders in converDatalog; the Skip entry keeps
// the voltages from being paired with the text in second place.
const ReplyFields recordFields = {
    {"STRUCT_DATALOG_DATE", ReplyField::TimeText},
    {nullptr, ReplyField::Skip},
    {"STRUCT_DATALOG_INPUT_VOLTAGE", ReplyField::Number},
    {"STRUCT_DATALOG_OUTPUT_VOLTAGE", ReplyField::Number},
    {"STRUCT_DATALOG_INPUT_FREQ", ReplyField::Number},
    {"STRUCT_DATALOG_OUTPUT_FREQ", ReplyField::Number},
    {"STRUCT_DATALOG_LOAD_CAPACITY", ReplyField::Number},
    {"STRUCT_DATALOG_INTERNAL_TEMP", ReplyField::Number},
    {"STRUCT_DATALOG_BACKUP_TIME", ReplyField::Number},
    {"STRUCT_DATALOG_BATTERY_VOLTAGE", ReplyField::Number},
    {"STRUCT_DATALOG_BATTERY_CAPACITY", ReplyField::Number},
};

// The records behind the header, each without its opening brace; whatever
// stands before the first "{" is dropped.
std::vector<std::string> recordPieces(const std::string &rest)
{
    std::vector<std::string> pieces;
    size_t open = rest.find('{');
    while (open != std::string::npos) {
        const size_t next = rest.find('{', open + 1);
        // The last piece has no brace after it and runs to the end of the text.
        const size_t end = next == std::string::npos ? rest.size() : next;
        pieces.push_back(rest.substr(open + 1, end - open - 1));
        open = next;
    }
    return pieces;
}

} // namespace

ConvertGetSearchDataLogRes::ConvertGetSearchDataLogRes(QObject *parent)
    : AbstractConvertCommand(parent)
{
}

bool ConvertGetSearchDataLogRes::convert(std::string reply, CommandClass &command)
{
    ReplyReader reader(reply);
    if (!reader.read("RES_GET_SEARCH_DATALOG{%n}")) {
        command.result = QVariant(int(-1));
        return false;
    }
    command.result = QVariant(qlonglong(reader.number(0)));

    const std::vector<std::string> pieces = recordPieces(reader.rest());
    const qint64 count = qint64(pieces.size());
    // A page without records gives an empty list and still counts as read.
    const qint64 taken = qMin<qint64>(count, MAX_PAGE_RECORDS);
    QList<QVariant> rows;
    bool read = true;
    for (qint64 k = 0; k < taken && read; ++k) {
        // Integer division spreads the picks: with 1000 records, k = 2 gives 2 and k = 3 gives 4,
        // so record 3 is left out. As k stays below 720, the index stays below count.
        const qint64 index = count <= MAX_PAGE_RECORDS ? k : k * count / MAX_PAGE_RECORDS;
        // The brace is put back because recordPieces drops it and the record pattern begins with
        // it.
        ReplyReader record("{" + pieces[size_t(index)]);
        read = converDatalog(record, &rows) == 0;
    }
    // Stored even after a failed record, so the caller can find rows although false is returned.
    command.listMap.insert("ITEM_DATALOG_LIST", rows);
    return read;
}

int ConvertGetSearchDataLogRes::converDatalog(ReplyReader &reader, QList<QVariant> *list) const
{
    if (!reader.read("{%t,%s,%n,%n,%n,%n,%n,%n,%n,%n,%n}"))
        return -1;
    QMap<QString, QVariant> fields;
    takeReplyFields(reader, recordFields, 0, &fields);
    list->append(makeReplyRow(fields));
    return 0;
}
