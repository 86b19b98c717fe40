/*
 * Keeps the expiring decisions in a nested map by type and key, and copies each change into the
 * preference. Load fills the map once, at construction. Later every change goes to the map first
 * and then through Write, which reads the new state back from the map, so that order must be kept.
 * The removals by time or domain differ only in the key range they hand to RemoveRange.
 */
#include "components/permissions/permission_expirations.h"

#include <utility>

#include "base/logging.h"
#include "base/values.h"
#include "components/durezevi_content_settings/core/browser/website_settings_info.h"
#include "components/durezevi_content_settings/core/browser/website_settings_registry.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"

namespace permissions {
namespace {

// These names are part of the stored form; with another name, records already saved would no
// longer be read.
constexpr char kRequestingOrigin[] = "ro";
constexpr char kEmbeddingOrigin[] = "eo";
constexpr char kContentSetting[] = "cs";

// Null for a type the registry does not have; Write checks for it.
const content_settings::WebsiteSettingsInfo* InfoOf(ContentSettingsType type) {
  return content_settings::WebsiteSettingsRegistry::GetInstance()->Get(type);
}

base::Value::List ToList(const PermissionExpirations::ExpiringPermissions& records) {
  base::Value::List list;
  for (const PermissionOrigins& record : records) {
    base::Value::Dict entry;
    entry.Set(kRequestingOrigin, record.requesting_origin().spec());
    // An embedding origin is written only when it differs from the requesting one, so its absence
    // on load is normal.
    if (record.embedding_origin() && *record.embedding_origin() != record.requesting_origin()) {
      entry.Set(kEmbeddingOrigin, record.embedding_origin()->spec());
    }
    entry.Set(kContentSetting, static_cast<int>(record.content_setting()));
    list.Append(std::move(entry));
  }
  return list;
}

// An element that is no dictionary or has no requesting origin is skipped. An embedding origin
// that is not text counts as absent, and a missing or non-integer setting as allow.
PermissionExpirations::ExpiringPermissions FromList(const base::Value::List& list) {
  PermissionExpirations::ExpiringPermissions records;
  for (const base::Value& element : list) {
    const base::Value::Dict* entry = element.GetIfDict();
    const std::string* requesting = entry ? entry->FindString(kRequestingOrigin) : nullptr;
    if (!requesting) {
      continue;
    }
    std::optional<GURL> embedding;
    if (const std::string* spec = entry->FindString(kEmbeddingOrigin)) {
      embedding = GURL(*spec);
    }
    const std::optional<int> setting = entry->FindInt(kContentSetting);
    records.emplace_back(GURL(*requesting), std::move(embedding),
                         static_cast<ContentSetting>(setting.value_or(CONTENT_SETTING_ALLOW)));
  }
  return records;
}

}  // namespace

PermissionExpirations::PermissionExpirations(PrefService* prefs) : prefs_(prefs) {
  Load();
}

PermissionExpirations::~PermissionExpirations() = default;

void PermissionExpirations::Load() {
  // 1.
  if (!prefs_) {
    return;
  }
  // 2.
  std::vector<std::string> unknown_types;
  const base::Value::Dict& stored = prefs_->GetDict(kPermissionLifetimeExpirationsPref);
  for (const auto [type_name, type_value] : stored) {
    const base::Value::Dict* keys = type_value.GetIfDict();
    if (!keys) {
      continue;
    }
    const content_settings::WebsiteSettingsInfo* info =
        content_settings::WebsiteSettingsRegistry::GetInstance()->GetByName(type_name);
    if (!info) {
      unknown_types.push_back(type_name);
      continue;
    }
    KeyMap key_map;
    for (const auto [key_text, key_value] : *keys) {
      const base::Value::List* list = key_value.GetIfList();
      if (!list) {
        continue;
      }
      ExpiringPermissions records = FromList(*list);
      // A key whose records were all skipped gets no entry, which keeps empty lists out of the
      // map.
      if (!records.empty()) {
        // When two texts give one key, the first read wins.
        key_map.emplace(PermissionExpirationKey::FromString(key_text), std::move(records));
      }
    }
    if (!key_map.empty()) {
      expirations_[info->type()] = std::move(key_map);
    }
  }
  // 3.
  if (!unknown_types.empty()) {
    LOG(WARNING) << "PermissionExpirations::Load drops " << unknown_types.size()
                 << " entries of unknown types";
    ScopedDictPrefUpdate update(prefs_, kPermissionLifetimeExpirationsPref);
    for (const std::string& name : unknown_types) {
      update->Remove(name);
    }
  }
}

// `keys` names what changed, and the map decides what happens to each: a key still there has its
// whole list rewritten, a key gone from the map is removed from the preference. Other keys of the
// type are left as stored.
void PermissionExpirations::Write(ContentSettingsType type,
                                  const std::vector<PermissionExpirationKey>& keys) {
  // 1.
  const content_settings::WebsiteSettingsInfo* info = InfoOf(type);
  if (!prefs_ || !info) {
    return;
  }
  // 2.
  ScopedDictPrefUpdate update(prefs_, kPermissionLifetimeExpirationsPref);
  // 3.
  auto type_it = expirations_.find(type);
  // A type without records loses its whole entry, together with any damaged content that Load had
  // left under it.
  if (type_it == expirations_.end()) {
    update->Remove(info->name());
    return;
  }
  // 4.
  for (const PermissionExpirationKey& key : keys) {
    auto key_it = type_it->second.find(key);
    if (key_it != type_it->second.end() && !key_it->second.empty()) {
      // EnsureDict replaces a stored value that is no dictionary, so damaged content under a known
      // type gives way at the first write.
      base::Value::Dict* type_dict = update->EnsureDict(info->name());
      type_dict->Set(key.ToString(), ToList(key_it->second));
    } else if (base::Value::Dict* type_dict = update->FindDict(info->name())) {
      type_dict->Remove(key.ToString());
    }
  }
}

void PermissionExpirations::AddExpiringPermission(ContentSettingsType type,
                                                  const PermissionExpirationKey& key,
                                                  PermissionOrigins origins) {
  // Creates the type and the key on first use. Records are appended without a check for
  // duplicates.
  expirations_[type][key].push_back(std::move(origins));
  Write(type, {key});
}

bool PermissionExpirations::RemoveExpiringPermissions(
    ContentSettingsType type, const std::function<bool(const PermissionOrigins&)>& predicate) {
  // 1.
  auto type_it = expirations_.find(type);
  if (type_it == expirations_.end()) {
    return false;
  }
  // 2.
  std::vector<PermissionExpirationKey> changed;
  KeyMap& keys = type_it->second;
  for (auto key_it = keys.begin(); key_it != keys.end();) {
    ExpiringPermissions& records = key_it->second;
    const size_t before = records.size();
    // Keeps the order of the records that stay.
    std::erase_if(records, predicate);
    if (records.size() != before) {
      changed.push_back(key_it->first);
    }
    key_it = records.empty() ? keys.erase(key_it) : std::next(key_it);
  }
  // 3.
  if (changed.empty()) {
    return false;
  }
  // Must come before Write, which takes a type missing from the map as the sign to drop its entry.
  // `keys` dangles from here on.
  if (keys.empty()) {
    expirations_.erase(type_it);
  }
  Write(type, changed);
  return true;
}

// `range` is called once per type and must return iterators into the map it is given. The records
// are copied out before the keys are erased.
PermissionExpirations::ExpiredPermissions PermissionExpirations::RemoveRange(
    const std::function<std::pair<KeyMap::iterator, KeyMap::iterator>(KeyMap&)>& range) {
  ExpiredPermissions expired;
  for (auto type_it = expirations_.begin(); type_it != expirations_.end();) {
    // Copied because `type_it` has moved on, and its node may be gone, by the time Write runs.
    const ContentSettingsType type = type_it->first;
    auto [first, last] = range(type_it->second);
    std::vector<PermissionExpirationKey> removed;
    for (auto key_it = first; key_it != last; ++key_it) {
      // Reached only when a key is taken, so a type that loses nothing does not appear in the
      // result.
      ExpiringPermissions& into = expired[type];
      into.insert(into.end(), key_it->second.begin(), key_it->second.end());
      removed.push_back(key_it->first);
    }
    type_it->second.erase(first, last);
    type_it = type_it->second.empty() ? expirations_.erase(type_it) : std::next(type_it);
    if (!removed.empty()) {
      Write(type, removed);
    }
  }
  return expired;
}

PermissionExpirations::ExpiredPermissions PermissionExpirations::RemoveExpiredPermissions(
    base::Time time) {
  const PermissionExpirationKey bound = PermissionExpirationKey::ForTime(time);
  return RemoveRange([&bound](KeyMap& keys) {
    // With keys 1000, 2000 and 3000 and a time of 2000, upper_bound points at 3000 and the first
    // two go. Domain keys stay even for the largest time, as their non-empty domain sorts after
    // the bound.
    return std::make_pair(keys.begin(), keys.upper_bound(bound));
  });
}

PermissionExpirations::ExpiredPermissions PermissionExpirations::RemoveExpiredPermissions(
    const std::string& domain) {
  const PermissionExpirationKey key = PermissionExpirationKey::ForDomain(domain);
  return RemoveRange([&key](KeyMap& keys) {
    auto it = keys.find(key);
    // One key or, when the domain is unknown to this type, an empty range.
    return std::make_pair(it, it == keys.end() ? it : std::next(it));
  });
}

PermissionExpirations::ExpiredPermissions PermissionExpirations::RemoveAllDomainPermissions() {
  // The largest time with an empty domain sorts directly before the first named domain, so
  // upper_bound lands on it and also leaves a time key at the largest time alone.
  const PermissionExpirationKey bound = PermissionExpirationKey::ForDomain(std::string());
  return RemoveRange([&bound](KeyMap& keys) {
    return std::make_pair(keys.upper_bound(bound), keys.end());
  });
}

}  // namespace permissions
