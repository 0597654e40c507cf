#pragma once

#include <QList>
#include <QVariant>

class AbstractActionObject;
class DataClass;
class ExternalCommClientAdpter;

// What the agent list actions share: the search adapter's target (this
// computer's agent-search server) and the view's refresh interval.
namespace AgentSearchLink {

// The connect's result; 3 (cannot send) without an adapter.
int connect(ExternalCommClientAdpter *adapter);
// One request for the record; 3 (cannot send) without an adapter.
int send(ExternalCommClientAdpter *adapter, const DataClass &record, QList<QVariant> &reply);
// Seconds after which the view refreshes the current screen.
void setRefreshInterval(const AbstractActionObject *action, int seconds);

} // namespace AgentSearchLink
