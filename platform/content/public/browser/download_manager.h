// DownloadManager: the downloads of one browser context. It owns their
// items, tells its observers of each new one and of its own end, and saves
// pages: the document as the main file and its resources in a folder
// beside it, written off the UI thread. Lives on the UI thread; owned by
// the browser context.
#ifndef CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_H_
#define CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_H_

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/download/public/common/download_item.h"
#include "url/gurl.h"

namespace network {
class SharedURLLoaderFactory;
}

namespace content {

class DownloadManager {
 public:
  class Observer {
   public:
    virtual void OnDownloadCreated(DownloadManager* manager, download::DownloadItem* item) {}
    // The manager and its items are about to go.
    virtual void ManagerGoingDown(DownloadManager* manager) {}

   protected:
    virtual ~Observer() = default;
  };

  // One resource of a saved page: where it came from and its bytes.
  using PageResource = std::pair<GURL, std::string>;

  DownloadManager();
  DownloadManager(const DownloadManager&) = delete;
  DownloadManager& operator=(const DownloadManager&) = delete;
  ~DownloadManager();

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  std::vector<download::DownloadItem*> GetAllDownloads() const;

  // Saves the page of `url` as a save-page item: `document` to `main_file`
  // and, when `resources_dir` is not empty, each resource to a file of its
  // own there (named after its address, never outside the folder). The
  // item is complete once all is written, interrupted when writing failed;
  // one cancelled meanwhile stays cancelled.
  // Fetches `url` through `factory` into `target_file` (replaced), as an
  // item whose progress follows the bytes written. A body above
  // `max_bytes`, a transfer longer than `timeout`, a failed fetch or a
  // failed write leaves it interrupted, without a partial file. A file that
  // a secure page (`initiator`) leads to but that arrives over an insecure
  // transport is marked warned as not secure once its answer starts; any
  // other is marked safe.
  static constexpr int64_t kDefaultMaxBytes = int64_t{4} * 1024 * 1024 * 1024;
  static constexpr base::TimeDelta kDefaultTimeout = base::Hours(1);
  download::DownloadItem* DownloadUrl(const GURL& url, const base::FilePath& target_file,
                                      scoped_refptr<network::SharedURLLoaderFactory> factory,
                                      int64_t max_bytes = kDefaultMaxBytes,
                                      base::TimeDelta timeout = kDefaultTimeout,
                                      const GURL& initiator = GURL());

  download::DownloadItem* SavePage(const GURL& url, const base::FilePath& main_file,
                                   const base::FilePath& resources_dir, std::string document,
                                   std::vector<PageResource> resources);

 private:
  class UrlDownload;
  download::DownloadItem* AddItem(std::unique_ptr<download::DownloadItem> item);
  void OnPageWritten(download::DownloadItem* item, bool written);
  void OnUrlDownloadDone(UrlDownload* download);

  std::vector<std::unique_ptr<download::DownloadItem>> items_;
  std::vector<std::unique_ptr<UrlDownload>> url_downloads_;
  base::ObserverList<Observer>::Unchecked observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<DownloadManager> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_H_
