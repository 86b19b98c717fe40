// The command palette of one profile. Location-bar text that starts with
// ":>" is a palette query (and, while "zelko.omnibox.commander_suggestions_
// enabled" is on, any other text too); the service asks its sources for
// entries in the profile's most recently activated window, ranks them, keeps
// the best 8 and tells its observers. Choosing an entry runs it, or opens
// its nested palette. Every result set has an id; a choice made from a set
// that is no longer current is ignored.
//
// A keyed service; lives on the UI thread. Show and Hide post their work,
// bound to weak pointers, so nothing runs after Shutdown.
#ifndef BROWSER_UI_COMMANDER_COMMANDER_SERVICE_H_
#define BROWSER_UI_COMMANDER_COMMANDER_SERVICE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/sequence_checker.h"
#include "browser/ui/commander/palette_entry.h"
#include "components/keyed_service/core/keyed_service.h"

class Browser;
class PrefService;
class Profile;

namespace content {
class BrowserContext;
}
namespace user_prefs {
class PrefRegistrySyncable;
}

namespace commander {

class PaletteSource;

inline constexpr char kCommanderSuggestionsEnabledPref[] =
    "zelko.omnibox.commander_suggestions_enabled";
inline constexpr char16_t kCommandPrefix[] = u":>";

class CommanderObserver : public base::CheckedObserver {
 public:
  virtual void OnPaletteChanged() = 0;
};

class CommanderService : public KeyedService {
 public:
  static constexpr size_t kMaxResults = 8;

  explicit CommanderService(Profile* profile);
  CommanderService(const CommanderService&) = delete;
  CommanderService& operator=(const CommanderService&) = delete;
  ~CommanderService() override;

  // The profile's service; null when the palette is switched off.
  static CommanderService* GetForProfile(Profile* profile);
  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  void Toggle();
  void Show();
  void Hide();
  void UpdateText(const std::u16string& text, bool force = false);
  void SelectCommand(uint32_t index, int32_t result_set_id);
  std::vector<CommandItem> GetItems() const;
  int32_t GetResultSetId() const { return result_set_id_; }
  const std::u16string& GetPrompt() const { return prompt_; }
  // Adds the observer and tells it at once.
  void AddObserver(CommanderObserver* observer);
  void RemoveObserver(CommanderObserver* observer);

  // KeyedService:
  void Shutdown() override;

 private:
  Browser* FindPaletteWindow() const;
  void DoShow();
  void DoHide();
  void NotifyObservers();

  SEQUENCE_CHECKER(sequence_checker_);
  Profile* const profile_;
  PrefService* const prefs_;
  std::vector<std::unique_ptr<PaletteSource>> sources_;
  std::u16string text_;
  std::u16string prompt_;
  PaletteEntries entries_;
  int32_t result_set_id_ = 0;
  base::WeakPtr<Browser> browser_;
  scoped_refptr<NestedCommandProvider> nested_provider_;
  base::ObserverList<CommanderObserver> observers_;
  base::WeakPtrFactory<CommanderService> weak_factory_{this};
};

// The keyed-service factory's builder.
std::unique_ptr<KeyedService> BuildCommanderService(content::BrowserContext* context);

}  // namespace commander

#endif  // BROWSER_UI_COMMANDER_COMMANDER_SERVICE_H_
