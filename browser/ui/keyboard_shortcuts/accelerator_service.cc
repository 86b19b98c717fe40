/*
 * Reconciles a profile's stored shortcuts with the defaults at construction, then applies the
 * settings page's edits to memory and preferences together. A page call that adds or removes a
 * shortcut is checked by ParsePageAccelerator, carried out through Assign or a direct erase, and
 * ends in NotifyChanged, which reports the ids touched to page listeners and in-process observers.
 * Assign itself notifies nobody, so its callers do that. Once the constructor is done, current_
 * has an entry for each palette command, and the snapshot in AddListener depends on that.
 */
#include "browser/ui/keyboard_shortcuts/accelerator_service.h"

#include <algorithm>

#include "base/logging.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/ui/commander/command_names.h"
#include "browser/ui/commander/palette_command_ids.h"
#include "browser/ui/keyboard_shortcuts/accelerator_parsing.h"
#include "browser/ui/views/frame/main_menu_accelerators_mac.h"
#include "browser/ui/zelko_command_ids.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/accelerator_table.h"

namespace commands {
namespace {

// The defaults and the system-managed set must go through the same mask, since IsSystemManaged
// looks up members of one in the other.
constexpr int kAcceleratorModifierMask = 0x2007F;

bool Contains(const std::vector<ui::Accelerator>& list, const ui::Accelerator& accelerator) {
  return std::find(list.begin(), list.end(), accelerator) != list.end();
}

void AddAcceleratorsToMap(const std::vector<AcceleratorMapping>& mappings,
                          Accelerators* defaults) {
  for (const AcceleratorMapping& mapping : mappings) {
    (*defaults)[mapping.command_id].push_back(
        ui::Accelerator(mapping.keycode, mapping.modifiers & kAcceleratorModifierMask));
  }
}

}  // namespace

DefaultAccelerators::DefaultAccelerators() = default;
DefaultAccelerators::DefaultAccelerators(DefaultAccelerators&&) = default;
DefaultAccelerators& DefaultAccelerators::operator=(DefaultAccelerators&&) = default;
DefaultAccelerators::~DefaultAccelerators() = default;

DefaultAccelerators GetDefaultAccelerators() {
  // 1. The platform's table and the product's three.
  std::vector<AcceleratorMapping> mappings = GetAcceleratorList();
  mappings.push_back({ui::VKEY_M, ui::EF_CONTROL_DOWN, IDC_TOGGLE_TAB_MUTE});
  mappings.push_back({ui::VKEY_B, ui::EF_COMMAND_DOWN, IDC_TOGGLE_SIDEBAR});
  mappings.push_back(
      {ui::VKEY_N, ui::EF_ALT_DOWN | ui::EF_COMMAND_DOWN, IDC_NEW_OFFTHERECORD_WINDOW_TOR});
  DefaultAccelerators result;
  // 2.
  AddAcceleratorsToMap(mappings, &result.defaults);
  // 3. The main menu's shortcuts and the platform's global ones are
  // defaults too.
  const std::vector<AcceleratorMapping> system = GetMainMenuAcceleratorMappings();
  AddAcceleratorsToMap(system, &result.defaults);
  // 4. ... and the system's: the user may not reassign them.
  for (const AcceleratorMapping& mapping : system) {
    result.system_managed.insert(
        ui::Accelerator(mapping.keycode, mapping.modifiers & kAcceleratorModifierMask));
  }
  return result;
}

AcceleratorService::AcceleratorService(PrefService* prefs, Accelerators defaults,
                                       std::set<ui::Accelerator> system_managed)
    : prefs_(prefs),
      known_(GetKnownCommandSet()),
      defaults_(std::move(defaults)),
      system_managed_(std::move(system_managed)) {
  // 1.
  current_ = ReadAcceleratorPref(prefs_, kAcceleratorsPref, known_);
  // The new defaults are compared with those last applied, not with current_: a default that is in
  // this list but gone from current_ has been removed or reassigned since, and must not return.
  const Accelerators old = ReadAcceleratorPref(prefs_, kDefaultAcceleratorsPref, known_);
  std::vector<std::pair<int, ui::Accelerator>> added;
  std::vector<std::pair<int, ui::Accelerator>> removed;
  // 2.
  for (const auto& [id, list] : defaults_) {
    if (!known_.contains(id)) {
      continue;
    }
    auto it = old.find(id);
    const std::vector<ui::Accelerator> empty;
    const std::vector<ui::Accelerator>& old_list = it == old.end() ? empty : it->second;
    for (const ui::Accelerator& a : list) {
      // A system-managed default is assigned again on each start, even when unchanged, so it comes
      // back if the stored list has lost it.
      if (!Contains(old_list, a) || IsSystemManaged(a)) {
        added.emplace_back(id, a);
      }
    }
    for (const ui::Accelerator& o : old_list) {
      if (!Contains(list, o)) {
        removed.emplace_back(id, o);
      }
    }
  }
  // 3.
  for (const auto& [id, list] : old) {
    // The loop above visits only ids that still have defaults; commands that lost all of theirs
    // are caught here.
    if (!defaults_.contains(id)) {
      for (const ui::Accelerator& o : list) {
        removed.emplace_back(id, o);
      }
    }
  }
  std::stable_sort(removed.begin(), removed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // 4.
  for (const auto& [id, o] : removed) {
    // Erases by command id, so a dropped default that the user has given to another command stays
    // there.
    std::erase(current_[id], o);
    RemoveCommandAcceleratorPref(prefs_, id, o);
  }
  // 5.
  for (const auto& [id, a] : added) {
    // Ids come in ascending order, so when two commands' new defaults share a shortcut, the higher
    // id takes it from the lower, unless it is system-managed.
    Assign(id, a);
  }
  // 6.
  if (!added.empty() || !removed.empty()) {
    Accelerators known_defaults;
    for (const auto& [id, list] : defaults_) {
      if (known_.contains(id)) {
        known_defaults[id] = list;
      }
    }
    WriteDefaultAcceleratorPref(prefs_, known_defaults);
    // Assign keeps a system-managed default that is already held and then appends it again, so
    // memory can hold it twice here. The preference holds it once, and reading it back evens that
    // out.
    current_ = ReadAcceleratorPref(prefs_, kAcceleratorsPref, known_);
  }
  // 7.
  for (int id : commander::kPaletteCommandIds) {
    // operator[] creates the missing entries, as reading leaves out commands without shortcuts.
    current_[id];
  }
}

AcceleratorService::~AcceleratorService() = default;

AcceleratorService* AcceleratorService::GetForProfile(Profile* profile) {
  return static_cast<AcceleratorService*>(
      zelko::ProductServiceFactory::GetServiceForContext("AcceleratorServiceFactory", profile));
}

bool AcceleratorService::IsSystemManaged(const ui::Accelerator& accelerator) const {
  return system_managed_.contains(accelerator);
}

// Takes the shortcut from its holders, then appends it to command_id, in memory and in the
// preference alike. The result starts with command_id and may repeat it: giving 34014 an ordinary
// shortcut it already holds yields {34014, 34014}. The id must be a known one, because
// current_[command_id] would otherwise create an entry.
std::vector<int> AcceleratorService::Assign(int command_id, const ui::Accelerator& accelerator) {
  // 1.
  std::vector<int> changed = {command_id};
  // 2.
  const std::string text = AcceleratorToCodeString(accelerator);
  // 3.
  for (auto& [id, list] : current_) {
    auto defaults = defaults_.find(id);
    const size_t before = list.size();
    std::erase_if(list, [&](const ui::Accelerator& x) {
      // Kept only where the shortcut is both this command's own default and system-managed; a
      // system-managed shortcut held by some other command is still taken away.
      const bool kept_default = defaults != defaults_.end() &&
                                Contains(defaults->second, x) && IsSystemManaged(x);
      return !kept_default && AcceleratorToCodeString(x) == text;
    });
    if (list.size() != before) {
      RemoveCommandAcceleratorPref(prefs_, id, accelerator);
      changed.push_back(id);
    }
  }
  // 4.
  current_[command_id].push_back(accelerator);
  AddCommandAcceleratorPref(prefs_, command_id, accelerator);
  // 5.
  return changed;
}

mojom::CommandInfoPtr AcceleratorService::MakeCommandInfo(int command_id) const {
  mojom::CommandInfoPtr info = mojom::CommandInfo::New();
  info->name = commander::GetCommandNameForId(command_id);
  info->id = command_id;
  auto current = current_.find(command_id);
  auto defaults = defaults_.find(command_id);
  const std::vector<ui::Accelerator> empty;
  const std::vector<ui::Accelerator>& now = current == current_.end() ? empty : current->second;
  const std::vector<ui::Accelerator>& was = defaults == defaults_.end() ? empty : defaults->second;
  // Modified means a different count or a shortcut whose text is not among the defaults; order
  // does not matter. With one default and no current shortcut, 0 against 1 gives modified.
  bool same = now.size() == was.size();
  for (const ui::Accelerator& a : now) {
    const std::string text = AcceleratorToCodeString(a);
    same = same && std::any_of(was.begin(), was.end(), [&](const ui::Accelerator& d) {
             return AcceleratorToCodeString(d) == text;
           });
    info->accelerators.push_back(mojom::AcceleratorInfo::New(
        AcceleratorToCodeString(a), AcceleratorToKeyString(a), IsSystemManaged(a)));
  }
  info->modified = !same;
  return info;
}

// Page listeners get full entries, with system-managed shortcuts included and flagged. Observers
// get only the rest, so a command whose shortcuts are all system-managed reaches them with an
// empty list. Ids may repeat in the input, as both maps hold one entry per id.
void AcceleratorService::NotifyChanged(const std::vector<int>& command_ids) {
  std::map<int32_t, mojom::CommandInfoPtr> updated;
  Accelerators observed;
  for (int id : command_ids) {
    updated[id] = MakeCommandInfo(id);
    std::vector<ui::Accelerator>& list = observed[id];
    // A repeated id finds its list already filled, and without this would double it.
    list.clear();
    for (const ui::Accelerator& a : current_[id]) {
      if (!IsSystemManaged(a)) {
        list.push_back(a);
      }
    }
  }
  for (auto& listener : listeners_) {
    std::map<int32_t, mojom::CommandInfoPtr> copy;
    for (const auto& [id, info] : updated) {
      // Mojo struct pointers can only be moved, so each listener needs its own copy.
      copy[id] = info.Clone();
    }
    listener->OnCommandsChanged(mojom::CommandsChange::New(std::move(copy), std::vector<std::string>()));
  }
  for (AcceleratorObserver& observer : observers_) {
    observer.OnShortcutsChanged(observed);
  }
}

std::optional<ui::Accelerator> AcceleratorService::ParsePageAccelerator(
    int command_id, const std::string& text) const {
  // Checked before a caller uses current_[command_id], which would add an entry for an unknown
  // command.
  if (text.empty() || !known_.contains(command_id)) {
    return std::nullopt;
  }
  std::optional<ui::Accelerator> accelerator = AcceleratorFromCodeString(text);
  if (!accelerator) {
    LOG(WARNING) << "Shortcut text for command " << command_id << " is not UTF-8; ignored";
  }
  return accelerator;
}

void AcceleratorService::BindInterface(mojo::PendingReceiver<mojom::CommandsService> receiver) {
  receivers_.Add(this, std::move(receiver));
}

void AcceleratorService::AddAccelerator(int32_t command_id, const std::string& text) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (std::optional<ui::Accelerator> accelerator = ParsePageAccelerator(command_id, text)) {
    NotifyChanged(Assign(command_id, *accelerator));
  }
}

void AcceleratorService::RemoveAccelerator(int32_t command_id, const std::string& text) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<ui::Accelerator> accelerator = ParsePageAccelerator(command_id, text);
  if (!accelerator) {
    return;
  }
  std::erase(current_[command_id], *accelerator);
  RemoveCommandAcceleratorPref(prefs_, command_id, *accelerator);
  NotifyChanged({command_id});
}

void AcceleratorService::ResetCommand(int32_t command_id) {
  if (!known_.contains(command_id)) {
    return;
  }
  // Emptied first so that shortcuts the user added go too. The defaults are then assigned one by
  // one and may be taken from other commands, whose ids join the report.
  current_[command_id].clear();
  ClearCommandAcceleratorsPref(prefs_, command_id);
  std::vector<int> changed = {command_id};
  auto defaults = defaults_.find(command_id);
  if (defaults != defaults_.end()) {
    for (const ui::Accelerator& a : defaults->second) {
      for (int id : Assign(command_id, a)) {
        changed.push_back(id);
      }
    }
  }
  NotifyChanged(changed);
}

// Writes the preference for each palette command first, then rebuilds current_ from it in one
// read. NotifyChanged must come last because it reports from current_.
void AcceleratorService::ResetAll() {
  std::vector<int> changed;
  for (int id : commander::kPaletteCommandIds) {
    ClearCommandAcceleratorsPref(prefs_, id);
    changed.push_back(id);
    auto defaults = defaults_.find(id);
    if (defaults != defaults_.end()) {
      for (const ui::Accelerator& a : defaults->second) {
        AddCommandAcceleratorPref(prefs_, id, a);
      }
    }
  }
  current_ = ReadAcceleratorPref(prefs_, kAcceleratorsPref, known_);
  for (int id : commander::kPaletteCommandIds) {
    current_[id];
  }
  NotifyChanged(changed);
}

void AcceleratorService::AddListener(mojo::PendingRemote<mojom::CommandsListener> listener) {
  std::map<int32_t, mojom::CommandInfoPtr> updated;
  for (const auto& [id, list] : current_) {
    updated[id] = MakeCommandInfo(id);
  }
  // The id lets the snapshot go to this listener alone.
  const mojo::RemoteSetElementId id = listeners_.Add(std::move(listener));
  listeners_.Get(id)->OnCommandsChanged(
      mojom::CommandsChange::New(std::move(updated), std::vector<std::string>()));
}

void AcceleratorService::KeyNameForCode(const std::string& code, KeyNameForCodeCallback callback) {
  std::move(callback).Run(KeyNameForKeyCode(KeyCodeFromCodeString(code)));
}

void AcceleratorService::AddObserver(AcceleratorObserver* observer) {
  observers_.AddObserver(observer);
}

void AcceleratorService::RemoveObserver(AcceleratorObserver* observer) {
  observers_.RemoveObserver(observer);
}

// Closes the page pipes in both directions, so no further edit arrives through them.
void AcceleratorService::Shutdown() {
  listeners_.Clear();
  receivers_.Clear();
}

// The service keeps the raw PrefService pointer, so the profile's preferences must outlive it.
std::unique_ptr<KeyedService> BuildAcceleratorService(content::BrowserContext* context) {
  DefaultAccelerators defaults = GetDefaultAccelerators();
  return std::make_unique<AcceleratorService>(Profile::FromBrowserContext(context)->GetPrefs(),
                                              std::move(defaults.defaults),
                                              std::move(defaults.system_managed));
}

}  // namespace commands
