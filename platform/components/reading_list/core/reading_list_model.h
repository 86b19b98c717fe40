// A profile's reading list: web pages (http and https) the user keeps to
// read later, newest first, each read or unread, with the title it had when
// it was added. Kept in the profile preference "reading_list.entries" and
// written on every change; entries that do not parse are dropped when the
// list is read. The list holds at most kMaxEntries pages: adding one more
// drops the oldest.
//
// Lives on the UI thread; one per profile (its keyed service).
#ifndef COMPONENTS_READING_LIST_CORE_READING_LIST_MODEL_H_
#define COMPONENTS_READING_LIST_CORE_READING_LIST_MODEL_H_

#include <cstddef>
#include <string>
#include <vector>

#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "url/gurl.h"

class PrefRegistrySimple;
class PrefService;

class ReadingListModel;

class ReadingListModelObserver : public base::CheckedObserver {
 public:
  // Something was added, marked or removed.
  virtual void ReadingListDidApplyChanges(ReadingListModel* model) {}
};

class ReadingListModel : public KeyedService {
 public:
  static constexpr char kEntriesPref[] = "reading_list.entries";
  static constexpr size_t kMaxEntries = 1000;
  // Titles longer than this are cut.
  static constexpr size_t kMaxTitleLength = 1024;

  struct Entry {
    GURL url;
    std::string title;
    bool read = false;
  };

  static void RegisterProfilePrefs(PrefRegistrySimple* registry);
  // Only web pages may be kept.
  static bool IsUrlSupported(const GURL& url);

  explicit ReadingListModel(PrefService* prefs);
  ReadingListModel(const ReadingListModel&) = delete;
  ReadingListModel& operator=(const ReadingListModel&) = delete;
  ~ReadingListModel() override;

  // Adds `url` unread at the front (an entry it had goes); false when the
  // URL is not supported.
  bool AddOrReplaceEntry(const GURL& url, const std::string& title);
  // False when `url` is not in the list.
  bool SetReadStatusIfExists(const GURL& url, bool read);
  bool RemoveEntryByURL(const GURL& url);
  // Null when `url` is not in the list. Valid until the next change.
  const Entry* GetEntryByURL(const GURL& url) const;
  const std::vector<Entry>& entries() const { return entries_; }

  void AddObserver(ReadingListModelObserver* observer);
  void RemoveObserver(ReadingListModelObserver* observer);

 private:
  void Load();
  void Commit();

  PrefService* const prefs_;
  std::vector<Entry> entries_;
  base::ObserverList<ReadingListModelObserver> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
};

#endif  // COMPONENTS_READING_LIST_CORE_READING_LIST_MODEL_H_
