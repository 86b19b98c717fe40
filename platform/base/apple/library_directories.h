// The Library folders of the two search domains: the machine's
// ("/Library") and the user's ("~/Library"). Stands in for the system's
// directory lookup for the Library directory.
#ifndef BASE_APPLE_LIBRARY_DIRECTORIES_H_
#define BASE_APPLE_LIBRARY_DIRECTORIES_H_

#include "base/files/file_path.h"

namespace base::apple {

enum class LibraryDomain { kSystem, kUser };

// False when the domain's folder cannot be found (no home directory for
// the user's).
[[nodiscard]] bool GetLibraryDirectory(LibraryDomain domain, FilePath* result);

// Tests point a domain elsewhere; an empty path restores the system's.
void SetLibraryDirectoryForTesting(LibraryDomain domain, const FilePath& path);

}  // namespace base::apple

#endif  // BASE_APPLE_LIBRARY_DIRECTORIES_H_
