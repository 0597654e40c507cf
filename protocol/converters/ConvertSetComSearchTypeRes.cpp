/*
 * Names the port search type reply for the base converter, without item groups.
 */
#include "ConvertSetComSearchTypeRes.h"

ConvertSetComSearchTypeRes::ConvertSetComSearchTypeRes(QObject *parent)
    : GroupReplyConverter("SET_COMSEARCH_TYPE", ReadingStyle::TwoStep, {}, parent)
{
}
