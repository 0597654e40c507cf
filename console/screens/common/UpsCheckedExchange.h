#pragma once

class AbstractActionObject;
class DataClass;

// One request and reply for `entry` over the logon adapter, with the UPS-count
// check first. True when a reply came, "ACT_SOCKETERROR_CHECK" accepted it and
// it was written into `entry`. A lost connection is reported and the console
// returns to the agent list; a busy adapter fails silently; a communication
// error has been shown by the check.
bool exchangeWithUpsCheck(AbstractActionObject *action, DataClass *entry);
