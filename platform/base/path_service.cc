#include "base/path_service.h"

#include <map>
#include <mutex>
#include <vector>

#include "base/base_paths.h"
#include "base/files/file_util.h"
#include "base/logging.h"

namespace base {
namespace {

struct Provider {
  PathService::ProviderFunc func;
  int key_start;
  int key_end;
};

// Keys to paths. Providers are asked anew each time (paths such as the
// current directory change); overrides stay until removed.
struct PathData {
  std::mutex lock;
  std::map<int, FilePath> overrides;
  std::vector<Provider> providers{{&PathProvider, PATH_START, PATH_END}};
};

PathData& GetPathData() {
  static PathData* data = new PathData();
  return *data;
}

}  // namespace

// static
bool PathService::Get(int key, FilePath* path) {
  DCHECK(path);
  PathData& data = GetPathData();
  std::vector<Provider> providers;
  {
    std::lock_guard<std::mutex> hold(data.lock);
    auto it = data.overrides.find(key);
    if (it != data.overrides.end()) {
      *path = it->second;
      return true;
    }
    providers = data.providers;
  }
  // The newest provider of a range is asked first. Providers run without
  // the lock: they may ask for other keys.
  for (auto it = providers.rbegin(); it != providers.rend(); ++it) {
    if (key < it->key_start || key >= it->key_end) {
      continue;
    }
    FilePath result;
    if (it->func(key, &result)) {
      *path = result;
      return true;
    }
  }
  return false;
}

// static
FilePath PathService::CheckedGet(int key) {
  FilePath path;
  CHECK(Get(key, &path)) << "no path for key " << key;
  return path;
}

// static
bool PathService::Override(int key, const FilePath& path) {
  return OverrideAndCreateIfNeeded(key, path, /*is_absolute=*/false,
                                   /*create=*/true);
}

// static
bool PathService::OverrideAndCreateIfNeeded(int key, const FilePath& path,
                                            bool is_absolute, bool create) {
  FilePath file_path = path;
  // Create first: making a path absolute needs it to exist.
  if (create && !PathExists(file_path) && !CreateDirectory(file_path)) {
    return false;
  }
  if (!is_absolute) {
    file_path = MakeAbsoluteFilePath(file_path);
    if (file_path.empty()) {
      return false;
    }
  }
  if (!file_path.IsAbsolute()) {
    LOG(ERROR) << "PathService: override of key " << key
               << " is not absolute: " << file_path;
    return false;
  }
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> hold(data.lock);
  data.overrides.insert_or_assign(key, file_path);
  return true;
}

// static
bool PathService::RemoveOverrideForTests(int key) {
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> hold(data.lock);
  return data.overrides.erase(key) > 0;
}

// static
bool PathService::IsOverriddenForTesting(int key) {
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> hold(data.lock);
  return data.overrides.count(key) > 0;
}

// static
void PathService::RegisterProvider(ProviderFunc provider, int key_start,
                                   int key_end) {
  DCHECK(provider);
  DCHECK_LT(key_start, key_end);
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> hold(data.lock);
  for (const Provider& existing : data.providers) {
    // Registering the same provider twice (start-up run again in a test)
    // changes nothing.
    if (existing.func == provider && existing.key_start == key_start &&
        existing.key_end == key_end) {
      return;
    }
  }
  data.providers.push_back({provider, key_start, key_end});
}

}  // namespace base
