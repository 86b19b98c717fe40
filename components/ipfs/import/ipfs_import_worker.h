// One import into the local node: uploads a file, a folder, a text or the
// download of a link, copies the result into a dated folder under
// "/zelko-imports/" of the node's file space, publishes it under a key when
// one is given, and reports once.
#ifndef COMPONENTS_IPFS_IMPORT_IPFS_IMPORT_WORKER_H_
#define COMPONENTS_IPFS_IMPORT_IPFS_IMPORT_WORKER_H_

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/ipfs/import/link_download.h"
#include "components/ipfs/ipfs_json_parser.h"
#include "components/ipfs/ipfs_multipart.h"
#include "url/gurl.h"

namespace api_request_helper {
class APIRequestHelper;
class APIRequestResult;
}  // namespace api_request_helper

namespace network {
class SharedURLLoaderFactory;
}

namespace ipfs {

enum class ImportState {
  kSuccess = 0,
  kRequestEmpty = 1,
  kAddFailed = 2,
  kMkdirFailed = 3,
  kCopyFailed = 4,
  kPublishFailed = 5,
};

// The most an import uploads: a file, a folder's files together, or a link's
// download. Uploads stream from the files, so this is no memory bound.
inline constexpr int64_t kMaxImportSize = int64_t{4} * 1024 * 1024 * 1024;
// The most entries (files and folders) a folder import takes.
inline constexpr size_t kMaxImportFolderEntries = 4096;
// How long a link's download may take (a stalled one ends sooner, at the
// network service's stall timeout).
inline constexpr base::TimeDelta kLinkDownloadTimeout = base::Minutes(30);

class IpfsImportWorker {
 public:
  using ImportCompletedCallback = base::OnceCallback<void(const ImportedData&, ImportState)>;

  IpfsImportWorker(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                   const GURL& api_server, ImportCompletedCallback callback,
                   const std::string& key_to_publish);
  IpfsImportWorker(const IpfsImportWorker&) = delete;
  IpfsImportWorker& operator=(const IpfsImportWorker&) = delete;
  ~IpfsImportWorker();

  void ImportFile(const base::FilePath& path, const std::string& media_type,
                  const std::string& file_name);
  // A page's text, named after its host.
  void ImportText(const std::string& text, const std::string& host);
  // A folder with everything under it (symbolic links are left out); the
  // upload is named after the folder.
  void ImportDirectory(const base::FilePath& folder);
  // Downloads an http(s) `url` (bounded in time and size), then imports
  // the download named after the URL's last path segment (or its host).
  void ImportLink(const GURL& url);

 private:
  void UploadFile(const std::string& media_type, const base::FilePath& path,
                  std::optional<int64_t> size);
  void UploadParts(std::optional<std::vector<MultipartPart>> parts);
  void OnLinkDownloaded(std::optional<LinkDownload::Result> download);
  void OnAddReply(api_request_helper::APIRequestResult result);
  void OnFolderCreated(const std::string& folder, api_request_helper::APIRequestResult result);
  void OnCopyReply(api_request_helper::APIRequestResult result);
  void OnPublishReply(api_request_helper::APIRequestResult result);
  void Call(const std::string& path,
            const std::vector<std::pair<std::string, std::string>>& params,
            base::OnceCallback<void(api_request_helper::APIRequestResult)> reply);
  void FinishImport(ImportState state);

  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  const GURL api_server_;
  ImportCompletedCallback callback_;
  const std::string key_to_publish_;
  ImportedData data_;
  std::unique_ptr<api_request_helper::APIRequestHelper> helper_;
  // Kept to the end of the import: its file is the upload.
  std::unique_ptr<LinkDownload> link_download_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<IpfsImportWorker> weak_factory_{this};
};

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_IMPORT_IPFS_IMPORT_WORKER_H_
