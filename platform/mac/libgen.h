// Path helpers with the macOS contract, for Linux.
#ifndef MAC_LIBGEN_H_
#define MAC_LIBGEN_H_

// Included first so that nothing after it reaches the C library's dirname,
// which writes into its argument.
#include <libgen.h>

#ifdef __cplusplus
extern "C" {
#endif

// Returns the directory part of `path` in storage of its own (the argument
// is left untouched; the result stays valid until the next call on the same
// thread). Returns NULL and sets errno to ENAMETOOLONG when the result would
// not fit a path buffer.
char* mac_dirname(const char* path);

#ifdef __cplusplus
}  // extern "C"
#endif

#define dirname mac_dirname

#endif  // MAC_LIBGEN_H_
