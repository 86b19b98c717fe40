/*
 * Adds one tagged search line to the omnibox and later settles its place in the combined result.
 * Start creates the line when the input is a search and a promotion applies, and records the
 * promotion kind on the match. SortZelkoSearchPromotionMatch runs on the merged result and finds
 * the line again by that tag alone.
 */
#include "components/omnibox/browser/zelko_search_promotion_provider.h"

#include <algorithm>

#include "base/strings/utf_string_conversions.h"
#include "components/omnibox/browser/topsites_provider.h"
#include "components/zelko_search_conversion/promotion_match.h"
#include "components/zelko_search_conversion/utils.h"

ZelkoSearchPromotionProvider::ZelkoSearchPromotionProvider(AutocompleteProviderClient* client)
    : AutocompleteProvider(TYPE_SEARCH),
      prefs_(client->GetPrefs()),
      template_url_service_(client->GetTemplateURLService()) {}

ZelkoSearchPromotionProvider::~ZelkoSearchPromotionProvider() = default;

void ZelkoSearchPromotionProvider::Start(const AutocompleteInput& input, bool minimal_changes) {
  // Cleared before the early returns, so that an input without a promotion does not keep the
  // previous line.
  matches_.clear();
  if (input.IsZeroSuggest() || input.type() == metrics::OmniboxInputType::EMPTY ||
      input.type() == metrics::OmniboxInputType::URL) {
    return;
  }
  const search_conversion::ConversionType type =
      search_conversion::GetConversionType(prefs_, template_url_service_);
  if (type == search_conversion::ConversionType::kNone) {
    return;
  }
  AutocompleteMatch match(this, kRelevance, false, AutocompleteMatchType::SEARCH_WHAT_YOU_TYPED);
  match.destination_url = search_conversion::GetPromoURL(input.text());
  match.fill_into_edit = base::UTF8ToUTF16(match.destination_url.spec());
  match.contents = match.fill_into_edit;
  // A single run from offset 0 styles the whole text as a URL.
  match.contents_class = {ACMatchClassification(0, ACMatchClassification::URL)};
  match.keyword = TopSitesProvider::kKeyword;
  // The match type is the same as an ordinary search line's, so this property is what tells the
  // two apart.
  match.RecordAdditionalInfo(search_conversion::kSearchPromotionTypeProperty,
                             static_cast<int>(type));
  matches_.push_back(std::move(match));
}

void SortZelkoSearchPromotionMatch(AutocompleteResult* result) {
  if (!result || result->empty()) {
    return;
  }
  std::vector<AutocompleteMatch>& matches = result->matches();
  const auto promotion = std::find_if(matches.begin(), matches.end(), [](const auto& match) {
    return search_conversion::GetSearchPromotionTypeFromMatch(match) !=
           search_conversion::ConversionType::kNone;
  });
  if (promotion == matches.end()) {
    return;
  }
  if (matches.front().type == AutocompleteMatchType::SEARCH_WHAT_YOU_TYPED) {
    // Rotating by one keeps the order of the other lines: A, P, B, C becomes A, B, C, P.
    std::rotate(promotion, promotion + 1, matches.end());
  } else {
    matches.erase(promotion);
  }
}
