// Reads arbitrary bytes as a store file. A read either succeeds, leaving a
// store whose every group is sorted and answers lookups of its own
// prefixes, or fails with the store left empty.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  logging::SetMinLogLevel(logging::LOGGING_FATAL);
  static base::ScopedTempDir* dir = [] {
    auto* d = new base::ScopedTempDir();
    if (!d->CreateUniqueTempDir()) abort();
    return d;
  }();
  const base::FilePath path = dir->GetPath().Append("TalvexUrlMalware.store");
  if (!base::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size))) {
    abort();
  }
  talvex_safe_browsing::V4Store store(nullptr, path);
  const talvex_safe_browsing::StoreReadResult result = store.ReadFromDisk();
  const auto view = store.hash_prefix_map().GetView();
  if (result != talvex_safe_browsing::READ_SUCCESS) {
    for (const auto& [prefix_size, group] : view) {
      if (!group.empty()) abort();
    }
    return 0;
  }
  store.VerifyChecksum();
  for (const auto& [prefix_size, group] : view) {
    if (prefix_size < 4 || prefix_size > 32 || group.size() % prefix_size != 0) abort();
    for (size_t i = 0; i < group.size(); i += prefix_size) {
      std::string full_hash(group.substr(i, prefix_size));
      full_hash.resize(32, '\0');
      if (store.FindPrefix(full_hash).empty()) abort();
    }
  }
  return 0;
}
