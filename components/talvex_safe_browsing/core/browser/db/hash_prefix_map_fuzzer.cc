// Fills a hash-prefix map from arbitrary groups and checks its lookups
// against a linear search, and that saving it into a store record lends
// its bytes out and gives every one of them back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "components/talvex_safe_browsing/core/browser/db/hash_prefix_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using talvex_safe_browsing::InMemoryHashPrefixMap;
  // Input: a list of (size byte 4..32, count byte, count prefixes) groups,
  // then the full hashes to look up (32 bytes each).
  std::map<size_t, std::vector<std::string>> groups;
  size_t at = 0;
  while (at + 2 <= size && data[at] != 0) {
    const size_t prefix_size = 4 + data[at] % 29;
    const size_t count = data[at + 1];
    at += 2;
    for (size_t i = 0; i < count && at + prefix_size <= size; ++i, at += prefix_size) {
      groups[prefix_size].emplace_back(reinterpret_cast<const char*>(data + at), prefix_size);
    }
  }
  InMemoryHashPrefixMap map;
  for (auto& [prefix_size, prefixes] : groups) {
    std::sort(prefixes.begin(), prefixes.end());
    std::string bytes;
    for (const std::string& p : prefixes) bytes += p;
    map.Append(prefix_size, bytes);
  }
  std::vector<std::string> lookups;
  for (; at + 32 <= size; at += 32) {
    lookups.emplace_back(reinterpret_cast<const char*>(data + at), 32);
  }
  // Every stored prefix, padded, must be found too.
  for (const auto& [prefix_size, prefixes] : groups) {
    for (const std::string& p : prefixes) lookups.push_back(p + std::string(32 - p.size(), '\xff'));
  }
  for (const std::string& full_hash : lookups) {
    const std::string found = map.FindPrefix(full_hash);
    bool any = false;
    for (const auto& [prefix_size, prefixes] : groups) {
      const std::string head = full_hash.substr(0, prefix_size);
      if (std::binary_search(prefixes.begin(), prefixes.end(), head)) {
        any = true;
        if (found.size() == prefix_size && found != head) abort();
      }
    }
    if (any != !found.empty()) abort();
    if (!found.empty() && full_hash.compare(0, found.size(), found) != 0) abort();
  }
  const auto before = map.GetView();
  std::map<size_t, std::string> copy;
  for (const auto& [prefix_size, group] : before) copy[prefix_size] = std::string(group);
  {
    talvex_safe_browsing::V4StoreFileFormat record;
    auto guard = map.WriteToDisk(&record);
    if (!guard) abort();
    talvex_safe_browsing::V4StoreFileFormat parsed;
    if (!parsed.ParseFromString(record.SerializeAsString())) abort();
    size_t total = 0;
    for (const auto& addition : parsed.list_update_response().additions()) {
      total += addition.raw_hashes().raw_hashes().size();
    }
    size_t expected = 0;
    for (const auto& [prefix_size, group] : copy) expected += group.size();
    if (total != expected) abort();
  }
  for (const auto& [prefix_size, group] : copy) {
    if (map.GetPrefixes(prefix_size) != group) abort();
  }
  return 0;
}
