/*
 * Keeps local storage in memory as a map from storage key to area, each area holding its string
 * pairs and a running byte count. Callers bind an area once and then read and write it directly,
 * while the control finds areas and erases them in bulk.
 */
#include "content/public/browser/local_storage_control.h"

namespace content {

StorageArea::StorageArea() = default;
StorageArea::~StorageArea() = default;

bool StorageArea::Put(const std::string& key, const std::string& value) {
  auto it = entries_.find(key);
  const size_t old_size = it == entries_.end() ? 0 : key.size() + it->second.size();
  // Takes out the old pair before adding the new one, so an overwrite is charged only for the
  // difference: replacing k=abc (4 bytes) with k=hello gives 4 - 4 + 1 + 5 = 6. A total of exactly
  // the limit is still accepted.
  const size_t new_bytes = bytes_ - old_size + key.size() + value.size();
  if (new_bytes > kMaxBytesPerArea) {
    return false;
  }
  entries_[key] = value;
  bytes_ = new_bytes;
  last_modified_ = base::Time::Now();
  return true;
}

std::optional<std::string> StorageArea::Get(const std::string& key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void StorageArea::Delete(const std::string& key) {
  auto it = entries_.find(key);
  // Deleting an absent key leaves the modification time alone.
  if (it != entries_.end()) {
    bytes_ -= key.size() + it->second.size();
    entries_.erase(it);
    last_modified_ = base::Time::Now();
  }
}

LocalStorageControl::LocalStorageControl() = default;
LocalStorageControl::~LocalStorageControl() = default;

StorageArea* LocalStorageControl::BindStorageArea(const StorageKey& key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The lookup inserts an empty slot for a new key, filled just below. The map keeps ownership, so
  // the returned pointer is good until a deletion erases the area.
  std::unique_ptr<StorageArea>& area = areas_[key];
  if (!area) {
    area = std::make_unique<StorageArea>();
  }
  return area.get();
}

const StorageArea* LocalStorageControl::FindStorageArea(const StorageKey& key) const {
  auto it = areas_.find(key);
  return it == areas_.end() ? nullptr : it->second.get();
}

size_t LocalStorageControl::DeleteStorageForOrigin(const url::Origin& origin) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string serialized = origin.Serialize();
  return std::erase_if(areas_, [&serialized](const auto& entry) {
    return entry.first.origin == serialized;
  });
}

size_t LocalStorageControl::DeleteEphemeralStorage(const std::string& top_level_domain) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return std::erase_if(areas_, [&top_level_domain](const auto& entry) {
    return entry.first.ephemeral_top_level_domain == top_level_domain;
  });
}

size_t LocalStorageControl::DeleteStorageMatching(const AreaPredicate& predicate) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The predicate runs while the map is being walked, so it must not bind or delete areas itself.
  return std::erase_if(areas_, [&predicate](const auto& entry) {
    return predicate.Run(entry.first, *entry.second);
  });
}

}  // namespace content
