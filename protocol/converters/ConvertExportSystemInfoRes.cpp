/*
 * Needs only the base's two-step reading, so its group list is empty.
 */
#include "ConvertExportSystemInfoRes.h"

ConvertExportSystemInfoRes::ConvertExportSystemInfoRes(QObject *parent)
    : GroupReplyConverter("EXPORT_SYSTEM_INFO", ReadingStyle::TwoStep, {}, parent)
{
}
