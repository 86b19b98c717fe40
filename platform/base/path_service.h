// Well-known paths by key ("the running executable", "the user's home"),
// with overrides. Libraries register providers for their own key ranges;
// an override set at start-up (or by a test) wins over every provider.
//
// Thread-safe. Overrides are meant to be set early, before other threads
// ask for the same key.
#ifndef BASE_PATH_SERVICE_H_
#define BASE_PATH_SERVICE_H_

#include "base/files/file_path.h"

namespace base {

class PathService {
 public:
  PathService() = delete;

  // The path of `key`. Returns false (and leaves `path` alone) when no
  // override and no provider gives one.
  [[nodiscard]] static bool Get(int key, FilePath* path);

  // The path of `key`; CHECKs that there is one. Only for keys whose
  // provider cannot fail.
  static FilePath CheckedGet(int key);

  // Makes `key` answer `path` from now on. Creates the directory when it is
  // missing and makes the path absolute. Returns false, and changes
  // nothing, when either fails.
  static bool Override(int key, const FilePath& path);

  // As Override(), with the two steps chosen: `is_absolute` says the path
  // is absolute already (it is taken as it is, and need not exist);
  // `create` asks for the directory to be created when missing.
  static bool OverrideAndCreateIfNeeded(int key, const FilePath& path,
                                        bool is_absolute, bool create);

  // Drops the override of `key`; false when there was none.
  static bool RemoveOverrideForTests(int key);

  // Whether `key` has an override.
  static bool IsOverriddenForTesting(int key);

  // A provider answers the keys in [key_start, key_end) or returns false.
  using ProviderFunc = bool (*)(int key, FilePath* result);
  static void RegisterProvider(ProviderFunc provider, int key_start,
                               int key_end);
};

}  // namespace base

#endif  // BASE_PATH_SERVICE_H_
