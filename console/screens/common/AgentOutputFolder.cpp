#include "common/AgentOutputFolder.h"

#include "CommonDirUtils.h"
#include "LocalIpcNames.h"

QString agentOutputFolder()
{
    // As the agent's directory layout names it, without this console's data
    // root: the folder is the agent's, often on another computer.
    return QStringLiteral("%1%2/%3/%4")
        .arg(QLatin1String(CommonDirUtils::PUBLIC_DOCUMENT_ROOT),
             QLatin1String(CommonDirUtils::DIR_NAME_KAVEX),
             QLatin1String(CommonDirUtils::DIR_NAME_PRODUCT), MAC_VERSION);
}
