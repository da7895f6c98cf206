#include "ZGPictureMemory.h"

#include <cstdlib> // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ZGReturnLargeBuffersToTheSystem()
{
#if defined(__GLIBC__)
    // A fixed threshold also turns off glibc's raising of it.
    constexpr int kLargeBytes = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBytes);
#endif
}
