// Path keys of the browser layer (base::PathService).
#ifndef REDOZE_BROWSER_COMMON_DUREZEVI_PATHS_H_
#define REDOZE_BROWSER_COMMON_DUREZEVI_PATHS_H_

namespace durezevi {

enum {
  PATH_START = 1000,

  // The user-data directory: the "user-data-dir" switch when given, else the
  // build's own "user_data" directory beside its binaries.
  DIR_USER_DATA = PATH_START,
  // The per-user application-data directory ("Application Support").
  DIR_APP_SUPPORT,
  // Where the native-messaging host manifests of the user and of the system
  // are looked up.
  DIR_USER_NATIVE_MESSAGING,
  DIR_NATIVE_MESSAGING,

  PATH_END
};

// Registers the provider of the keys above (once per process).
void RegisterPathProvider();

}  // namespace durezevi

#endif  // REDOZE_BROWSER_COMMON_DUREZEVI_PATHS_H_
