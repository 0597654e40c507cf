/*
 * Declares a group of three flags for the shared group converter and supplies zeros when a
 * negative result comes without them.
 */
#include "ConvertGetShutdownParamGrayoutRes.h"

ConvertGetShutdownParamGrayoutRes::ConvertGetShutdownParamGrayoutRes(QObject *parent)
    : GroupReplyConverter("GET_SHUTDOWN_PARAM_GRAYOUT", ReadingStyle::TwoStep,
                          {{"{%n,%n,%n}",
                            {{"ITEM_SHUTDOWN_PARAM_OUTPUT_B_GRAY", ReplyField::Number},
                             {"ITEM_SHUTDOWN_PARAM_OUTPUT_C_GRAY", ReplyField::Number},
                             {"ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME_GRAY", ReplyField::Number}}}},
                          parent)
{
}

bool ConvertGetShutdownParamGrayoutRes::endsAtResult(qint64 result,
                                                     QMap<QString, QVariant> *items) const
{
    // Zero and positive results go on to the value group.
    if (result >= 0)
        return false;
    // The names must be the ones in the constructor's field list, so that a refusal fills the same
    // three items as a normal reply.
    for (const char *name :
         {"ITEM_SHUTDOWN_PARAM_OUTPUT_B_GRAY", "ITEM_SHUTDOWN_PARAM_OUTPUT_C_GRAY",
          "ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME_GRAY"})
        items->insert(QLatin1String(name), QVariant(qlonglong(0)));
    return true;
}
