/*
 * Describes the found agent as one group of four fields and decides from the result whether that
 * group is expected at all.
 */
#include "ConvertSearchAgentRes.h"

ConvertSearchAgentRes::ConvertSearchAgentRes(QObject *parent)
    : GroupReplyConverter("SEARCH_AGENT", ReadingStyle::TwoStep,
                          {{"{%s,%n,%s,%n}",
                            {{"ITEM_LOGIN_SEARCH_AGENT_RSLT_NAME", ReplyField::Text},
                             {"ITEM_LOGIN_SEARCH_AGENT_RSLT_TYPE", ReplyField::Number},
                             {"ITEM_LOGIN_SEARCH_AGENT_RSLT_IP_ADDRESS", ReplyField::Text},
                             {"ITEM_LOGIN_SEARCH_AGENT_RSLT_PORT_NO", ReplyField::Number}}}},
                          parent)
{
}

// With -1 the reply ends here and this method stores no items; with 0 or more the group is still
// to be read.
bool ConvertSearchAgentRes::endsAtResult(qint64 result, QMap<QString, QVariant> *) const
{
    return result < 0;
}
