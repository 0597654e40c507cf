#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "MAKE_PDF_DATALOG": the result only.
class ConvertMakePdfDatalogRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertMakePdfDatalogRes(QObject *parent = nullptr);
};
