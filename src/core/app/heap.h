#pragma once

namespace brindle {

// Pictures and window backing stores are large and are replaced while a window grows. With
// glibc's sliding threshold, freeing one such block moves the next ones into the heap, where
// their pages stay resident after they are freed. A fixed threshold keeps every large block
// in a mapping of its own that goes back to the system when freed. Call before the
// application object exists; does nothing where the C library has no such setting.
void KeepLargeBlocksMapped();

// The allocation size from which blocks get mappings of their own.
constexpr int LargeBlockBytes = 128 * 1024;

} // namespace brindle
