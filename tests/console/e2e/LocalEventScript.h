#pragma once

#include "AgentFixture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// A local script stored as the agent's script 1 under name, run on events
// only (it takes no part in the shutdown sequence); body is what its file,
// "mark.sh" in the scripts folder, holds. Whether both were written.
inline bool storeLocalEventScript(AgentFixture &agent, const QString &name, const QByteArray &body)
{
    const QString scripts = agent.rooted("/Users/Shared/KAVEX/VYX/1.0");
    QFile script(scripts + "/mark.sh");
    if (!QDir().mkpath(scripts) || !script.open(QIODevice::WriteOnly) ||
        script.write(body) != body.size())
        return false;
    script.close();
    if (!script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
        !agent.writeSettings("script1.ini", "SCRIPT_SETTING",
                             {{"SCRIPT_NUM", "1"},
                              {"SCRIPT_NAME", name},
                              {"PROTOCOL", "4"},
                              {"HOSTNAME", ""},
                              {"HOST_OS", "0"},
                              {"CHAR_SET", "UTF-8"},
                              {"GENERAL_USER_NAME", ""},
                              {"GENERAL_USER_PASS", ""},
                              {"ADMIN_USER_NAME", ""},
                              {"ADMIN_USER_PASS", ""},
                              {"MAX_RETRY", "0"},
                              {"CONNECTION_TIMEOUT", "10"},
                              {"SCRIPT_PATH", "mark.sh"},
                              {"SHUTDOWN_TIME", "10"},
                              {"ENABLED_EXEC_SHUTDOWN", "0"},
                              {"REGISTERED_EVENT_LIST", ""},
                              {"PRIORITY", "1"},
                              {"VERSION", "1.0.0"}}))
        return false;
    return QFile::setPermissions(agent.iniDir() + "/script1.ini",
                                 QFile::ReadOwner | QFile::WriteOwner);
}
