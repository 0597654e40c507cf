#pragma once

#include "AbstractConvertCommand.h"
#include "ReplyFields.h"

#include <QList>
#include <QVariant>

#include <string>

class ReplyReader;

// A converter of a reply "RES_<name>{%n}" followed by records up to the end
// of the text, one row of the list item per record. The header sets the
// result as in the two-step style; nothing but the end of the text ends the
// list, so a trailing blank or a record that does not match makes the reply
// unreadable (false). What is stored then is the policy's choice.
//
// Writing one: derive and give the reply name, the list item, the record
// format and its row fields, e.g.
//
//   ConvertGetEventActionListRes::ConvertGetEventActionListRes(QObject *parent)
//       : ListReplyConverter("GET_EVENT_ACTION_LIST", "ITEM_EVENT_ACTION_LIST", "{%n,%s}",
//                            {{"STRUCT_ACTION_SCRIPT_ID", ReplyField::Number},
//                             {"STRUCT_ACTION_SCRIPT_NAME", ReplyField::Text}},
//                            ListFailure::StoreNothing, parent) {}
//
// Records of nested or varying shape override readRecord.
class ListReplyConverter : public AbstractConvertCommand
{
    Q_OBJECT
public:
    // What an unreadable record leaves in the command.
    enum class ListFailure
    {
        StoreNothing, // the list is not stored at all
        KeepRowsRead, // the rows read before it are stored
    };

    bool convert(std::string reply, CommandClass &command) override;

protected:
    ListReplyConverter(const std::string &replyName, const char *listItem, std::string recordFormat,
                       ReplyFields rowFields, ListFailure failure, QObject *parent);

    // Reads one record at the reader's position and appends its rows; false
    // when it does not match. The default reads the record format into one row.
    virtual bool readRecord(ReplyReader &reader, QList<QVariant> *rows) const;
    // Whether a reply whose header does not match marks the result with the
    // 32-bit -1 (true) or leaves it as it was (the default).
    virtual bool marksUnreadableHeader() const;

private:
    const std::string m_header;
    const char *const m_listItem;
    const std::string m_recordFormat;
    const ReplyFields m_rowFields;
    const ListFailure m_failure;
};
