// What a profile stores about each extension it has had, by identifier,
// under the profile preference "extensions.settings" (one dictionary per
// extension). An extension keeps its entry while unloaded; only deleting
// its preferences removes it.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_EXTENSIONS_EXTENSION_PREFS_H_
#define REDOZE_BROWSER_EXTENSIONS_EXTENSION_PREFS_H_

#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/values.h"
#include "components/keyed_service/core/keyed_service.h"

class PrefService;

namespace extensions {

inline constexpr char kExtensionsSettingsPref[] = "extensions.settings";
// Set for an extension that may read file: addresses.
inline constexpr char kAllowFileAccessPref[] = "newAllowFileAccess";

class ExtensionPrefs : public KeyedService {
 public:
  // `prefs`: the profile's, with "extensions.settings" registered; outlives
  // this object.
  explicit ExtensionPrefs(PrefService* prefs);
  ExtensionPrefs(const ExtensionPrefs&) = delete;
  ExtensionPrefs& operator=(const ExtensionPrefs&) = delete;
  ~ExtensionPrefs() override;

  // Whether `id` has an entry (it was installed at some time).
  bool HasEntry(const std::string& id) const;
  // The entry's value under `key`; null when there is none.
  const base::Value* GetExtensionPref(const std::string& id, const std::string& key) const;
  // Stores `value` under `key` in the entry of `id`, making the entry.
  void UpdateExtensionPref(const std::string& id, const std::string& key, base::Value value);
  // Removes the whole entry of `id`; nothing happens without one.
  void DeleteExtensionPrefs(const std::string& id);
  // The identifiers whose entry holds `key`.
  std::vector<std::string> GetExtensionIdsWithPref(const std::string& key) const;

  base::WeakPtr<ExtensionPrefs> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  PrefService* const prefs_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ExtensionPrefs> weak_factory_{this};
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_EXTENSION_PREFS_H_
