/*
 * Reads log entries in a loop of its own: the override of readRecord hands over to convertLog,
 * which calls the base version once per entry until the text ends.
 */
#include "ConvertGetUserPermissionLogRes.h"

#include "ReplyReader.h"

ConvertGetUserPermissionLogRes::ConvertGetUserPermissionLogRes(QObject *parent)
    : ListReplyConverter("GET_USER_PERMISSION_LOG", "ITEM_USER_ACCESS_LOG", "{%t,%n,%s}",
                         {{"STRUCT_USER_PERM_DATE", ReplyField::Time},
                          {"STRUCT_USER_PERM_TYPE", ReplyField::Number},
                          {"STRUCT_USER_PERM_ID", ReplyField::Text}},
                         ListFailure::KeepRowsRead, parent)
{
}

int ConvertGetUserPermissionLogRes::convertLog(ReplyReader &reader, QList<QVariant> *list) const
{
    while (!reader.atEnd()) {
        // The base class is named explicitly because a plain readRecord call would reach the
        // override below, which calls convertLog again without end.
        if (!ListReplyConverter::readRecord(reader, list))
            return -1;
    }
    return 0;
}

bool ConvertGetUserPermissionLogRes::readRecord(ReplyReader &reader, QList<QVariant> *rows) const
{
    // One call takes all remaining entries, not just one; with no text left it succeeds and adds
    // no rows.
    return convertLog(reader, rows) == 0;
}
