/*
 * Sets up the base converter with an empty group table, so no items are named.
 */
#include "ConvertImportSystemInfoRes.h"

ConvertImportSystemInfoRes::ConvertImportSystemInfoRes(QObject *parent)
    : GroupReplyConverter("IMPORT_SYSTEM_INFO", ReadingStyle::TwoStep, {}, parent)
{
}
