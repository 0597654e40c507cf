#pragma once

#include "AbstractConvertCommand.h"

#include <QList>
#include <QVariant>

class ReplyReader;

// Reads the reply to "GET_UPS_OUTPUT_DELAY_TIME_LIST": the delay times the UPS
// offers for outputs A, B and C, one brace group of numbers each, as three
// lists of numbers. Once the result has been read the reply is always read:
// a missing or broken group gives an empty or shortened list.
class ConvertGetUpsOutputDelayTimeList : public AbstractConvertCommand
{
    Q_OBJECT
public:
    explicit ConvertGetUpsOutputDelayTimeList(QObject *parent = nullptr);

    bool convert(std::string reply, CommandClass &command) override;

    // Reads one group at the reader's position into `list`, up to its "}" or
    // the first value that is no number (the rest stays unread). Always 0.
    int convertSec(ReplyReader &reader, QList<QVariant> *list) const;
};
