/*
 * Serialises calls to findCurrentLanguage with the mutex of a single instance, which is created on
 * first use.
 */
#include "common/LangselDllWrapper.h"

#include "FindCurrentLanguage.h"

#include <QMutexLocker>

LangselDllWrapper *LangselDllWrapper::instance()
{
    static LangselDllWrapper wrapper;
    return &wrapper;
}

int LangselDllWrapper::wrap_findCurrentLanguage(const char **names, int count)
{
    QMutexLocker locker(&lock);
    return findCurrentLanguage(names, count);
}
