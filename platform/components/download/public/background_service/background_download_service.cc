/*
 * Carries each download through a chain of callbacks on the service's sequence: StartDownload
 * checks and records it, OnUploadData starts the load, OnBodyDownloaded hands the body to the file
 * sequence, and OnFileWritten reports success. Between steps only the GUID travels, and each step
 * looks it up again in downloads_, so a download that was cancelled or shut down is simply not
 * found. Removing the entry ends a download, and it happens before the client hears the result.
 * Replies are bound to weak pointers and are dropped once the service is gone.
 */
#include "components/download/public/background_service/background_download_service.h"

#include <utility>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "net/base/net_errors.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace download {
namespace {

// "<client>-<guid>": the client of a file an earlier run left is known.
std::string FilePrefix(DownloadClient id) {
  // The number keeps clients apart in one shared directory, and the dash stops client 1 from
  // matching a file of client 12, such as "12-x".
  return base::NumberToString(static_cast<int>(id)) + "-";
}

// On the file sequence.
bool WriteDownloadedFile(const base::FilePath& dir, const base::FilePath& path,
                         const std::string& body) {
  // The directory is made at the first write, and a failure to make it skips the write and counts
  // as a failed file.
  return base::CreateDirectory(dir) && base::WriteFile(path, body);
}

// Runs on the file sequence. The prefix is cut off to recover the GUID: with prefix "255-", the
// file "255-gone" is listed as "gone", and "1-other" is passed over.
std::vector<DownloadMetaData> ListLeftovers(const base::FilePath& dir, std::string prefix) {
  std::vector<DownloadMetaData> leftovers;
  base::FileEnumerator files(dir, /*recursive=*/false, base::FileEnumerator::FILES);
  for (base::FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    const std::string name = path.BaseName().value();
    if (base::StartsWith(name, prefix)) {
      leftovers.push_back({name.substr(prefix.size()), path});
    }
  }
  return leftovers;
}

// Reduces a loader error to the reason a client sees. ERR_INSUFFICIENT_RESOURCES is how
// SimpleURLLoader reports a body above the limit, hence TOO_LARGE; errors without a case of their
// own become NETWORK.
FailureReason ReasonForNetError(int net_error) {
  switch (net_error) {
    case net::ERR_HTTP_RESPONSE_CODE_FAILURE:
      return FailureReason::SERVER_RESPONDED;
    case net::ERR_INSUFFICIENT_RESOURCES:
      return FailureReason::TOO_LARGE;
    case net::ERR_TIMED_OUT:
      return FailureReason::TIMEDOUT;
    default:
      return FailureReason::NETWORK;
  }
}

}  // namespace

CompletionInfo::CompletionInfo() = default;
CompletionInfo::CompletionInfo(const CompletionInfo&) = default;
CompletionInfo& CompletionInfo::operator=(const CompletionInfo&) = default;
CompletionInfo::~CompletionInfo() = default;

DownloadParams::DownloadParams() = default;
DownloadParams::DownloadParams(DownloadParams&&) = default;
DownloadParams& DownloadParams::operator=(DownloadParams&&) = default;
DownloadParams::~DownloadParams() = default;

// One accepted download, owned by downloads_ under its GUID. The loader stays null until the
// client has answered with its upload data, and OnUploadData uses that to recognise a second
// answer. Destroying the entry destroys the loader, which cancels a load still running.
struct BackgroundDownloadService::Download {
  DownloadClient client;
  RequestParams request;
  net::MutableNetworkTrafficAnnotationTag traffic_annotation;
  std::unique_ptr<network::SimpleURLLoader> loader;
};

// One sequenced runner takes all file work, so listing, writing and deleting run one at a time in
// the order they were posted.
BackgroundDownloadService::BackgroundDownloadService(
    base::FilePath download_dir, scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
    : download_dir_(std::move(download_dir)),
      url_loader_factory_(std::move(url_loader_factory)),
      file_task_runner_(base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()})) {}

BackgroundDownloadService::~BackgroundDownloadService() = default;

// Null when nobody registered for the id, so callers check the result before using it.
Client* BackgroundDownloadService::ClientFor(DownloadClient id) const {
  auto it = clients_.find(id);
  return it == clients_.end() ? nullptr : it->second.get();
}

void BackgroundDownloadService::SetClient(DownloadClient id, std::unique_ptr<Client> client) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  clients_[id] = std::move(client);
  // Files written for downloads started after this call are not taken for leftovers, because their
  // writes are posted behind this listing.
  file_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&ListLeftovers, download_dir_, FilePrefix(id)),
      base::BindOnce(&BackgroundDownloadService::OnLeftoversListed, weak_factory_.GetWeakPtr(),
                     id));
}

void BackgroundDownloadService::OnLeftoversListed(DownloadClient id,
                                                  std::vector<DownloadMetaData> leftovers) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Looked up at reply time, so the list goes to whichever client holds the id now, not
  // necessarily the one that caused the listing.
  Client* client = ClientFor(id);
  if (!client) {
    return;
  }
  // The client learns of the whole list before it is asked about single files, so it can decide
  // with that knowledge.
  client->OnServiceInitialized(/*state_lost=*/false, leftovers);
  for (const DownloadMetaData& leftover : leftovers) {
    if (client->CanServiceRemoveDownloadedFile(leftover.guid, /*force=*/false)) {
      file_task_runner_->PostTask(FROM_HERE,
                                  base::BindOnce(base::IgnoreResult(&base::DeleteFile),
                                                 leftover.path));
    }
  }
}

void BackgroundDownloadService::StartDownload(DownloadParams params) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DownloadParams::StartResult result = DownloadParams::ACCEPTED;
  Client* client = ClientFor(params.client);
  // The first check that fails sets the result: after Shutdown even an unregistered client gets
  // BACKOFF, not UNEXPECTED_CLIENT.
  if (status_ != ServiceStatus::READY) {
    result = DownloadParams::BACKOFF;
  } else if (!client) {
    result = DownloadParams::UNEXPECTED_CLIENT;
  } else if (params.guid.empty() || downloads_.count(params.guid) ||
             !base::IsStringASCII(params.guid) ||
             params.guid.find_first_of("/\\.") != std::string::npos) {
    // The GUID names the file: nothing that could leave the directory.
    result = DownloadParams::UNEXPECTED_GUID;
  } else if (!params.request_params.url.is_valid() ||
             !params.request_params.url.SchemeIsHTTPOrHTTPS()) {
    result = DownloadParams::BAD_REQUEST;
  }
  if (params.callback) {
    // The GUID is copied here because it is still needed below. Since the callback is posted, a
    // client that supplies its upload data at once hears OnDownloadStarted before this start
    // result.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(params.callback), params.guid, result));
  }
  if (result != DownloadParams::ACCEPTED) {
    return;
  }
  auto download = std::make_unique<Download>();
  download->client = params.client;
  download->request = std::move(params.request_params);
  download->traffic_annotation = params.traffic_annotation;
  const std::string guid = params.guid;
  // Must be stored before GetUploadData: the client may run the callback inside that call, and
  // OnUploadData would then find no entry and drop the download.
  downloads_[guid] = std::move(download);
  client->GetUploadData(guid, base::BindOnce(&BackgroundDownloadService::OnUploadData,
                                             weak_factory_.GetWeakPtr(), guid));
}

void BackgroundDownloadService::OnUploadData(std::string guid,
                                             std::optional<std::string> upload_data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = downloads_.find(guid);
  if (it == downloads_.end() || it->second->loader) {
    return;  // Cancelled meanwhile, or answered twice.
  }
  Download& download = *it->second;
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = download.request.url;
  request->method = download.request.method;
  request->headers = download.request.request_headers;
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  download.loader = network::SimpleURLLoader::Create(
      std::move(request), net::NetworkTrafficAnnotationTag(download.traffic_annotation));
  download.loader->SetTimeoutDuration(kDownloadTimeout);
  if (upload_data) {
    download.loader->AttachStringForUpload(*upload_data);
  }
  // Sent before the load begins, so there are no response headers to pass. A client may cancel
  // from here: CancelDownload only posts the failure, which keeps the entry behind `download`
  // alive for the lines below.
  if (Client* client = ClientFor(download.client)) {
    client->OnDownloadStarted(guid, {download.request.url}, nullptr);
  }
  download.loader->DownloadToString(
      url_loader_factory_.get(),
      base::BindOnce(&BackgroundDownloadService::OnBodyDownloaded, weak_factory_.GetWeakPtr(),
                     guid),
      download.request.max_body_bytes);
}

void BackgroundDownloadService::OnBodyDownloaded(std::string guid,
                                                 std::optional<std::string> body) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = downloads_.find(guid);
  if (it == downloads_.end()) {
    return;
  }
  Download& download = *it->second;
  CompletionInfo info;
  if (const network::mojom::URLResponseHead* head = download.loader->ResponseInfo()) {
    info.response_headers = head->headers;
  }
  info.url_chain = {download.request.url};
  // The chain holds the requested URL and, after a redirect, the final one; hops in between are
  // not listed. A load without redirect gives one element.
  if (download.loader->GetFinalURL() != download.request.url &&
      download.loader->GetFinalURL().is_valid()) {
    info.url_chain.push_back(download.loader->GetFinalURL());
  }
  // No body means the load failed. The loader's error is read while the entry exists, since Fail
  // destroys the loader.
  if (!body) {
    Fail(guid, ReasonForNetError(download.loader->NetError()), std::move(info));
    return;
  }
  // Taken now because the body is moved into the write task below.
  info.bytes_downloaded = body->size();
  if (Client* client = ClientFor(download.client)) {
    client->OnDownloadUpdated(guid, 0, info.bytes_downloaded);
  }
  info.path = download_dir_.Append(FilePrefix(download.client) + guid);
  // A separate copy, because `info` is moved into the reply in the same statement that needs the
  // path for the write.
  const base::FilePath path = info.path;
  file_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&WriteDownloadedFile, download_dir_, path, std::move(*body)),
      base::BindOnce(&BackgroundDownloadService::OnFileWritten, weak_factory_.GetWeakPtr(), guid,
                     std::move(info)));
}

void BackgroundDownloadService::OnFileWritten(std::string guid, CompletionInfo info,
                                              bool written) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A cancellation or shutdown during the write has already removed the entry and told the client,
  // so a second result is not sent.
  auto it = downloads_.find(guid);
  if (it == downloads_.end()) {
    return;
  }
  if (!written) {
    // Cleared so that a failed download does not hand the client a path to a file it cannot rely
    // on.
    info.path = base::FilePath();
    Fail(guid, FailureReason::FILE_ERROR, std::move(info));
    return;
  }
  // The id is saved before the erase frees the entry. With the entry gone first, the client can
  // start a new download under the same GUID from inside its success call.
  const DownloadClient id = it->second->client;
  downloads_.erase(it);
  if (Client* client = ClientFor(id)) {
    client->OnDownloadSucceeded(guid, info);
  }
}

void BackgroundDownloadService::CancelDownload(const std::string& guid) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!downloads_.count(guid)) {
    return;
  }
  // Posted: a client may cancel from inside one of its own calls.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&BackgroundDownloadService::Fail, weak_factory_.GetWeakPtr(),
                                guid, FailureReason::ABORTED, CompletionInfo()));
}

// The single exit for failures outside Shutdown. It does nothing for a GUID no longer active,
// which covers a cancellation whose download finished before the posted task ran. `guid` must not
// refer to the map's own key, as it is used after the erase.
void BackgroundDownloadService::Fail(const std::string& guid, FailureReason reason,
                                     CompletionInfo info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = downloads_.find(guid);
  if (it == downloads_.end()) {
    return;
  }
  const DownloadClient id = it->second->client;
  downloads_.erase(it);
  VLOG(1) << "Background download failed (reason " << static_cast<int>(reason) << ")";
  if (Client* client = ClientFor(id)) {
    client->OnDownloadFailed(guid, info, reason);
  }
}

void BackgroundDownloadService::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Set before any client is called, so a client that retries from OnDownloadFailed is refused
  // with BACKOFF.
  status_ = ServiceStatus::UNAVAILABLE;
  // The entries move to a local map so that client calls cannot alter the map being walked. A
  // moved-from map has no guaranteed content, hence the clear().
  std::map<std::string, std::unique_ptr<Download>> downloads = std::move(downloads_);
  downloads_.clear();
  for (auto& [guid, download] : downloads) {
    if (Client* client = ClientFor(download->client)) {
      client->OnDownloadFailed(guid, CompletionInfo(), FailureReason::ABORTED);
    }
  }
  // Comes last: each client has heard about its own downloads before it learns that the service is
  // unavailable.
  for (auto& [id, client] : clients_) {
    client->OnServiceUnavailable();
  }
}

}  // namespace download
