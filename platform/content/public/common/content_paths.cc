/*
 * Answers the content layer's path keys for base::PathService by forwarding to its base keys.
 */
#include "content/public/common/content_paths.h"

#include "base/base_paths.h"
#include "base/files/file_path.h"
#include "base/path_service.h"

namespace content {
namespace {

bool PathProvider(int key, base::FilePath* result) {
  switch (key) {
    case CHILD_PROCESS_EXE:
      return base::PathService::Get(base::FILE_EXE, result);
    default:
      return false;
  }
}

}  // namespace

void RegisterPathProvider() {
  // The keys run from 4000 up to PATH_END, 4001, which names no path.
  base::PathService::RegisterProvider(&PathProvider, PATH_START, PATH_END);
}

}  // namespace content
