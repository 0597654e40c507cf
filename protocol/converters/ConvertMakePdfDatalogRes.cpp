/*
 * Names the data log PDF reply for the base converter, without item groups.
 */
#include "ConvertMakePdfDatalogRes.h"

ConvertMakePdfDatalogRes::ConvertMakePdfDatalogRes(QObject *parent)
    : GroupReplyConverter("MAKE_PDF_DATALOG", ReadingStyle::TwoStep, {}, parent)
{
}
