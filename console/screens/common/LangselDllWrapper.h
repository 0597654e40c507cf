#pragma once

#include <QMutex>

// The one way into the language lookup library, which must not be entered by
// two threads at once.
class LangselDllWrapper
{
public:
    static LangselDllWrapper *instance();

    // The index in names of the system's current language; any other value
    // means none of them.
    int wrap_findCurrentLanguage(const char **names, int count);

private:
    LangselDllWrapper() = default;

    QMutex lock;
};
