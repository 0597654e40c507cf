/*
 * Trims the glibc heap; with another C library it does nothing.
 */
#include "ReturnFreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void returnFreedMemory()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}
