// DownloadItem: one download as the download list knows it — the URLs it
// was fetched through (redirects included, the last is where the bytes came
// from) and the file it is saved to.
#ifndef COMPONENTS_DOWNLOAD_PUBLIC_COMMON_DOWNLOAD_ITEM_H_
#define COMPONENTS_DOWNLOAD_PUBLIC_COMMON_DOWNLOAD_ITEM_H_

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "url/gurl.h"

namespace download {

class DownloadItem {
 public:
  DownloadItem(std::vector<GURL> url_chain, base::FilePath target_file_path);
  DownloadItem(const DownloadItem&) = delete;
  DownloadItem& operator=(const DownloadItem&) = delete;
  ~DownloadItem();

  const std::vector<GURL>& GetUrlChain() const { return url_chain_; }
  // The last URL of the chain; an empty URL when the chain is empty.
  const GURL& GetURL() const;
  const base::FilePath& GetTargetFilePath() const { return target_file_path_; }
  // The name the list shows: the target file's base name.
  std::string GetFileNameToReportUser() const;

 private:
  const std::vector<GURL> url_chain_;
  const base::FilePath target_file_path_;
};

}  // namespace download

#endif  // COMPONENTS_DOWNLOAD_PUBLIC_COMMON_DOWNLOAD_ITEM_H_
