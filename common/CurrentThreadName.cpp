#include "CurrentThreadName.h"

#include <pthread.h>

#include <cstring>

void setCurrentThreadName(const char *name)
{
    // Longer names are refused whole; the first 15 characters are kept.
    char kept[16] = {};
    std::strncpy(kept, name, sizeof kept - 1);
    pthread_setname_np(pthread_self(), kept);
}
