// Keys of the paths the base library knows, for base::PathService.
#ifndef BASE_BASE_PATHS_H_
#define BASE_BASE_PATHS_H_

namespace base {

class FilePath;

enum BasePathKey {
  PATH_START = 0,

  DIR_CURRENT,  // The current working directory.
  DIR_EXE,      // The directory of the running executable.
  DIR_TEMP,     // The system's temporary directory.
  DIR_HOME,     // The user's home directory.
  FILE_EXE,     // The running executable.

  PATH_END
};

// The provider of the keys above; PathService asks it last.
bool PathProvider(int key, FilePath* result);

}  // namespace base

#endif  // BASE_BASE_PATHS_H_
