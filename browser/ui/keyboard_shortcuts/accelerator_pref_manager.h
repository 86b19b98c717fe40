// The keyboard shortcuts in the profile's preferences:
// "zelko.accelerators" (the user's current shortcuts) and
// "zelko.default_accelerators" (the defaults last applied), each a
// dictionary from a command id in decimal to a list of code-form texts, in
// assignment order. Shortcuts are told apart by their code-form text.
// These functions never notify anybody.
#ifndef BROWSER_UI_KEYBOARD_SHORTCUTS_ACCELERATOR_PREF_MANAGER_H_
#define BROWSER_UI_KEYBOARD_SHORTCUTS_ACCELERATOR_PREF_MANAGER_H_

#include <map>
#include <set>
#include <vector>

#include "ui/base/accelerators/accelerator.h"

class PrefService;
namespace user_prefs {
class PrefRegistrySyncable;
}

namespace commands {

inline constexpr char kAcceleratorsPref[] = "zelko.accelerators";
inline constexpr char kDefaultAcceleratorsPref[] = "zelko.default_accelerators";

using Accelerators = std::map<int, std::vector<ui::Accelerator>>;
using KnownCommandSet = std::set<int>;

void RegisterAcceleratorPrefs(user_prefs::PrefRegistrySyncable* registry);
KnownCommandSet GetKnownCommandSet();

// Keys that are not whole decimal numbers, ids outside `known`, values
// that are not lists, entries that are not strings or not valid shortcut
// text are skipped. An empty list makes no entry.
Accelerators ReadAcceleratorPref(const PrefService* prefs, const char* pref_name,
                                 const KnownCommandSet& known);
void WriteDefaultAcceleratorPref(PrefService* prefs, const Accelerators& defaults);
void ClearCommandAcceleratorsPref(PrefService* prefs, int command_id);
void AddCommandAcceleratorPref(PrefService* prefs, int command_id,
                               const ui::Accelerator& accelerator);
void RemoveCommandAcceleratorPref(PrefService* prefs, int command_id,
                                  const ui::Accelerator& accelerator);

}  // namespace commands

#endif  // BROWSER_UI_KEYBOARD_SHORTCUTS_ACCELERATOR_PREF_MANAGER_H_
