// DownloadManager: the downloads of one browser context. It owns their
// items, tells its observers of each new one and of its own end, and saves
// pages: the document as the main file and its resources in a folder
// beside it, written off the UI thread. Lives on the UI thread; owned by
// the browser context.
#ifndef CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_H_
#define CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_H_

#include <memory>
#include <set>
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
#include "content/public/browser/download_manager_delegate.h"
#include "url/gurl.h"

namespace network {
class SharedURLLoaderFactory;
struct ResourceRequest;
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

  // `default_directory`: where downloads pages start go until
  // SetDownloadDirectory says otherwise.
  explicit DownloadManager(base::FilePath default_directory = base::FilePath());
  DownloadManager(const DownloadManager&) = delete;
  DownloadManager& operator=(const DownloadManager&) = delete;
  ~DownloadManager();

  // The context is going: every download under way stops as cancelled
  // (its partial file removed), those whose name is being chosen never
  // start, and no new one starts. Their loads go before the proxies in
  // front of the network that the context's services own.
  void Shutdown();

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

  // A download a page started: a response to be saved rather than shown,
  // or a link with a download attribute. `request` is fetched again through
  // `factory` (with the page's cookies and referrer as the request says),
  // into the download folder under a name taken from `content_disposition`,
  // `suggested_name` and the address, made safe and unique among the
  // folder's files and the downloads under way. The item appears once its
  // name is chosen; the rest is as DownloadUrl (size limit, timeout,
  // partial file, insecure check against `initiator`).
  struct PageDownloadParams {
    PageDownloadParams();
    PageDownloadParams(PageDownloadParams&&);
    PageDownloadParams& operator=(PageDownloadParams&&);
    ~PageDownloadParams();

    std::unique_ptr<network::ResourceRequest> request;
    scoped_refptr<network::SharedURLLoaderFactory> factory;
    // The addresses that led to the file, the last the one fetched.
    std::vector<GURL> url_chain;
    std::string content_disposition;
    std::string suggested_name;
    GURL initiator;
    int64_t max_bytes = kDefaultMaxBytes;
    base::TimeDelta timeout = kDefaultTimeout;
  };
  void DownloadForPage(PageDownloadParams params);

  // The embedder's checks of finished files (download_manager_delegate.h);
  // null for none. Must outlive the manager or be cleared first.
  void SetDelegate(DownloadManagerDelegate* delegate) { delegate_ = delegate; }
  DownloadManagerDelegate* delegate() const { return delegate_; }

  void SetDownloadDirectory(const base::FilePath& directory) { download_directory_ = directory; }
  const base::FilePath& download_directory() const { return download_directory_; }

  download::DownloadItem* SavePage(const GURL& url, const base::FilePath& main_file,
                                   const base::FilePath& resources_dir, std::string document,
                                   std::vector<PageResource> resources);

 private:
  class UrlDownload;
  download::DownloadItem* AddItem(std::unique_ptr<download::DownloadItem> item);
  void OnPageWritten(download::DownloadItem* item, bool written);
  void OnUrlDownloadDone(UrlDownload* download);
  static constexpr int kMaxPathChoices = 8;
  void ChoosePageDownloadPath(PageDownloadParams params, const std::string& name, int attempt);
  void OnPageDownloadPathChosen(PageDownloadParams params, const std::string& name, int attempt,
                                const base::FilePath& path);
  void StartUrlDownload(download::DownloadItem* item,
                        std::unique_ptr<network::ResourceRequest> request,
                        scoped_refptr<network::SharedURLLoaderFactory> factory,
                        int64_t max_bytes, base::TimeDelta timeout, const GURL& initiator);

  base::FilePath download_directory_;
  DownloadManagerDelegate* delegate_ = nullptr;
  bool shut_down_ = false;
  // The files of the downloads under way, so that two never share one.
  std::set<base::FilePath> reserved_paths_;

  std::vector<std::unique_ptr<download::DownloadItem>> items_;
  std::vector<std::unique_ptr<UrlDownload>> url_downloads_;
  base::ObserverList<Observer>::Unchecked observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<DownloadManager> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_H_
