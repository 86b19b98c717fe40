/*
 * Runs the command palette of one profile inside the location bar of a browser window. Show and
 * Hide post their work; DoShow puts the prefix into the bar and calls UpdateText, which gathers
 * entries from the sources, or from the nested provider while one is set, ranks them and notifies
 * the observers. An item from GetItems is chosen through SelectCommand by its index and the result
 * set id. That id changes with each new list, accepted selection and hide, so a late choice from
 * an old list is ignored.
 */
#include "browser/ui/commander/commander_service.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/ui/commander/command_frecency.h"
#include "browser/ui/commander/command_fuzzy_matcher.h"
#include "browser/ui/commander/palette_sources.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/location_bar.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace commander {
namespace {

bool HasPrefix(const std::u16string& text) {
  return text.size() >= 2 && text.compare(0, 2, kCommandPrefix) == 0;
}

}  // namespace

CommanderService::CommanderService(Profile* profile)
    : profile_(profile), prefs_(profile->GetPrefs()), sources_(CreatePaletteSources()) {}

CommanderService::~CommanderService() = default;

CommanderService* CommanderService::GetForProfile(Profile* profile) {
  return static_cast<CommanderService*>(
      zelko::ProductServiceFactory::GetServiceForContext("CommanderService", profile));
}

void CommanderService::RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterDictionaryPref(kCommandFrecenciesPref);
}

// Takes the first window in activation order that belongs to this profile and is not closing. The
// result can be null, which callers must handle.
Browser* CommanderService::FindPaletteWindow() const {
  for (Browser* browser : BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
    if (browser->profile() == profile_ && !browser->is_closing()) {
      return browser;
    }
  }
  return nullptr;
}

// Whether the palette is open is read from the text in the bar, not from a flag, so deleting the
// prefix counts as closing it.
void CommanderService::Toggle() {
  Browser* browser = FindPaletteWindow();
  if (browser && HasPrefix(browser->window()->GetLocationBar()->GetText())) {
    Hide();
  } else {
    Show();
  }
}

// Posted, so the bar is not changed inside the caller's own call. The weak pointer drops the task
// if the service is shut down or destroyed first.
void CommanderService::Show() {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&CommanderService::DoShow, weak_factory_.GetWeakPtr()));
}

void CommanderService::Hide() {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&CommanderService::DoHide, weak_factory_.GetWeakPtr()));
}

void CommanderService::UpdateText(const std::u16string& text, bool force) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  Browser* browser = FindPaletteWindow();
  if (!browser) {
    return;
  }
  // 2.
  const bool prefixed = HasPrefix(text);
  // An unregistered pref counts as off. It is tested first because GetBoolean expects a registered
  // one.
  if (!prefixed && (!prefs_->FindPreference(kCommanderSuggestionsEnabledPref) ||
                    !prefs_->GetBoolean(kCommanderSuggestionsEnabledPref))) {
    return;
  }
  // 3.
  if (text.empty()) {
    return;
  }
  // 4.
  std::u16string query = text;
  if (prefixed) {
    // With the prefix and nothing after it the query is empty, yet the update goes on; this is how
    // DoShow gets its first list.
    query = text.substr(2);
    size_t first = 0;
    while (first < query.size() && IsUnicodeWhitespace(query[first])) {
      ++first;
    }
    query = query.substr(first);
  }
  // 5.
  if (query == text_ && browser == browser_.get() && !force) {
    // A repeated query does no work. DoShow passes force because the list must be rebuilt even for
    // the same query, for instance after SelectCommand has set a nested provider.
    return;
  }
  // 6.
  text_ = query;
  browser_ = browser->AsWeakPtr();
  // 7.
  PaletteEntries entries;
  if (nested_provider_) {
    entries = nested_provider_->Run(query);
  } else {
    for (const auto& source : sources_) {
      for (auto& entry : source->GetEntries(query, browser)) {
        entries.push_back(std::move(entry));
      }
    }
  }
  // 8.
  RankPaletteEntries(prefs_, entries, kMaxResults);
  if (entries.size() > kMaxResults) {
    entries.resize(kMaxResults);
  }
  // 9.
  entries_ = std::move(entries);
  ++result_set_id_;
  NotifyObservers();
}

void CommanderService::SelectCommand(uint32_t index, int32_t result_set_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  if (index >= entries_.size() || result_set_id != result_set_id_) {
    return;
  }
  // 2.
  result_set_id_ = result_set_id + 1;
  // The id has already moved on, so a repeated selection is refused: after a choice from set 5 the
  // current id is 6, and a second call with 5 returns early. This matters because the action is
  // moved out of the entry below.
  PaletteEntry& entry = *entries_[index];
  // 3.
  CommandFrecency::RecordUse(prefs_, entry);
  // 4.
  if (NestedCommand* nested = std::get_if<NestedCommand>(&entry.action)) {
    // The provider stays set until DoHide, so later updates ask it instead of the sources.
    prompt_ = nested->prompt;
    nested_provider_ = nested->provider;
    Show();
    return;
  }
  // 5.
  base::OnceClosure command = std::move(std::get<base::OnceClosure>(entry.action));
  // The closure now lives in a local, so it stays alive even if running it clears entries_. A null
  // one is skipped and the palette still closes.
  if (command) {
    std::move(command).Run();
  }
  Hide();
}

// Keeps the order of entries_, so an item's position is the index that SelectCommand takes.
std::vector<CommandItem> CommanderService::GetItems() const {
  std::vector<CommandItem> items;
  for (const auto& entry : entries_) {
    items.push_back({entry->title, entry->matched_ranges, entry->annotation});
  }
  return items;
}

void CommanderService::AddObserver(CommanderObserver* observer) {
  observers_.AddObserver(observer);
  observer->OnPaletteChanged();
}

void CommanderService::RemoveObserver(CommanderObserver* observer) {
  observers_.RemoveObserver(observer);
}

void CommanderService::NotifyObservers() {
  for (CommanderObserver& observer : observers_) {
    observer.OnPaletteChanged();
  }
}

void CommanderService::DoShow() {
  // 1.
  Browser* browser = FindPaletteWindow();
  if (!browser) {
    return;
  }
  // 2.
  LocationBar* location_bar = browser->window()->GetLocationBar();
  location_bar->FocusLocation(/*is_user_initiated=*/true);
  const std::u16string text = std::u16string(kCommandPrefix) + u" ";
  location_bar->SetUserText(text);
  location_bar->SetCaretPosition(text.size());
  location_bar->UpdateSuggestions();
  // 3.
  browser = FindPaletteWindow();
  // The window was looked up again and the text is read back from its bar, so the update works on
  // what the bar holds after the calls above. A window without tabs gets no list.
  if (browser && !browser->tab_strip_model()->empty()) {
    UpdateText(browser->window()->GetLocationBar()->GetText(), /*force=*/true);
  }
}

void CommanderService::DoHide() {
  // 1.
  ++result_set_id_;
  // The state is emptied before the observers are notified, so GetItems gives them an empty list.
  // Resetting browser_ also keeps a later update with an empty query from passing as a repeat of
  // the cleared text_.
  entries_.clear();
  prompt_.clear();
  text_.clear();
  browser_.reset();
  nested_provider_.reset();
  // 2.
  NotifyObservers();
  // 3.
  Browser* browser = FindPaletteWindow();
  if (browser && HasPrefix(browser->window()->GetLocationBar()->GetText())) {
    browser->window()->GetLocationBar()->Revert();
  }
}

void CommanderService::Shutdown() {
  // Drops DoShow and DoHide calls that are still queued. Clearing the entries then destroys the
  // closures they hold, without notifying the observers.
  weak_factory_.InvalidateWeakPtrs();
  entries_.clear();
}

std::unique_ptr<KeyedService> BuildCommanderService(content::BrowserContext* context) {
  return std::make_unique<CommanderService>(Profile::FromBrowserContext(context));
}

}  // namespace commander
