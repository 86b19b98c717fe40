/*
 * Holds the reading list in a vector that mirrors a list preference. The constructor loads the
 * preference once, so it has to be registered before a model is built. After that the vector is
 * the working copy: each successful change edits it and calls Commit, which rewrites the whole
 * preference and then notifies observers. Entries are identified by URL and found by linear
 * search.
 */
#include "components/reading_list/core/reading_list_model.h"

#include <algorithm>
#include <utility>

#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

namespace {

constexpr char kUrlKey[] = "url";
constexpr char kTitleKey[] = "title";
constexpr char kReadKey[] = "read";

}  // namespace

// static
void ReadingListModel::RegisterProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterListPref(kEntriesPref);
}

// static
bool ReadingListModel::IsUrlSupported(const GURL& url) {
  return url.is_valid() && url.SchemeIsHTTPOrHTTPS();
}

ReadingListModel::ReadingListModel(PrefService* prefs) : prefs_(prefs) {
  Load();
}

ReadingListModel::~ReadingListModel() = default;

// Does not write back, so dropped entries stay in the preference until the next change commits the
// list.
void ReadingListModel::Load() {
  for (const base::Value& value : prefs_->GetList(kEntriesPref)) {
    const base::Value::Dict* dict = value.GetIfDict();
    const std::string* url = dict ? dict->FindString(kUrlKey) : nullptr;
    // The list is stored newest first, so what lies past the limit is the oldest.
    if (!url || entries_.size() >= kMaxEntries) {
      continue;
    }
    Entry entry;
    entry.url = GURL(*url);
    // Of two stored entries with the same URL the first is kept, which leaves the URL unique in
    // the list.
    if (!IsUrlSupported(entry.url) || GetEntryByURL(entry.url)) {
      continue;
    }
    if (const std::string* title = dict->FindString(kTitleKey)) {
      entry.title = title->substr(0, kMaxTitleLength);
    }
    // A missing or non-boolean flag counts as unread.
    entry.read = dict->FindBool(kReadKey).value_or(false);
    entries_.push_back(std::move(entry));
  }
}

void ReadingListModel::Commit() {
  base::Value::List list;
  for (const Entry& entry : entries_) {
    base::Value::Dict dict;
    dict.Set(kUrlKey, entry.url.spec());
    dict.Set(kTitleKey, entry.title);
    dict.Set(kReadKey, entry.read);
    list.Append(base::Value(std::move(dict)));
  }
  // The preference is written before observers run, so one that reads it sees the new list.
  prefs_->SetList(kEntriesPref, std::move(list));
  for (ReadingListModelObserver& observer : observers_) {
    observer.ReadingListDidApplyChanges(this);
  }
}

bool ReadingListModel::AddOrReplaceEntry(const GURL& url, const std::string& title) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsUrlSupported(url)) {
    return false;
  }
  // Removing the old entry first keeps URLs unique and makes room: in a full list of 1000, a known
  // URL goes to 999 and back to 1000, and nothing else is lost.
  std::erase_if(entries_, [&url](const Entry& entry) { return entry.url == url; });
  entries_.insert(entries_.begin(), Entry{url, title.substr(0, kMaxTitleLength), false});
  // One insertion exceeds the limit by at most one, 1001 against 1000, so dropping a single entry
  // from the back is enough.
  if (entries_.size() > kMaxEntries) {
    entries_.pop_back();
  }
  Commit();
  return true;
}

bool ReadingListModel::SetReadStatusIfExists(const GURL& url, bool read) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&url](const Entry& entry) { return entry.url == url; });
  if (it == entries_.end()) {
    return false;
  }
  // Commits and notifies even when the entry already had this status.
  it->read = read;
  Commit();
  return true;
}

bool ReadingListModel::RemoveEntryByURL(const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (std::erase_if(entries_, [&url](const Entry& entry) { return entry.url == url; }) == 0) {
    return false;
  }
  Commit();
  return true;
}

const ReadingListModel::Entry* ReadingListModel::GetEntryByURL(const GURL& url) const {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&url](const Entry& entry) { return entry.url == url; });
  return it == entries_.end() ? nullptr : &*it;
}

void ReadingListModel::AddObserver(ReadingListModelObserver* observer) {
  observers_.AddObserver(observer);
}

void ReadingListModel::RemoveObserver(ReadingListModelObserver* observer) {
  observers_.RemoveObserver(observer);
}
