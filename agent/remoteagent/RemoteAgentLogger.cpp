/*
 * Appends the text as UTF-8 to a store built by the first write that finds logging on, so a
 * disabled log creates none.
 */
#include "RemoteAgentLogger.h"

#include "CommonDirUtils.h"
#include "LogDB.h"
#include "RemoteAgentParams.h"

void RemoteAgentLogger::write(const QString &text)
{
    if (!RemoteAgentParams::getInstance().getLogEnabled())
        return;
    static LogDB store([] {
        CommonDirUtils *dirs = CommonDirUtils::instance();
        return dirs->concatPath(dirs->getLogDir(), "RemoteAgent");
    }());
    store.Append(text.toUtf8().toStdString());
}
