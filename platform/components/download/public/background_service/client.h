// A client of the background download service: the service tells it about
// its downloads (each known by the GUID the client gave it) and asks it
// what it needs. Called on the service's (UI) sequence.
#ifndef COMPONENTS_DOWNLOAD_PUBLIC_BACKGROUND_SERVICE_CLIENT_H_
#define COMPONENTS_DOWNLOAD_PUBLIC_BACKGROUND_SERVICE_CLIENT_H_

#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "net/http/http_response_headers.h"
#include "url/gurl.h"

namespace download {

// How a finished download ended.
struct CompletionInfo {
  CompletionInfo();
  CompletionInfo(const CompletionInfo&);
  CompletionInfo& operator=(const CompletionInfo&);
  ~CompletionInfo();

  // The downloaded file (empty after a failure). The client takes it; the
  // service removes what is left of it later, when the client agrees.
  base::FilePath path;
  // The final response's headers; null when there was no response.
  scoped_refptr<const net::HttpResponseHeaders> response_headers;
  std::vector<GURL> url_chain;
  uint64_t bytes_downloaded = 0;
};

// What a download the service still knows of is (at start-up).
struct DownloadMetaData {
  std::string guid;
  base::FilePath path;
};

enum class FailureReason {
  // The network failed or cut the body short.
  NETWORK = 0,
  // The server answered with an error status.
  SERVER_RESPONDED = 1,
  TIMEDOUT = 2,
  // The body was larger than the request allowed.
  TOO_LARGE = 3,
  // Cancelled by the client, or the service shut down.
  ABORTED = 4,
  // The file could not be written.
  FILE_ERROR = 5,
};

class Client {
 public:
  virtual ~Client() = default;

  // The service is ready; `downloads` are the client's files an earlier run
  // left behind.
  virtual void OnServiceInitialized(bool state_lost,
                                    const std::vector<DownloadMetaData>& downloads) = 0;
  // The service cannot download any more.
  virtual void OnServiceUnavailable() = 0;
  virtual void OnDownloadStarted(const std::string& guid, const std::vector<GURL>& url_chain,
                                 scoped_refptr<const net::HttpResponseHeaders> headers) = 0;
  virtual void OnDownloadUpdated(const std::string& guid, uint64_t bytes_uploaded,
                                 uint64_t bytes_downloaded) = 0;
  virtual void OnDownloadFailed(const std::string& guid, const CompletionInfo& completion_info,
                                FailureReason reason) = 0;
  virtual void OnDownloadSucceeded(const std::string& guid,
                                   const CompletionInfo& completion_info) = 0;
  // Whether the service may delete the download's file now (`force`: it
  // will anyway).
  virtual bool CanServiceRemoveDownloadedFile(const std::string& guid, bool force) = 0;
  // The body to send with the request; none for a plain GET. Asked before
  // every download starts.
  using GetUploadDataCallback = base::OnceCallback<void(std::optional<std::string> upload_data)>;
  virtual void GetUploadData(const std::string& guid, GetUploadDataCallback callback) = 0;
};

}  // namespace download

#endif  // COMPONENTS_DOWNLOAD_PUBLIC_BACKGROUND_SERVICE_CLIENT_H_
