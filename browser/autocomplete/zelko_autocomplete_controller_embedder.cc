/*
 * Shapes a controller's work at four points: whether it starts, which providers it holds, what
 * remains once results are merged, and what opening an open-tab line does. CreateProvider and
 * AddProvidersAfterSearch set up the sources, while OnResultMerged and OnTabMatchesConverted edit
 * the finished result in place. The embedder keeps no state of its own; features, preferences and
 * the client are read at each call. The commander feature is checked both when providers are added
 * and when results are merged, and the two checks must agree.
 */
#include "browser/autocomplete/zelko_autocomplete_controller_embedder.h"

#include <algorithm>

#include "base/feature_list.h"
#include "browser/autocomplete/commander_provider.h"
#include "browser/autocomplete/zelko_omnibox_features.h"
#include "browser/zelko_features.h"
#include "browser/ui/omnibox/omnibox_strings.h"
#include "components/omnibox/browser/topsites_provider.h"
#include "components/omnibox/browser/zelko_gated_providers.h"
#include "components/omnibox/browser/zelko_omnibox_prefs.h"
#include "components/omnibox/browser/zelko_search_promotion_provider.h"
#include "components/zelko_search_conversion/features.h"

namespace commander::features {
BASE_FEATURE(kZelkoCommandsInOmnibox, "ZelkoCommandsInOmnibox", base::FEATURE_ENABLED_BY_DEFAULT);
}  // namespace commander::features

namespace omnibox {
BASE_FEATURE(kOmniboxTabSwitchByDefault, "OmniboxTabSwitchByDefault",
             base::FEATURE_DISABLED_BY_DEFAULT);
}  // namespace omnibox

namespace {

constexpr int kOpenInCurrentTabHintId = 59266;
constexpr int kOpenInCurrentTabAccessibilitySuffixId = 59267;
constexpr int kOpenInCurrentTabAccessibilityHintId = 59268;

OmniboxAction::LabelStrings OpenInCurrentTabLabels() {
  const std::u16string hint = omnibox_ui::LocalizedString(kOpenInCurrentTabHintId);
  return OmniboxAction::LabelStrings{
      hint, hint, omnibox_ui::LocalizedString(kOpenInCurrentTabAccessibilitySuffixId),
      omnibox_ui::LocalizedString(kOpenInCurrentTabAccessibilityHintId)};
}

}  // namespace

const gfx::VectorIcon kMirvelWindowTabNewIcon = {
    "kMirvelWindowTabNewIcon", [](gfx::Canvas* canvas, int size, SkColor color) {
      // Drawn on a 16-pixel grid: a window with its tab on top, a plus in it.
      canvas->Save();
      // Dividing by 16.0 keeps the fraction: a 20-pixel icon is scaled by 1.25, where integer
      // division would give 1. Save and Restore keep the scale from reaching later drawing.
      canvas->Scale(size / 16.0);
      canvas->DrawRoundRect(gfx::Rect(1, 4, 14, 11), 2, 2, color);
      canvas->FillRect(gfx::Rect(2, 1, 6, 4), color);
      // The two bars of the plus share the centre (8, 10): this one spans 5 to 11 across, the next
      // 7 to 13 down.
      canvas->FillRect(gfx::Rect(5, 9, 6, 2), color);
      canvas->FillRect(gfx::Rect(7, 7, 2, 6), color);
      canvas->Restore();
    }};

OpenInCurrentTabAction::OpenInCurrentTabAction(GURL url)
    : OmniboxAction(OpenInCurrentTabLabels(), std::move(url)) {}

OpenInCurrentTabAction::~OpenInCurrentTabAction() = default;

const gfx::VectorIcon* OpenInCurrentTabAction::GetVectorIcon() const {
  return &kMirvelWindowTabNewIcon;
}

void OpenInCurrentTabAction::Execute(ExecutionContext& context) const {
  // Set before OpenURL receives the context, so the current tab wins over whatever disposition the
  // caller asked for.
  context.disposition = WindowOpenDisposition::CURRENT_TAB;
  OpenURL(context, url());
}

// static
ZelkoAutocompleteControllerEmbedder* ZelkoAutocompleteControllerEmbedder::GetInstance() {
  static ZelkoAutocompleteControllerEmbedder instance;
  return &instance;
}

scoped_refptr<AutocompleteProvider> ZelkoAutocompleteControllerEmbedder::CreateProvider(
    int type, AutocompleteProviderClient* client, AutocompleteProviderListener* listener) {
  switch (type) {
    case AutocompleteProvider::TYPE_BOOKMARK:
      return base::MakeRefCounted<ZelkoBookmarkProvider>(client);
    case AutocompleteProvider::TYPE_HISTORY_QUICK:
      return base::MakeRefCounted<ZelkoHistoryQuickProvider>(client);
    case AutocompleteProvider::TYPE_HISTORY_URL:
      return base::MakeRefCounted<ZelkoHistoryURLProvider>(client, listener);
    case AutocompleteProvider::TYPE_SHORTCUTS:
      return base::MakeRefCounted<ZelkoShortcutsProvider>(client);
    case AutocompleteProvider::TYPE_ZERO_SUGGEST_LOCAL_HISTORY:
      return base::MakeRefCounted<ZelkoLocalHistoryZeroSuggestProvider>(client, listener);
  }
  // Null means the product has no replacement for this type; the search provider, for one, is not
  // replaced here.
  return nullptr;
}

void ZelkoAutocompleteControllerEmbedder::AddProvidersAfterSearch(
    AutocompleteProviderClient* client, AutocompleteController* controller,
    std::vector<scoped_refptr<AutocompleteProvider>>* providers) {
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoCommander)) {
    providers->push_back(base::MakeRefCounted<commander::CommanderProvider>(client, controller));
  }
  providers->push_back(base::MakeRefCounted<TopSitesProvider>(client));
  if (base::FeatureList::IsEnabled(search_conversion::features::kOmniboxBanner) &&
      !client->IsOffTheRecord()) {
    providers->push_back(base::MakeRefCounted<ZelkoSearchPromotionProvider>(client));
  }
}

void ZelkoAutocompleteControllerEmbedder::OnResultMerged(const AutocompleteInput& input,
                                                         AutocompleteResult* result) {
  // Runs for every input, ahead of the early return below, so the promotion is placed in ordinary
  // results too.
  SortZelkoSearchPromotionMatch(result);
  // Without the feature no CommanderProvider was added, and filtering for its lines would empty
  // the whole result; text starting with the prefix is then treated like any other.
  if (!base::FeatureList::IsEnabled(zelko::features::kZelkoCommander) ||
      !input.text().starts_with(commander::kCommandPrefix)) {
    return;
  }
  // Commands only: the palette's lines first, in their order; the rest go.
  std::vector<AutocompleteMatch>& matches = result->matches();
  // The partition must be stable to keep the palette's ranking. Search 1300, command 1002, top
  // site 100, command 1001 becomes command 1002, command 1001, then the others, which are erased.
  // Lines without a provider count as others.
  const auto commands_end =
      std::stable_partition(matches.begin(), matches.end(), [](const AutocompleteMatch& match) {
        return match.provider && match.provider->type() == commander::CommanderProvider::kType;
      });
  // When no command matched, commands_end is the beginning and the result ends up empty.
  matches.erase(commands_end, matches.end());
}

void ZelkoAutocompleteControllerEmbedder::OnTabMatchesConverted(AutocompleteResult* result) {
  if (!base::FeatureList::IsEnabled(omnibox::kOmniboxTabSwitchByDefault)) {
    return;
  }
  for (AutocompleteMatch& match : *result) {
    // A line that already has a takeover action keeps it, which also makes a second pass over the
    // same result harmless: lines converted earlier are skipped.
    if (!match.has_tab_match_checked || match.takeover_action || match.actions.empty()) {
      continue;
    }
    const auto tab_switch =
        std::find_if(match.actions.begin(), match.actions.end(),
                     [](const auto& action) {
                       // Entries in actions may be null, so the pointer is tested before its ID is
                       // read.
                       return action &&
                              action->GetID() == static_cast<int>(OmniboxActionId::kTabSwitch);
                     });
    if (tab_switch == match.actions.end()) {
      continue;
    }
    match.contents = (*tab_switch)->GetLabelStrings().hint;
    // The old runs were offsets into the replaced text and could lie past the end of the hint, so
    // a single run from 0 takes their place.
    match.contents_class = {ACMatchClassification(0, ACMatchClassification::URL)};
    // The takeover takes its reference before the slot is overwritten below, which keeps the
    // tab-switch action alive. The two trade roles: opening the line switches tabs, and the button
    // in the same position opens the page here.
    match.takeover_action = *tab_switch;
    *tab_switch = base::MakeRefCounted<OpenInCurrentTabAction>(match.destination_url);
  }
}

bool ZelkoAutocompleteControllerEmbedder::ShouldStartAutocomplete(
    AutocompleteProviderClient* client) {
  return omnibox::IsEnabled(client->GetPrefs(), omnibox::kAutocompleteEnabled);
}
