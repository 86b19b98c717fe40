/*
 * Joins filter list files into one text and serves it to an ad-block engine. Load runs the static
 * ReadLists on the thread pool, and OnRead takes the result back on the provider's sequence, where
 * text_ is replaced and observers are notified only if no file failed. LoadDATBuffer then hands
 * out whatever text_ holds. PackagedFilterLists stands apart and finds paths that a caller can
 * give the constructor.
 */
#include "browser/adblock_demo/filter_list_files_provider.h"

#include <string_view>
#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/task/thread_pool.h"

namespace talvex_demo {
namespace {

// dpkg's record of the files the package installed.
constexpr char kPackageFileList[] = "/var/lib/dpkg/info/webext-ublock-origin-firefox.list";

}  // namespace

// Declaring only the move operations leaves the struct without copies, so a joined text of many
// megabytes is moved, not duplicated, on its way to OnRead.
FilterListFilesProvider::ReadResult::ReadResult() = default;
FilterListFilesProvider::ReadResult::ReadResult(ReadResult&&) = default;
FilterListFilesProvider::ReadResult& FilterListFilesProvider::ReadResult::operator=(
    ReadResult&&) = default;
FilterListFilesProvider::ReadResult::~ReadResult() = default;

FilterListFilesProvider::FilterListFilesProvider(
    talvex_shields::AdBlockFiltersProviderManager* manager, std::vector<base::FilePath> paths,
    talvex_shields::EngineRole engine)
    : AdBlockFiltersProvider(manager, engine), paths_(std::move(paths)) {}

FilterListFilesProvider::~FilterListFilesProvider() = default;

// static
FilterListFilesProvider::ReadResult FilterListFilesProvider::ReadLists(
    const std::vector<base::FilePath>& paths) {
  ReadResult result;
  for (const base::FilePath& path : paths) {
    std::string text;
    if (!base::PathExists(path)) {
      // A failure does not end the loop, so one run reports every bad file rather than just the
      // first.
      result.errors.push_back(path.value() + ": no such file");
      continue;
    }
    // The limit applies to each file, not to the joined text: 64 << 20 is 67108864 bytes, the
    // number the error message prints.
    if (!base::ReadFileToStringWithMaxSize(path, &text, kMaxListSize)) {
      result.errors.push_back(path.value() + ": cannot be read or is larger than " +
                              std::to_string(kMaxListSize) + " bytes");
      continue;
    }
    // The engine reads lists as UTF-8 text and would drop the whole of a
    // list that is not: refuse it here, like a missing one, so the run
    // does not report success with none of the user's filters.
    if (!base::IsStringUTF8(text)) {
      result.errors.push_back(path.value() + ": is not UTF-8 text");
      continue;
    }
    result.text += text;
    // Keeps the last rule of a file without a final newline from merging with the first rule of
    // the next: "a" and "b" become "a\nb\n".
    result.text += "\n";
  }
  return result;
}

void FilterListFilesProvider::Load(
    base::OnceCallback<void(std::vector<std::string> errors)> done) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The pool task gets its own copy of paths_ and touches no member. If the provider is destroyed
  // during the read, the weak pointer drops the reply and `done` never runs.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock(), base::TaskPriority::USER_BLOCKING},
      base::BindOnce(&FilterListFilesProvider::ReadLists, paths_),
      base::BindOnce(&FilterListFilesProvider::OnRead, weak_factory_.GetWeakPtr(),
                     std::move(done)));
}

void FilterListFilesProvider::OnRead(base::OnceCallback<void(std::vector<std::string>)> done,
                                     ReadResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Lists that are only partly there are not used: the engines keep what
  // they have.
  if (result.errors.empty()) {
    text_ = std::move(result.text);
    // Must follow the assignment to text_, since an observer may ask for the list through
    // LoadDATBuffer, and precede `done`, whose caller relies on the notification having gone out.
    NotifyObservers();
  }
  std::move(done).Run(std::move(result.errors));
}

std::string FilterListFilesProvider::GetNameForDebugging() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return "FilterListFilesProvider";
}

void FilterListFilesProvider::LoadDATBuffer(DATCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Answers before returning, with a copy, so text_ can serve later calls too. Until a Load
  // succeeds the buffer is empty.
  std::move(callback).Run(false, std::vector<uint8_t>(text_.begin(), text_.end()));
}

std::vector<base::FilePath> PackagedFilterLists() {
  std::string installed;
  if (!base::ReadFileToStringWithMaxSize(base::FilePath(kPackageFileList), &installed,
                                         16 << 20)) {
    return {};
  }
  std::vector<base::FilePath> found;
  // The pieces point into `installed`, which must stay alive and unchanged while they are used.
  const std::vector<std::string_view> lines =
      base::SplitStringPiece(installed, "\n", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
  // Looping over names first puts EasyList ahead of EasyPrivacy whatever the record's order. The
  // leading slash demands a whole file name: "/x/easylist.txt" matches, "/x/my-easylist.txt" does
  // not.
  for (std::string_view name : {"/easylist.txt", "/easyprivacy.txt"}) {
    for (std::string_view line : lines) {
      // A recorded file may since have been deleted, so a match that is not on disk is passed over
      // and the search goes on. If just one of the two lists turns up, it is returned alone.
      if (line.ends_with(name) && base::PathExists(base::FilePath(std::string(line)))) {
        found.emplace_back(std::string(line));
        break;
      }
    }
  }
  return found;
}

}  // namespace talvex_demo
