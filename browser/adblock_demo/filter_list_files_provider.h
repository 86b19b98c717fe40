// Filter lists read from files (the Debian package's EasyList and
// EasyPrivacy, or lists named on the command line), as a list source of one
// engine. The files are read on the thread pool; when one of them cannot be
// read (missing, unreadable or oversized) none is used and each failure is
// reported.
//
// Main thread.
#ifndef BROWSER_ADBLOCK_DEMO_FILTER_LIST_FILES_PROVIDER_H_
#define BROWSER_ADBLOCK_DEMO_FILTER_LIST_FILES_PROVIDER_H_

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/talvex_shields/browser/ad_block_filters_provider.h"

namespace talvex_demo {

class FilterListFilesProvider : public talvex_shields::AdBlockFiltersProvider {
 public:
  // A list file larger than this is not read.
  static constexpr int64_t kMaxListSize = 64 << 20;

  struct ReadResult {
    ReadResult();
    ReadResult(ReadResult&&);
    ReadResult& operator=(ReadResult&&);
    ~ReadResult();
    std::string text;
    // The files left out, each with the reason.
    std::vector<std::string> errors;
  };

  // Registers with `manager` (the ad-block service's), which outlives it.
  FilterListFilesProvider(talvex_shields::AdBlockFiltersProviderManager* manager,
                          std::vector<base::FilePath> paths,
                          talvex_shields::EngineRole engine);
  ~FilterListFilesProvider() override;

  // Reads the files; once their text is the provider's list (and the
  // engines' loaders have been told), `done` receives no errors. With
  // errors the provider's list stays as it was.
  void Load(base::OnceCallback<void(std::vector<std::string> errors)> done);

  // talvex_shields::AdBlockFiltersProvider:
  std::string GetNameForDebugging() override;
  void LoadDATBuffer(DATCallback callback) override;

  // Joins the files' texts (blocking).
  static ReadResult ReadLists(const std::vector<base::FilePath>& paths);

 private:
  void OnRead(base::OnceCallback<void(std::vector<std::string>)> done, ReadResult result);

  const std::vector<base::FilePath> paths_;
  std::string text_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<FilterListFilesProvider> weak_factory_{this};
};

// EasyList and EasyPrivacy as the Debian package "webext-ublock-origin-
// firefox" installs them; empty when the package is not installed.
std::vector<base::FilePath> PackagedFilterLists();

}  // namespace talvex_demo

#endif  // BROWSER_ADBLOCK_DEMO_FILTER_LIST_FILES_PROVIDER_H_
