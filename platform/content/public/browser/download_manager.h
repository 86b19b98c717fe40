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
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "components/download/public/common/download_item.h"
#include "url/gurl.h"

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
  download::DownloadItem* SavePage(const GURL& url, const base::FilePath& main_file,
                                   const base::FilePath& resources_dir, std::string document,
                                   std::vector<PageResource> resources);

 private:
  void OnPageWritten(download::DownloadItem* item, bool written);

  std::vector<std::unique_ptr<download::DownloadItem>> items_;
  base::ObserverList<Observer>::Unchecked observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<DownloadManager> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_H_
