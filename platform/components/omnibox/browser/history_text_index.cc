/*
 * Caches the lower-cased, stripped text of the history's rows, so that a provider calling Get for
 * each input pays for the conversion only after a change.
 */
#include "components/omnibox/browser/history_text_index.h"

#include "base/strings/string_util.h"
#include "components/history/core/browser/history_service.h"
#include "components/omnibox/browser/history_url_provider.h"

HistoryTextIndex::HistoryTextIndex() = default;
HistoryTextIndex::~HistoryTextIndex() = default;

const std::vector<HistoryTextIndex::Entry>& HistoryTextIndex::Get(
    const history::HistoryService* history) {
  // The service is compared as well as the version, since another service could carry the same
  // number. An empty index is simply built again.
  if (history == history_ && history && history->version() == version_ && !entries_.empty()) {
    return entries_;
  }
  entries_.clear();
  history_ = history;
  if (!history) {
    return entries_;
  }
  version_ = history->version();
  const std::vector<history::URLRow>& rows = history->GetURLRows();
  entries_.reserve(rows.size());
  for (const history::URLRow& row : rows) {
    // The entry points at the history's own row, so it is usable only while those rows stay in
    // place.
    entries_.push_back(Entry{&row, StripURLForMatching(row.url), base::ToLowerASCII(row.title)});
  }
  return entries_;
}
