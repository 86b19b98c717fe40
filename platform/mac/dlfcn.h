// Loader flags the launcher passes to dlopen.
#ifndef MAC_DLFCN_H_
#define MAC_DLFCN_H_

#include <dlfcn.h>

// On macOS, look-ups through the handle search the loaded image first and
// only. The Linux loader has no such flag: dlsym on a handle already starts
// at that image, so the flag adds nothing here (and the macOS value, 0x100,
// would mean RTLD_GLOBAL to the Linux loader).
#ifndef RTLD_FIRST
#define RTLD_FIRST 0
#endif

#endif  // MAC_DLFCN_H_
