#pragma once

#include "AbstractConvertCommand.h"

// Reads the reply to "BEGIN_SEARCH_DATALOG": the search handle and the number
// of records found, then the maxima, minima and averages of the nine measured
// values over the search (all the 32-bit 0 when nothing was found). Handle
// and number stay stored when the statistics cannot be read; an unreadable
// header marks the result -1.
class ConvertBeginSearchDatalogRes : public AbstractConvertCommand
{
    Q_OBJECT
public:
    explicit ConvertBeginSearchDatalogRes(QObject *parent = nullptr);

    bool convert(std::string reply, CommandClass &command) override;
};
