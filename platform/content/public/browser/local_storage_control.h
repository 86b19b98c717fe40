// The DOM storage of one storage partition: a local-storage area per
// storage key (the origin, plus the top-level site for cross-site frames,
// plus a first-party ephemeral storage token while one is in force), and
// deletion by origin or by top-level domain. Areas hold string pairs in
// memory, bounded as pages' storage is: at most kMaxBytesPerArea of keys
// and values per area.
//
// Owned by its StoragePartition; UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_LOCAL_STORAGE_CONTROL_H_
#define CONTENT_PUBLIC_BROWSER_LOCAL_STORAGE_CONTROL_H_

#include <compare>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

// Whose storage: an origin, under a top-level site when it is a cross-site
// frame's (an ephemeral area), or under a first-party ephemeral token.
struct StorageKey {
  static StorageKey CreateFirstParty(const url::Origin& origin) {
    StorageKey key;
    key.origin = origin.Serialize();
    return key;
  }
  // Cross-site storage of `origin` under the top-level `top_level_domain`.
  static StorageKey CreateEphemeral(const url::Origin& origin, std::string top_level_domain) {
    StorageKey key;
    key.origin = origin.Serialize();
    key.ephemeral_top_level_domain = std::move(top_level_domain);
    return key;
  }

  friend auto operator<=>(const StorageKey&, const StorageKey&) = default;
  friend bool operator==(const StorageKey&, const StorageKey&) = default;

  std::string origin;
  std::string ephemeral_top_level_domain;
  std::string first_party_ephemeral_token;
};

class StorageArea {
 public:
  static constexpr size_t kMaxBytesPerArea = 10 * 1024 * 1024;

  StorageArea();
  StorageArea(const StorageArea&) = delete;
  StorageArea& operator=(const StorageArea&) = delete;
  ~StorageArea();

  // False (nothing changed) when the area would grow past its limit.
  [[nodiscard]] bool Put(const std::string& key, const std::string& value);
  std::optional<std::string> Get(const std::string& key) const;
  void Delete(const std::string& key);
  const std::map<std::string, std::string>& GetAll() const { return entries_; }
  // When a page last changed the area (its creation before that).
  base::Time last_modified() const { return last_modified_; }

 private:
  std::map<std::string, std::string> entries_;
  base::Time last_modified_ = base::Time::Now();
  size_t bytes_ = 0;
};

class LocalStorageControl {
 public:
  LocalStorageControl();
  LocalStorageControl(const LocalStorageControl&) = delete;
  LocalStorageControl& operator=(const LocalStorageControl&) = delete;
  ~LocalStorageControl();

  // The key's area, made on first use.
  StorageArea* BindStorageArea(const StorageKey& key);
  // The area when it exists and holds something; never makes one.
  const StorageArea* FindStorageArea(const StorageKey& key) const;

  // Deletes the areas of `origin` (first-party and cross-site ones).
  size_t DeleteStorageForOrigin(const url::Origin& origin);
  // Deletes every cross-site area under the top-level domain.
  size_t DeleteEphemeralStorage(const std::string& top_level_domain);
  // Deletes every area for which `predicate` holds; answers how many.
  using AreaPredicate =
      base::RepeatingCallback<bool(const StorageKey& key, const StorageArea& area)>;
  size_t DeleteStorageMatching(const AreaPredicate& predicate);
  size_t area_count() const { return areas_.size(); }

 private:
  std::map<StorageKey, std::unique_ptr<StorageArea>> areas_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_LOCAL_STORAGE_CONTROL_H_
