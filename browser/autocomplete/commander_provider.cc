/*
 * Turns the palette's commands into omnibox lines. Start stores the text and passes it to the
 * profile's CommanderService, which reports back through OnPaletteChanged; UpdateMatches then
 * rebuilds matches_ from the service's items. The stored last_input_ links the two halves: it
 * decides whether lines are made and how they rank. Opening a line runs CommanderAction::Execute,
 * which hands the line's index and result set id back to the service.
 */
#include "browser/autocomplete/commander_provider.h"

#include <utility>

#include "base/feature_list.h"
#include "browser/autocomplete/zelko_omnibox_features.h"
#include "components/omnibox/browser/zelko_omnibox_prefs.h"
#include "redoze/browser/profiles/profile.h"

namespace commander {

namespace {

// The title's runs: dim, with the palette's matched ranges in the match
// style.
ACMatchClassifications ClassifyTitle(const CommandItem& item) {
  // Each run lasts until the next one begins, so a run is added only where the style changes. For
  // "New tab" with ranges 0-3 and 4-7 the result is match at 0, dim at 3, match at 4; the second
  // range ends at the title's size, so no dim run follows it.
  ACMatchClassifications classes = {ACMatchClassification(0, ACMatchClassification::DIM)};
  const size_t size = item.title.size();
  for (size_t r = 0; r < item.matched_ranges.size(); ++r) {
    const auto [start, end] = item.matched_ranges[r];
    if (start == end) {
      continue;
    }
    // A range at 0 restyles the opening dim run, because adding another would leave two runs at
    // the same offset.
    if (start == 0) {
      classes.front().style = ACMatchClassification::MATCH;
    } else {
      classes.emplace_back(start, ACMatchClassification::MATCH);
    }
    const bool last = r + 1 == item.matched_ranges.size();
    if (end < size && (last || end < item.matched_ranges[r + 1].first)) {
      classes.emplace_back(end, ACMatchClassification::DIM);
    }
  }
  return classes;
}

}  // namespace

CommanderAction::CommanderAction(Profile* profile, uint32_t index, int32_t result_set_id)
    : OmniboxAction(LabelStrings(), GURL()),
      profile_(profile),
      index_(index),
      result_set_id_(result_set_id) {}

CommanderAction::~CommanderAction() = default;

void CommanderAction::Execute(ExecutionContext& context) const {
  if (CommanderService* service = profile_ ? CommanderService::GetForProfile(profile_) : nullptr) {
    service->SelectCommand(index_, result_set_id_);
  }
}

CommanderProvider::CommanderProvider(AutocompleteProviderClient* client,
                                     AutocompleteProviderListener* listener)
    : AutocompleteProvider(kType),
      client_(client),
      profile_(client->GetBrowserContext() ? Profile::FromBrowserContext(client->GetBrowserContext())
                                           : nullptr) {
  AddListener(listener);
  // Stays null without a profile, and Start then yields no lines. An answer that arrives during
  // AddObserver finds last_input_ still empty and adds none either.
  service_ = profile_ ? CommanderService::GetForProfile(profile_) : nullptr;
  if (service_) {
    // The palette answers at once with its current commands.
    service_->AddObserver(this);
  }
}

CommanderProvider::~CommanderProvider() {
  if (service_) {
    service_->RemoveObserver(this);
  }
}

void CommanderProvider::Start(const AutocompleteInput& input, bool minimal_changes) {
  if (minimal_changes) {
    return;
  }
  matches_.clear();
  // Stored before UpdateText, because a palette change reported during that call reads last_input_
  // in UpdateMatches.
  last_input_ = input.text();
  if (service_) {
    service_->UpdateText(last_input_, /*force=*/false);
  }
}

void CommanderProvider::Stop(bool clear_cached_results, bool due_to_user_inactivity) {
  // With the text gone, a later palette change only empties matches_.
  last_input_.clear();
  AutocompleteProvider::Stop(clear_cached_results, due_to_user_inactivity);
}

void CommanderProvider::OnPaletteChanged() {
  UpdateMatches();
}

void CommanderProvider::UpdateMatches() {
  matches_.clear();
  if (last_input_.empty() || !service_) {
    return;
  }
  const bool prefixed = last_input_.size() >= 2 && last_input_.starts_with(kCommandPrefix);
  if (!prefixed &&
      (!omnibox::IsEnabled(client_->GetPrefs(), omnibox::kCommanderSuggestionsEnabled) ||
       !base::FeatureList::IsEnabled(features::kZelkoCommandsInOmnibox))) {
    return;
  }
  const int base = prefixed ? kPrefixedRelevance : kMixedRelevance;
  const std::vector<CommandItem> items = service_->GetItems();
  const int n = static_cast<int>(items.size());
  for (int i = 0; i < n; ++i) {
    const CommandItem& item = items[i];
    // Palette order becomes rank: three items get 1003, 1002 and 1001 after the prefix, or 103,
    // 102 and 101 when mixed in.
    AutocompleteMatch match(this, base + n - i, false, AutocompleteMatchType::BOOKMARK_TITLE);
    match.RecordAdditionalInfo(kCommandMatchProperty, 1);
    match.takeover_action = base::MakeRefCounted<CommanderAction>(
        profile_, static_cast<uint32_t>(i), service_->GetResultSetId());
    match.contents = item.annotation;
    if (!item.annotation.empty()) {
      match.contents_class = {ACMatchClassification(0, ACMatchClassification::DIM)};
    }
    match.description = item.title;
    match.description_class = ClassifyTitle(item);
    match.allowed_to_be_default_match = true;
    match.swap_contents_and_description = true;
    if (!prefixed) {
      match.suggestion_group_id = kSuggestionGroupId;
    }
    match.fill_into_edit = last_input_;
    matches_.push_back(std::move(match));
  }
}

}  // namespace commander
