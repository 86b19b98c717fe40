// Applies arbitrary list-update answers to a store holding a few prefixes.
// An update either fails, or yields groups that are sorted, hold every
// prefix the answer added and, without removals, every old one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/logging.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_store.h"

namespace talvex_safe_browsing {
namespace {

void ApplyOne(const ListUpdateResponse& response) {
  InMemoryHashPrefixMap old_map;
  old_map.Append(4, std::string("\x00\x00\x00\x05" "abcd" "wxyz", 12));
  old_map.Append(8, "bbbbbbbbcccccccc");
  V4Store new_store(nullptr, base::FilePath("/nonexistent/TalvexUrlMalware.store"));
  const bool partial = response.response_type() == PARTIAL_UPDATE;
  InMemoryHashPrefixMap empty;
  const ApplyUpdateResult result = V4Store::ProcessUpdate(
      &new_store, "SafeBrowsing.Fuzz", partial ? static_cast<const HashPrefixMap&>(old_map) : empty,
      std::make_unique<ListUpdateResponse>(response), /*delay_checksum_check=*/false);
  if (result != APPLY_UPDATE_SUCCESS) return;
  for (const auto& [size, group] : new_store.hash_prefix_map().GetView()) {
    if (!IsGroupSorted(group, size)) abort();
  }
  // Without removals every old prefix of a partial update stays, and every
  // raw addition is found.
  auto found = [&](std::string_view prefix) {
    std::string full_hash(prefix);
    full_hash.resize(32, '\xff');
    return new_store.hash_prefix_map().FindPrefix(full_hash).size() >= 4;
  };
  if (partial && response.removals_size() != 1) {
    for (const auto& [size, group] : old_map.GetView()) {
      for (size_t i = 0; i < group.size(); i += size) {
        if (!found(group.substr(i, size))) abort();
      }
    }
  }
  for (const ThreatEntrySet& addition : response.additions()) {
    if (addition.compression_type() != RAW) continue;
    const std::string& bytes = addition.raw_hashes().raw_hashes();
    const size_t prefix_size = static_cast<size_t>(addition.raw_hashes().prefix_size());
    for (size_t i = 0; i + prefix_size <= bytes.size(); i += prefix_size) {
      if (!found(std::string_view(bytes).substr(i, prefix_size))) abort();
    }
  }
  if (new_store.state() != response.new_client_state()) abort();
}

}  // namespace
}  // namespace talvex_safe_browsing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  logging::SetMinLogLevel(logging::LOGGING_FATAL);
  talvex_safe_browsing::FetchThreatListUpdatesResponse response;
  if (!response.ParseFromArray(data, static_cast<int>(size))) return 0;
  for (const auto& list : response.list_update_responses()) {
    talvex_safe_browsing::ApplyOne(list);
  }
  return 0;
}
