/*
 * Translates between the in-memory shortcut map and the two preference dictionaries. Reading
 * filters out what it cannot use and leaves the stored data as it is. Each writer goes through
 * EnsureList, so a command it touches has a list afterwards, even if an empty one. No state is
 * kept here: a caller that holds its own copy of the shortcuts must update that as well.
 */
#include "browser/ui/keyboard_shortcuts/accelerator_pref_manager.h"

#include <string>

#include "base/strings/string_number_conversions.h"
#include "base/values.h"
#include "browser/ui/commander/palette_command_ids.h"
#include "browser/ui/keyboard_shortcuts/accelerator_parsing.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"

namespace commands {
namespace {

// The reference points into `dict`, so use it before the dictionary is changed again.
base::Value::List& EnsureList(base::Value::Dict& dict, int command_id) {
  const std::string key = base::NumberToString(command_id);
  if (base::Value::List* list = dict.FindList(key)) {
    return *list;
  }
  return *dict.Set(key, base::Value::List())->GetIfList();
}

void EraseText(base::Value::List& list, const std::string& text) {
  for (auto it = list.begin(); it != list.end();) {
    it = (it->is_string() && it->GetString() == text) ? list.erase(it) : std::next(it);
  }
}

}  // namespace

void RegisterAcceleratorPrefs(user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterDictionaryPref(kAcceleratorsPref);
  registry->RegisterDictionaryPref(kDefaultAcceleratorsPref);
}

KnownCommandSet GetKnownCommandSet() {
  return KnownCommandSet(commander::kPaletteCommandIds.begin(),
                         commander::kPaletteCommandIds.end());
}

Accelerators ReadAcceleratorPref(const PrefService* prefs, const char* pref_name,
                                 const KnownCommandSet& known) {
  Accelerators result;
  for (const auto [key, value] : prefs->GetDict(pref_name)) {
    int command_id = 0;
    // The whole key must convert: "12x" is refused although it starts with a number.
    if (!base::StringToInt(key, &command_id) || !known.contains(command_id)) {
      continue;
    }
    const base::Value::List* list = value.GetIfList();
    if (!list) {
      continue;
    }
    for (const base::Value& text : *list) {
      const std::string* string = text.GetIfString();
      if (!string) {
        continue;
      }
      if (std::optional<ui::Accelerator> accelerator = AcceleratorFromCodeString(*string)) {
        result[command_id].push_back(*accelerator);
      }
    }
  }
  return result;
}

void WriteDefaultAcceleratorPref(PrefService* prefs, const Accelerators& defaults) {
  ScopedDictPrefUpdate update(prefs, kDefaultAcceleratorsPref);
  // Commands that no longer have defaults must not keep a stale list.
  update->clear();
  for (const auto& [command_id, accelerators] : defaults) {
    base::Value::List& list = EnsureList(*update, command_id);
    for (const ui::Accelerator& accelerator : accelerators) {
      list.Append(AcceleratorToCodeString(accelerator));
    }
  }
}

void ClearCommandAcceleratorsPref(PrefService* prefs, int command_id) {
  ScopedDictPrefUpdate update(prefs, kAcceleratorsPref);
  // Leaves an empty list under the id, which reads back the same as no entry.
  EnsureList(*update, command_id).clear();
}

void AddCommandAcceleratorPref(PrefService* prefs, int command_id,
                               const ui::Accelerator& accelerator) {
  const std::string text = AcceleratorToCodeString(accelerator);
  ScopedDictPrefUpdate update(prefs, kAcceleratorsPref);
  base::Value::List& list = EnsureList(*update, command_id);
  // Dropping the old copy first keeps a text single and moves it to the end: A, B plus A gives B,
  // A.
  EraseText(list, text);
  list.Append(text);
}

void RemoveCommandAcceleratorPref(PrefService* prefs, int command_id,
                                  const ui::Accelerator& accelerator) {
  ScopedDictPrefUpdate update(prefs, kAcceleratorsPref);
  EraseText(EnsureList(*update, command_id), AcceleratorToCodeString(accelerator));
}

}  // namespace commands
