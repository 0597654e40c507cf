#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_SCRIPT_EXEC_RESULT": whether the script test still
// runs (1) or has ended (0), and its message. An empty message is shown as
// "Testing..." while the test runs and as "success" once it has ended.
class ConvertGetScriptExecResultRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetScriptExecResultRes(QObject *parent = nullptr);

protected:
    void completeItems(QMap<QString, QVariant> *items) const override;
};
