// What the embedder decides about a context's downloads: whether a file
// whose bytes have all arrived may become the download it was asked for.
// The manager asks once per fetched file, before the partial file takes the
// target's name; a save-page download is not asked.
//
// UI thread, like the manager.
#ifndef CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_DELEGATE_H_
#define CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_DELEGATE_H_

#include "base/files/file_path.h"
#include "base/functional/callback.h"

namespace download {
class DownloadItem;
}

namespace content {

class DownloadManagerDelegate {
 public:
  // The answer of a check: complete the download, or refuse it (its
  // partial file goes and it ends cancelled).
  using CompletionCallback = base::OnceCallback<void(bool complete)>;

  // `file` holds all of `item`'s bytes until the answer. True: complete at
  // once (`callback` is dropped). False: the delegate answers through
  // `callback` later, at most once; the item stays in progress meanwhile,
  // and a download cancelled or gone by then ignores the answer.
  virtual bool ShouldCompleteDownload(download::DownloadItem* item, const base::FilePath& file,
                                      CompletionCallback callback) = 0;

 protected:
  virtual ~DownloadManagerDelegate() = default;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_DELEGATE_H_
