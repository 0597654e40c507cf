/*
 * Names the event log PDF reply for the base converter, without item groups.
 */
#include "ConvertMakePdfEventlogRes.h"

ConvertMakePdfEventlogRes::ConvertMakePdfEventlogRes(QObject *parent)
    : GroupReplyConverter("MAKE_PDF_EVENTLOG", ReadingStyle::TwoStep, {}, parent)
{
}
