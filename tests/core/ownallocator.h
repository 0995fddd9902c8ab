#pragma once

// Defines BRINDLE_OWN_ALLOCATOR when a sanitizer brings an allocator of its own: glibc's
// thresholds do not apply, and running out of memory ends the process instead of throwing.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BRINDLE_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
#define BRINDLE_OWN_ALLOCATOR 1
#endif
#endif
