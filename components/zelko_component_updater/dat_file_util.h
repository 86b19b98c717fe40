// Reads a component's data file whole. Both block: call them on a sequence
// that may block.
#ifndef COMPONENTS_ZELKO_COMPONENT_UPDATER_DAT_FILE_UTIL_H_
#define COMPONENTS_ZELKO_COMPONENT_UPDATER_DAT_FILE_UTIL_H_

#include <cstdint>
#include <string>
#include <vector>

namespace base {
class FilePath;
}

namespace zelko_component_updater {

using DATFileDataBuffer = std::vector<unsigned char>;

// The file's exact bytes; empty when it is missing, empty, too large or
// cannot be read whole (a short read is an error, never padding).
DATFileDataBuffer GetDATFileData(const base::FilePath& file_path);

// The file's text; empty when it cannot be read.
std::string GetDATFileAsString(const base::FilePath& file_path);

}  // namespace zelko_component_updater

#endif  // COMPONENTS_ZELKO_COMPONENT_UPDATER_DAT_FILE_UTIL_H_
