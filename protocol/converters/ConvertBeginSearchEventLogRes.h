#pragma once

#include "AbstractConvertCommand.h"

// Reads the reply to "BEGIN_SEARCH_EVENTLOG": the search handle, then one
// count per event id searched for (or one total), given as the text of the
// counts, each followed by ",". A failed search carries the result alone and
// is read as it stands; an unreadable reply marks the result -1.
class ConvertBeginSearchEventLogRes : public AbstractConvertCommand
{
    Q_OBJECT
public:
    explicit ConvertBeginSearchEventLogRes(QObject *parent = nullptr);

    bool convert(std::string reply, CommandClass &command) override;
};
