#pragma once

#include "common/UpsScreenAction.h"

// The synchronisation priority actions' request: the reply is taken only once
// the check accepted it, and a refused store reads as a failure.
class SyncSettingAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit SyncSettingAction(QObject *parent = nullptr);

protected:
    // True when the agent answered and carried the command out; popup "999"
    // when it refused.
    bool request(const QString &entryId);
};
