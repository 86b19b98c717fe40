// The history's pages as the omnibox matches them: each address without
// scheme and "www." and each title, lower-cased, computed again only when
// the history changed.
#ifndef COMPONENTS_OMNIBOX_BROWSER_HISTORY_TEXT_INDEX_H_
#define COMPONENTS_OMNIBOX_BROWSER_HISTORY_TEXT_INDEX_H_

#include <cstdint>
#include <string>
#include <vector>

namespace history {
class HistoryService;
struct URLRow;
}  // namespace history

class HistoryTextIndex {
 public:
  struct Entry {
    const history::URLRow* row;
    std::u16string stripped_url;
    std::u16string lower_title;
  };

  HistoryTextIndex();
  HistoryTextIndex(const HistoryTextIndex&) = delete;
  HistoryTextIndex& operator=(const HistoryTextIndex&) = delete;
  ~HistoryTextIndex();

  // The entries of `history`'s pages, most recently visited first.
  const std::vector<Entry>& Get(const history::HistoryService* history);

 private:
  const history::HistoryService* history_ = nullptr;
  uint64_t version_ = 0;
  std::vector<Entry> entries_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_HISTORY_TEXT_INDEX_H_
