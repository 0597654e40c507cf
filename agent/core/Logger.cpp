/*
 * Prunes its store twice, on construction and on destruction, keeping entries younger than
 * KEEP_MS; the traffic callbacks have empty bodies.
 */
#include "Logger.h"

#include "CommonDirUtils.h"
#include "MessageGrammar.h"

Logger::Logger() : store(CommonDirUtils::instance()->getLogDir() + "/log")
{
    Truncate();
}

Logger::~Logger()
{
    Truncate();
}

void Logger::callbackCall(const std::string &, const std::string &) {}

void Logger::callbackReturn(const std::string &, const std::string &) {}

int Logger::Truncate()
{
    store.Truncate(GetNowTime() - KEEP_MS, TRUNCATE_DAYS);
    return 0;
}
