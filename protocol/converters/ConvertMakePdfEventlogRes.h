#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "MAKE_PDF_EVENTLOG": the result only.
class ConvertMakePdfEventlogRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertMakePdfEventlogRes(QObject *parent = nullptr);
};
