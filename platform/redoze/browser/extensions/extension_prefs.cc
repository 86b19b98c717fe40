/*
 * Reads and writes per-extension values in one dictionary preference, laid out as identifier, then
 * key, then value. Nothing is cached: each read goes to the PrefService and each write goes
 * through a scoped update, so readers see the latest state. All access is bound to one sequence.
 */
#include "redoze/browser/extensions/extension_prefs.h"

#include <utility>

#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"

namespace extensions {

ExtensionPrefs::ExtensionPrefs(PrefService* prefs) : prefs_(prefs) {}

ExtensionPrefs::~ExtensionPrefs() = default;

bool ExtensionPrefs::HasEntry(const std::string& id) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return prefs_->GetDict(kExtensionsSettingsPref).FindDict(id) != nullptr;
}

const base::Value* ExtensionPrefs::GetExtensionPref(const std::string& id,
                                                    const std::string& key) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::Value::Dict* entry = prefs_->GetDict(kExtensionsSettingsPref).FindDict(id);
  // Points into the stored dictionary, so use or copy it before the preferences change. Null means
  // either no entry or no such key.
  return entry ? entry->Find(key) : nullptr;
}

void ExtensionPrefs::UpdateExtensionPref(const std::string& id, const std::string& key,
                                         base::Value value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ScopedDictPrefUpdate update(prefs_, kExtensionsSettingsPref);
  // Creates the extension's entry on its first write; its other keys are kept.
  base::Value::Dict* entry = update->EnsureDict(id);
  entry->Set(key, std::move(value));
}

void ExtensionPrefs::DeleteExtensionPrefs(const std::string& id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Returns before opening an update, so that removing an unknown identifier does not count as a
  // change to the preference.
  if (!HasEntry(id)) {
    return;
  }
  ScopedDictPrefUpdate update(prefs_, kExtensionsSettingsPref);
  update->Remove(id);
}

std::vector<std::string> ExtensionPrefs::GetExtensionIdsWithPref(const std::string& key) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<std::string> ids;
  for (const auto [id, entry] : prefs_->GetDict(kExtensionsSettingsPref)) {
    // Entries that are not dictionaries are passed over. The identifiers are copied, so the list
    // outlives later changes.
    if (entry.is_dict() && entry.GetDict().Find(key)) {
      ids.push_back(id);
    }
  }
  return ids;
}

}  // namespace extensions
