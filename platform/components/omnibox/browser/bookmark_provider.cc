/*
 * Answers typed input entirely within Start, by scanning the model's unique URLs in the order the
 * model gives them and stopping once the provider limit is reached. A hit in either the title or
 * the address makes a match, while the title alone decides its rank and whether it may become the
 * default.
 */
#include "components/omnibox/browser/bookmark_provider.h"

#include "base/strings/string_util.h"
#include "components/bookmarks/browser/bookmark_model.h"
#include "components/omnibox/browser/history_url_provider.h"

BookmarkProvider::BookmarkProvider(AutocompleteProviderClient* client)
    : AutocompleteProvider(TYPE_BOOKMARK), client_(client) {}

BookmarkProvider::~BookmarkProvider() = default;

void BookmarkProvider::Start(const AutocompleteInput& input, bool minimal_changes) {
  // Cleared before the checks below, so an early return never leaves matches of the previous
  // input.
  matches_.clear();
  bookmarks::BookmarkModel* model = client_->GetBookmarkModel();
  if (!model || !model->loaded() || input.IsZeroSuggest() ||
      input.type() == metrics::OmniboxInputType::EMPTY) {
    return;
  }
  const std::u16string text = base::ToLowerASCII(input.text());
  int i = 0;
  for (const bookmarks::UrlAndTitle& bookmark : model->GetUniqueUrls()) {
    if (matches_.size() >= provider_max_matches_) {
      break;
    }
    // ASCII lower-casing keeps the length, so an offset found in the lowered title also fits the
    // original title classified below.
    const size_t in_title = base::ToLowerASCII(bookmark.title).find(text);
    const std::u16string stripped = StripURLForMatching(bookmark.url);
    const size_t in_url = stripped.find(StripTextForMatching(input.text()));
    if (in_title == std::u16string::npos && in_url == std::u16string::npos) {
      continue;
    }
    // The counter runs across both kinds and keeps scan order within each: two title-prefix hits
    // get 1360 and 1359, and an inner hit after them gets 948.
    AutocompleteMatch match(this, (in_title == 0 ? kTitlePrefixRelevance : kOtherRelevance) - i++,
                            false, AutocompleteMatchType::BOOKMARK_TITLE);
    match.destination_url = bookmark.url;
    match.fill_into_edit = stripped;
    match.contents = stripped;
    match.contents_class = AutocompleteMatch::ClassifyLocationInString(
        in_url, text.size(), stripped.size(), ACMatchClassification::URL);
    match.description = bookmark.title;
    match.description_class = AutocompleteMatch::ClassifyLocationInString(
        in_title, text.size(), bookmark.title.size(), ACMatchClassification::NONE);
    match.allowed_to_be_default_match = in_title == 0;
    matches_.push_back(std::move(match));
  }
}
