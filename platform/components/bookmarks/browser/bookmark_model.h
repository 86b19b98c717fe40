// A profile's bookmarks: pages (title and URL, in a named folder or at the
// top) in the order they were added, kept in the file "Bookmarks" of the
// profile's directory. Observers hear when the model loads or changes. The file
// is read on a pool thread after construction; until then the model is not
// loaded and takes no changes. Changes are written back in batches,
// atomically, and at shutdown.
//
// Lives on the UI thread; the URL list may also be read, under the model's
// lock, from other threads.
#ifndef COMPONENTS_BOOKMARKS_BROWSER_BOOKMARK_MODEL_H_
#define COMPONENTS_BOOKMARKS_BROWSER_BOOKMARK_MODEL_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/important_file_writer.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/sequence_checker.h"
#include "base/synchronization/lock.h"
#include "base/thread_annotations.h"
#include "components/keyed_service/core/keyed_service.h"
#include "url/gurl.h"

namespace bookmarks {

struct UrlAndTitle {
  GURL url;
  std::u16string title;
  // The folder it is in; empty: the top level.
  std::u16string folder;
};

class BookmarkModelObserver : public base::CheckedObserver {
 public:
  // Loaded, or a bookmark was added, renamed or removed.
  virtual void BookmarkModelChanged() = 0;
};

class BookmarkModel : public KeyedService, public base::ImportantFileWriter::DataSerializer {
 public:
  static constexpr char kBookmarksFileName[] = "Bookmarks";
  // A larger file is not read (the model starts empty and keeps the file).
  static constexpr int64_t kMaxFileSize = 16 * 1024 * 1024;
  // Longer folder names are cut here.
  static constexpr size_t kMaxFolderNameLength = 256;

  // `profile_path` empty: kept in memory only, loaded at once.
  explicit BookmarkModel(const base::FilePath& profile_path);
  BookmarkModel(const BookmarkModel&) = delete;
  BookmarkModel& operator=(const BookmarkModel&) = delete;
  ~BookmarkModel() override;

  bool loaded() const { return loaded_; }
  // Runs `callback` once the model is loaded (at once when it is).
  void RunWhenLoaded(base::OnceClosure callback);

  // Adds a page; false (nothing added) before the model is loaded or for an
  // invalid URL.
  bool AddURL(const std::u16string& title, const GURL& url);
  // The same, in `folder` (made by its first bookmark; empty: the top).
  bool AddURLInFolder(const std::u16string& folder, const std::u16string& title, const GURL& url);
  bool IsBookmarked(const GURL& url) const;
  // The title `url` was first bookmarked with; none when it is not.
  std::optional<std::u16string> GetTitle(const GURL& url) const;
  // Renames every bookmark of `url`; false (nothing changed) when there is
  // none or the model is not loaded.
  bool SetTitle(const GURL& url, const std::u16string& title);
  // Removes every bookmark of `url`; false when there was none.
  bool Remove(const GURL& url);

  // Every bookmark, in the order added.
  std::vector<UrlAndTitle> GetBookmarks() const;

  void AddObserver(BookmarkModelObserver* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(BookmarkModelObserver* observer) { observers_.RemoveObserver(observer); }

  // Any thread, under the model's lock.
  size_t GetUrlCount() const;
  // Every bookmarked URL once (the first title it was added with).
  std::vector<UrlAndTitle> GetUniqueUrls() const;

  // KeyedService:
  void Shutdown() override;

  // base::ImportantFileWriter::DataSerializer:
  std::optional<std::string> SerializeData() override;

  // The bookmarks a file's text holds; none when it is not a bookmarks file.
  static std::optional<std::vector<UrlAndTitle>> ParseFile(const std::string& text);

 private:
  void OnLoaded(std::optional<std::vector<UrlAndTitle>> bookmarks);
  void NotifyChanged();

  SEQUENCE_CHECKER(sequence_checker_);
  std::unique_ptr<base::ImportantFileWriter> writer_;
  bool loaded_ = false;
  std::vector<base::OnceClosure> when_loaded_;
  mutable base::Lock lock_;
  std::vector<UrlAndTitle> bookmarks_ GUARDED_BY(lock_);
  base::ObserverList<BookmarkModelObserver> observers_;
  base::WeakPtrFactory<BookmarkModel> weak_factory_{this};
};

}  // namespace bookmarks

#endif  // COMPONENTS_BOOKMARKS_BROWSER_BOOKMARK_MODEL_H_
