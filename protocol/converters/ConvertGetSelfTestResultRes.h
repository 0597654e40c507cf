#pragma once

#include "AbstractConvertCommand.h"

// Reads the reply to "GET_SELF_TEST_RESULT": the self-test state and the text
// sent with it. The result is 0 for every readable reply; the code -1 (no
// result to give, without a value group) is the state 99 with an empty text.
// An unreadable reply marks the result -1.
class ConvertGetSelfTestResultRes : public AbstractConvertCommand
{
    Q_OBJECT
public:
    static constexpr int NO_RESULT_STATE = 99;

    explicit ConvertGetSelfTestResultRes(QObject *parent = nullptr);

    bool convert(std::string reply, CommandClass &command) override;
};
