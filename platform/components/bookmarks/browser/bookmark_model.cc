/*
 * Keeps the bookmark list in memory and mirrors it to a JSON file. The constructor has the file
 * read on a pool sequence and OnLoaded takes the result on the owning sequence. From then on a
 * successful edit follows one path: change the list under lock_, schedule a write if there is a
 * writer, notify observers. The writer later calls SerializeData for the text, which ParseFile
 * turns back into a list in the next session.
 */
#include "components/bookmarks/browser/bookmark_model.h"

#include <set>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/thread_pool.h"
#include "base/values.h"

namespace bookmarks {
namespace {

// SerializeData and ParseFile share these names, and existing files depend on them: with another
// list key ParseFile would reject such a file, with another URL key it would skip its entries.
constexpr char kBookmarksKey[] = "bookmarks";
constexpr char kTitleKey[] = "title";
constexpr char kUrlKey[] = "url";
constexpr char kFolderKey[] = "folder";

// Applied both when adding and when parsing, so a name from the file obeys the same limit: 266
// UTF-16 units are cut to 256.
std::u16string FolderName(const std::u16string& folder) {
  return folder.substr(0, BookmarkModel::kMaxFolderNameLength);
}

// Runs on the pool sequence and touches no model state. A missing file, as in a new profile, is an
// empty list; one that is too large, unreadable or malformed is nullopt, which OnLoaded logs.
std::optional<std::vector<UrlAndTitle>> ReadFile(const base::FilePath& path) {
  if (!base::PathExists(path)) {
    return std::vector<UrlAndTitle>();
  }
  std::string text;
  if (!base::ReadFileToStringWithMaxSize(path, &text, BookmarkModel::kMaxFileSize)) {
    return std::nullopt;
  }
  return BookmarkModel::ParseFile(text);
}

}  // namespace

BookmarkModel::BookmarkModel(const base::FilePath& profile_path) {
  if (profile_path.empty()) {
    // writer_ stays null here, which is why the edits test it before scheduling.
    loaded_ = true;
    return;
  }
  const base::FilePath path = profile_path.AppendASCII(kBookmarksFileName);
  // One sequence serves the read and the later writes, so the read, posted first, ends before a
  // write can replace the file. BLOCK_SHUTDOWN makes shutdown wait for writes already posted.
  scoped_refptr<base::SequencedTaskRunner> file_runner = base::ThreadPool::CreateSequencedTaskRunner(
      {base::MayBlock(), base::TaskShutdownBehavior::BLOCK_SHUTDOWN});
  writer_ = std::make_unique<base::ImportantFileWriter>(path, file_runner, "Bookmarks");
  // The reply comes back to this sequence and is dropped if the model has been destroyed
  // meanwhile.
  file_runner->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&ReadFile, path),
      base::BindOnce(&BookmarkModel::OnLoaded, weak_factory_.GetWeakPtr()));
}

BookmarkModel::~BookmarkModel() {
  Shutdown();
}

void BookmarkModel::RunWhenLoaded(base::OnceClosure callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (loaded_) {
    std::move(callback).Run();
    return;
  }
  when_loaded_.push_back(std::move(callback));
}

void BookmarkModel::OnLoaded(std::optional<std::vector<UrlAndTitle>> bookmarks) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!bookmarks) {
    // Kept as it is until the user bookmarks something.
    LOG(ERROR) << "BookmarkModel: the bookmarks file cannot be read; starting empty";
  }
  {
    base::AutoLock auto_lock(lock_);
    bookmarks_ = bookmarks.value_or(std::vector<UrlAndTitle>());
  }
  // Set before callbacks and observers run, so that they can already add bookmarks.
  loaded_ = true;
  base::UmaHistogramCounts1M("Bookmarks.Count.OnProfileLoad",
                             static_cast<int>(bookmarks_.size()));
  // Moved to a local so that the loop does not walk the member; a RunWhenLoaded call made by a
  // callback runs at once instead of queuing.
  std::vector<base::OnceClosure> callbacks = std::move(when_loaded_);
  for (base::OnceClosure& callback : callbacks) {
    std::move(callback).Run();
  }
  NotifyChanged();
}

void BookmarkModel::NotifyChanged() {
  for (BookmarkModelObserver& observer : observers_) {
    observer.BookmarkModelChanged();
  }
}

bool BookmarkModel::AddURL(const std::u16string& title, const GURL& url) {
  return AddURLInFolder(std::u16string(), title, url);
}

bool BookmarkModel::AddURLInFolder(const std::u16string& folder,
                                   const std::u16string& title,
                                   const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!loaded_ || !url.is_valid()) {
    return false;
  }
  {
    base::AutoLock auto_lock(lock_);
    // Duplicates are kept: adding one URL twice gives two entries.
    bookmarks_.push_back({url, title, FolderName(folder)});
  }
  // Reached with the lock released. base::Lock is not reentrant, so an observer calling
  // GetBookmarks from NotifyChanged would deadlock if it were still held.
  if (writer_) {
    writer_->ScheduleWrite(this);
  }
  NotifyChanged();
  return true;
}

std::vector<UrlAndTitle> BookmarkModel::GetBookmarks() const {
  base::AutoLock auto_lock(lock_);
  return bookmarks_;
}

bool BookmarkModel::IsBookmarked(const GURL& url) const {
  base::AutoLock auto_lock(lock_);
  for (const UrlAndTitle& bookmark : bookmarks_) {
    if (bookmark.url == url) {
      return true;
    }
  }
  return false;
}

std::optional<std::u16string> BookmarkModel::GetTitle(const GURL& url) const {
  base::AutoLock auto_lock(lock_);
  for (const UrlAndTitle& bookmark : bookmarks_) {
    if (bookmark.url == url) {
      return bookmark.title;
    }
  }
  return std::nullopt;
}

bool BookmarkModel::SetTitle(const GURL& url, const std::u16string& title) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  bool changed = false;
  {
    base::AutoLock auto_lock(lock_);
    for (UrlAndTitle& bookmark : bookmarks_) {
      // An entry that already has the title does not count as changed, so repeating a rename
      // neither writes nor notifies. Before loading the list is empty, which gives false without a
      // test of loaded_.
      if (bookmark.url == url && bookmark.title != title) {
        bookmark.title = title;
        changed = true;
      }
    }
  }
  if (!changed) {
    return false;
  }
  if (writer_) {
    writer_->ScheduleWrite(this);
  }
  NotifyChanged();
  return true;
}

bool BookmarkModel::Remove(const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  size_t removed = 0;
  {
    base::AutoLock auto_lock(lock_);
    removed = std::erase_if(bookmarks_,
                            [&url](const UrlAndTitle& bookmark) { return bookmark.url == url; });
  }
  if (removed == 0) {
    return false;
  }
  if (writer_) {
    writer_->ScheduleWrite(this);
  }
  NotifyChanged();
  return true;
}

size_t BookmarkModel::GetUrlCount() const {
  base::AutoLock auto_lock(lock_);
  return bookmarks_.size();
}

std::vector<UrlAndTitle> BookmarkModel::GetUniqueUrls() const {
  base::AutoLock auto_lock(lock_);
  std::vector<UrlAndTitle> unique;
  std::set<GURL> seen;
  for (const UrlAndTitle& bookmark : bookmarks_) {
    // insert reports true just for a URL's first entry, so two bookmarks of one page and one of
    // another give two results, in list order.
    if (seen.insert(bookmark.url).second) {
      unique.push_back(bookmark);
    }
  }
  return unique;
}

void BookmarkModel::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Flushes a batch still waiting for its timer. The destructor comes here too, while the model
  // can still serialize; a repeated call finds nothing pending.
  if (writer_ && writer_->HasPendingWrite()) {
    writer_->DoScheduledWrite();
  }
}

std::optional<std::string> BookmarkModel::SerializeData() {
  base::Value::List list;
  {
    base::AutoLock auto_lock(lock_);
    for (const UrlAndTitle& bookmark : bookmarks_) {
      base::Value::Dict entry;
      entry.Set(kTitleKey, base::UTF16ToUTF8(bookmark.title));
      entry.Set(kUrlKey, bookmark.url.spec());
      // Left out for the top level; ParseFile reads a missing folder as empty.
      if (!bookmark.folder.empty()) {
        entry.Set(kFolderKey, base::UTF16ToUTF8(bookmark.folder));
      }
      list.Append(std::move(entry));
    }
  }
  base::Value::Dict root;
  root.Set(kBookmarksKey, std::move(list));
  std::string text;
  if (!base::JSONWriter::Write(base::Value(std::move(root)), &text)) {
    return std::nullopt;
  }
  return text;
}

// static
std::optional<std::vector<UrlAndTitle>> BookmarkModel::ParseFile(const std::string& text) {
  std::optional<base::Value> value = base::JSONReader::Read(text);
  // nullopt means this is no bookmarks file; an empty list, by contrast, is a valid file without
  // bookmarks.
  if (!value || !value->is_dict()) {
    return std::nullopt;
  }
  const base::Value::List* list = value->GetDict().FindList(kBookmarksKey);
  if (!list) {
    return std::nullopt;
  }
  std::vector<UrlAndTitle> bookmarks;
  for (const base::Value& entry : *list) {
    const base::Value::Dict* dict = entry.GetIfDict();
    const std::string* url = dict ? dict->FindString(kUrlKey) : nullptr;
    const std::string* title = dict ? dict->FindString(kTitleKey) : nullptr;
    // A folder that is not text is the top level.
    const std::string* folder = dict ? dict->FindString(kFolderKey) : nullptr;
    // Entries that are not pages are skipped, the others kept.
    if (!url || !GURL(*url).is_valid()) {
      continue;
    }
    bookmarks.push_back({GURL(*url), title ? base::UTF8ToUTF16(*title) : std::u16string(),
                         folder ? FolderName(base::UTF8ToUTF16(*folder)) : std::u16string()});
  }
  return bookmarks;
}

}  // namespace bookmarks
