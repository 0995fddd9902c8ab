/*
 * Pins glibc's mmap threshold to LargeBlockBytes; with any other C library the body is empty.
 */
#include "core/app/heap.h"

#include <cstdlib> // defines __GLIBC__
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace brindle {

void KeepLargeBlocksMapped() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, LargeBlockBytes);
#endif
}

} // namespace brindle
