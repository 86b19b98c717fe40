// The loader's executable-path query, with the macOS contract, for Linux.
#ifndef MAC_DYLD_H_
#define MAC_DYLD_H_

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Copies the running executable's absolute path, with its terminating NUL,
// into `buf`. When `*bufsize` is too small (a null `buf` with a size of 0
// asks for the length), stores the size needed, NUL included, in `*bufsize`
// and returns -1. Returns 0 on success. Returns -2 when the path cannot be
// read at all.
int _NSGetExecutablePath(char* buf, uint32_t* bufsize);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // MAC_DYLD_H_
