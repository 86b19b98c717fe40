// The background download service's client for filter-list subscriptions:
// it hands the service's events on to the download manager, and refuses a
// download that is not plain text (an HTML error page is never a list).
//
// Owned by the download service; lives on the UI thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_SUBSCRIPTION_DOWNLOAD_CLIENT_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_SUBSCRIPTION_DOWNLOAD_CLIENT_H_

#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "components/download/public/background_service/client.h"

namespace talvex_shields {

class AdBlockSubscriptionDownloadManager;

class AdBlockSubscriptionDownloadClient : public download::Client {
 public:
  explicit AdBlockSubscriptionDownloadClient(
      base::WeakPtr<AdBlockSubscriptionDownloadManager> manager);
  ~AdBlockSubscriptionDownloadClient() override;

  // download::Client:
  void OnServiceInitialized(bool state_lost,
                            const std::vector<download::DownloadMetaData>& downloads) override;
  void OnServiceUnavailable() override;
  void OnDownloadStarted(const std::string& guid, const std::vector<GURL>& url_chain,
                         scoped_refptr<const net::HttpResponseHeaders> headers) override;
  void OnDownloadUpdated(const std::string& guid, uint64_t bytes_uploaded,
                         uint64_t bytes_downloaded) override;
  void OnDownloadFailed(const std::string& guid,
                        const download::CompletionInfo& completion_info,
                        download::FailureReason reason) override;
  void OnDownloadSucceeded(const std::string& guid,
                           const download::CompletionInfo& completion_info) override;
  bool CanServiceRemoveDownloadedFile(const std::string& guid, bool force) override;
  void GetUploadData(const std::string& guid, GetUploadDataCallback callback) override;

 private:
  base::WeakPtr<AdBlockSubscriptionDownloadManager> manager_;
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_SUBSCRIPTION_DOWNLOAD_CLIENT_H_
