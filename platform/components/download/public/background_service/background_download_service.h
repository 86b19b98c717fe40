// Downloads into files for the browser's features, apart from any page:
// each client (one per DownloadClient) asks for downloads by GUID, the
// service loads them over the profile's network without cookies, writes
// each body to its own file in the service's directory and tells the
// client, which takes the file. Every load has a time limit (5 minutes)
// and a body limit (the request's); an HTTP error status, a cut body, a
// timeout or an oversized body fail the download with their reason.
// Downloads start as soon as they are accepted: this build does not wait
// for networks or batteries.
//
// A keyed service of its profile; lives on the UI sequence. File work runs
// on a blocking sequence of the thread pool.
#ifndef COMPONENTS_DOWNLOAD_PUBLIC_BACKGROUND_SERVICE_BACKGROUND_DOWNLOAD_SERVICE_H_
#define COMPONENTS_DOWNLOAD_PUBLIC_BACKGROUND_SERVICE_BACKGROUND_DOWNLOAD_SERVICE_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/download/public/background_service/client.h"
#include "components/download/public/background_service/download_params.h"
#include "components/keyed_service/core/keyed_service.h"

namespace base {
class SequencedTaskRunner;
}

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}  // namespace network

namespace download {

class BackgroundDownloadService : public KeyedService {
 public:
  enum class ServiceStatus { STARTING_UP, READY, UNAVAILABLE };

  static constexpr base::TimeDelta kDownloadTimeout = base::Minutes(5);

  // `download_dir` holds the downloaded files.
  BackgroundDownloadService(base::FilePath download_dir,
                            scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);
  BackgroundDownloadService(const BackgroundDownloadService&) = delete;
  BackgroundDownloadService& operator=(const BackgroundDownloadService&) = delete;
  ~BackgroundDownloadService() override;

  // Registers the client for `id` (replacing an earlier one) and tells it
  // the service is ready, with the files of its an earlier run left.
  void SetClient(DownloadClient id, std::unique_ptr<Client> client);

  ServiceStatus GetStatus() const { return status_; }
  // Answers `params.callback` (posted) with the start result; accepted
  // downloads go ahead at once.
  void StartDownload(DownloadParams params);
  // The download fails with ABORTED (posted); unknown GUIDs are ignored.
  void CancelDownload(const std::string& guid);
  size_t active_download_count() const { return downloads_.size(); }

  // KeyedService: cancels every download and tells the clients the service
  // is unavailable.
  void Shutdown() override;

 private:
  struct Download;

  void OnUploadData(std::string guid, std::optional<std::string> upload_data);
  void OnBodyDownloaded(std::string guid, std::optional<std::string> body);
  void OnFileWritten(std::string guid, CompletionInfo info, bool written);
  void OnLeftoversListed(DownloadClient id, std::vector<DownloadMetaData> leftovers);
  void Fail(const std::string& guid, FailureReason reason, CompletionInfo info);
  Client* ClientFor(DownloadClient id) const;

  SEQUENCE_CHECKER(sequence_checker_);
  const base::FilePath download_dir_;
  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  const scoped_refptr<base::SequencedTaskRunner> file_task_runner_;
  ServiceStatus status_ = ServiceStatus::READY;
  std::map<DownloadClient, std::unique_ptr<Client>> clients_;
  std::map<std::string, std::unique_ptr<Download>> downloads_;
  base::WeakPtrFactory<BackgroundDownloadService> weak_factory_{this};
};

}  // namespace download

#endif  // COMPONENTS_DOWNLOAD_PUBLIC_BACKGROUND_SERVICE_BACKGROUND_DOWNLOAD_SERVICE_H_
