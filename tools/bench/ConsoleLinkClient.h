#pragma once

#include "DataClassController.h"
#include "ExternalCommunicationDataClass.h"

#include <QLocalSocket>
#include <QString>

class DataClass;

// A console's side of the local console link, as the console speaks it: one
// connection, one request at a time, each answered before the next.
class ConsoleLinkClient
{
public:
    ConsoleLinkClient();

    // Connects to the console server of the agent whose data root VYX_ROOT
    // names, retrying for up to timeoutMs.
    bool connectToAgent(int timeoutMs);
    // Logs in with the password as the console sends it (its MD5 digest).
    bool login(const QString &user, const QString &password);
    void logout();

    // The data class of that id from the console's table, null when unknown.
    DataClass *dataClass(const QString &id) const;
    // Sends the data class and waits up to timeoutMs for its reply; false
    // when the link failed or timed out.
    bool exchange(DataClass *data, ExternalCommunicationDataClass *reply, int timeoutMs = 60000);

private:
    DataClassController table;
    QLocalSocket link;
};
