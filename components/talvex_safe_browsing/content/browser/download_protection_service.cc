/*
 * Holds a download back while its file is hashed and the server is asked about it, then answers
 * the download's callback. ShouldCompleteDownload starts the work, DigestFile reads the file on
 * the thread pool, OnFileDigested posts the request, and OnVerdict turns the reply into a danger
 * type for Finish. One Check object, owned by whichever callback is pending, passes through these
 * steps. Wherever the chain breaks off, destroying that Check still answers the download, so a
 * step may return early without running the callback itself.
 */
#include "components/talvex_safe_browsing/content/browser/download_protection_service.h"

#include <openssl/evp.h>

#include <fstream>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/task/thread_pool.h"
#include "components/talvex_safe_browsing/core/browser/download_file_type_table.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "net/base/load_flags.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "services/network/public/cpp/url_response_head.h"

namespace talvex_safe_browsing {
namespace {

using DangerType = download::DownloadItem::DownloadDangerType;

// The chain's entries: the last is where the bytes came from, the others
// the redirects before it.
constexpr auto kDownloadUrlResource = ClientDownloadRequest::Resource::RESOURCE_TYPE_0;
constexpr auto kDownloadRedirectResource = ClientDownloadRequest::Resource::RESOURCE_TYPE_1;

constexpr net::NetworkTrafficAnnotationTag kDownloadRequestAnnotation =
    net::DefineNetworkTrafficAnnotation("safe_browsing_download_request", R"(
      semantics {
        sender: "Safe Browsing"
        description: "Asks the safe-browsing server whether a downloaded executable or "
                     "archive is dangerous, by its URLs and digest."
        trigger: "A download of a file type that is checked."
      }
      policy { cookies_allowed: YES cookies_store: "Safe browsing cookie store" })");

// The file's SHA-256 and length; none when it cannot be read.
std::optional<std::pair<std::string, int64_t>> DigestFile(const base::FilePath& path) {
  std::ifstream file(path.value(), std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  // The deleter frees the context on each of the early returns below.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                   &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
    return std::nullopt;
  }
  std::vector<char> buffer(64 * 1024);
  int64_t length = 0;
  // The last read comes up short and sets the stream's end and fail bits, which ends the loop, so
  // the bytes counted by gcount() must be hashed before the state is tested again. A file of
  // 100,000 bytes takes two passes, 65,536 and then 34,464. An empty file takes one pass of 0
  // bytes and still gets a digest, with length 0.
  while (file) {
    file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize read = file.gcount();
    if (read > 0) {
      if (EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(read)) != 1) {
        return std::nullopt;
      }
      length += read;
    }
  }
  // Reaching the end of the file also sets the fail bit, so only bad() tells a real read error
  // from a normal end.
  if (file.bad()) {
    return std::nullopt;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digest_length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &digest_length) != 1) {
    return std::nullopt;
  }
  // The digest is the 32 raw bytes, not hex text.
  return std::make_pair(std::string(reinterpret_cast<const char*>(digest), digest_length),
                        length);
}

}  // namespace

// One file being checked; it follows its item so that an item gone
// meanwhile is never touched.
struct DownloadProtectionService::Check : public download::DownloadItem::Observer {
  Check(download::DownloadItem* item, CompletionCallback callback)
      : item(item), callback(std::move(callback)) {
    item->AddObserver(this);
  }
  // A check dropped unanswered (the service went) lets the download go on
  // as one that got no verdict.
  ~Check() override {
    if (item) item->RemoveObserver(this);
    // Finish moves the callback out before running it, which leaves it null here, so a download is
    // not answered twice.
    if (callback) std::move(callback).Run(true);
  }
  void OnDownloadDestroyed(download::DownloadItem* gone) override {
    gone->RemoveObserver(this);
    // Clearing the pointer keeps the destructor and the later steps off the destroyed item; they
    // test it for null.
    item = nullptr;
  }

  raw_ptr<download::DownloadItem> item;
  CompletionCallback callback;
};

DownloadProtectionService::Params::Params() = default;
DownloadProtectionService::Params::Params(Params&&) = default;
DownloadProtectionService::Params& DownloadProtectionService::Params::operator=(Params&&) =
    default;
DownloadProtectionService::Params::~Params() = default;

DownloadProtectionService::DownloadProtectionService(Params params)
    : params_(std::move(params)) {}

DownloadProtectionService::~DownloadProtectionService() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

// static
DangerType DownloadProtectionService::DangerTypeOf(ClientDownloadResponse::Verdict verdict) {
  switch (verdict) {
    case ClientDownloadResponse::SAFE:
    case ClientDownloadResponse::UNKNOWN:
      return DangerType::DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS;
    case ClientDownloadResponse::DANGEROUS:
      return DangerType::DOWNLOAD_DANGER_TYPE_DANGEROUS_CONTENT;
    case ClientDownloadResponse::UNCOMMON:
      return DangerType::DOWNLOAD_DANGER_TYPE_UNCOMMON_CONTENT;
    case ClientDownloadResponse::POTENTIALLY_UNWANTED:
      return DangerType::DOWNLOAD_DANGER_TYPE_POTENTIALLY_UNWANTED;
    case ClientDownloadResponse::DANGEROUS_HOST:
      return DangerType::DOWNLOAD_DANGER_TYPE_DANGEROUS_HOST;
    case ClientDownloadResponse::DANGEROUS_ACCOUNT_COMPROMISE:
      return DangerType::DOWNLOAD_DANGER_TYPE_DANGEROUS_ACCOUNT_COMPROMISE;
  }
  // Reached only by a value without a case above. It is treated like UNKNOWN, so the download may
  // complete.
  return DangerType::DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS;
}

// static
bool DownloadProtectionService::MayComplete(DangerType danger_type) {
  // Lists what may pass, so a danger type not named here is refused,
  // DOWNLOAD_DANGER_TYPE_ASYNC_SCANNING included.
  return danger_type == DangerType::DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS ||
         danger_type == DangerType::DOWNLOAD_DANGER_TYPE_UNCOMMON_CONTENT;
}

ClientDownloadRequest DownloadProtectionService::BuildRequest(const download::DownloadItem& item,
                                                              const std::string& sha256,
                                                              int64_t length) const {
  ClientDownloadRequest request;
  request.set_url(item.GetURL().spec());
  request.mutable_digests()->set_sha256(sha256);
  request.set_length(length);
  const std::vector<GURL>& chain = item.GetUrlChain();
  for (size_t i = 0; i < chain.size(); ++i) {
    ClientDownloadRequest::Resource* resource = request.add_resources();
    resource->set_url(chain[i].spec());
    // In a chain of three, entries 0 and 1 are redirects and entry 2, where i + 1 equals 3, is the
    // download. A chain of one has no redirects, and an empty one adds no resources.
    resource->set_type(i + 1 == chain.size() ? kDownloadUrlResource : kDownloadRedirectResource);
  }
  request.set_file_basename(item.GetFileNameToReportUser());
  // Both getters are optional; a null one leaves its field unset.
  if (params_.population) {
    *request.mutable_population() = params_.population.Run();
  }
  if (params_.referrer_chain) {
    params_.referrer_chain.Run(item.GetURL(), request.mutable_referrer_chain());
  }
  return request;
}

bool DownloadProtectionService::ShouldPing(const download::DownloadItem& item) const {
  // Without preferences, a loader factory or a valid endpoint no question can be asked, so the
  // download completes unchecked.
  if (!params_.prefs || !GetBooleanPref(*params_.prefs, prefs::kSafeBrowsingEnabled) ||
      !params_.url_loader_factory || !params_.download_request_url.is_valid()) {
    return false;
  }
  const GURL& url = item.GetURL();
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) {
    return false;
  }
  // The type comes from the final name, not from the temporary file on disk. For "setup.exe" the
  // extension is ".exe", and the table is asked about "exe"; a name without an extension is looked
  // up as an empty string.
  std::string extension = item.GetTargetFilePath().FinalExtension();
  if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
  DownloadFileTypeTable* table =
      params_.file_types ? params_.file_types : DownloadFileTypeTable::GetInstance();
  const DownloadFileType policy = table->PolicyOfExtension(extension, url, params_.prefs);
  return policy.ping_setting() == DownloadFileType::PING_FULL;
}

bool DownloadProtectionService::ShouldCompleteDownload(download::DownloadItem* item,
                                                       const base::FilePath& file,
                                                       CompletionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // On true the callback is dropped without being run, so the caller must go on by itself. On
  // false the answer comes later through the callback.
  if (!item || !ShouldPing(*item)) {
    return true;
  }
  item->SetDangerType(DangerType::DOWNLOAD_DANGER_TYPE_ASYNC_SCANNING);
  // From here the Check owns the callback and watches the item. It is bound into the reply, which
  // runs back on this sequence, so the item is never touched from the thread pool. If the service
  // has gone by then, the weak pointer cancels the reply and the Check is destroyed with it,
  // answering true.
  auto check = std::make_unique<Check>(item, std::move(callback));
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock(), base::TaskPriority::USER_VISIBLE},
      base::BindOnce(&DigestFile, file),
      base::BindOnce(&DownloadProtectionService::OnFileDigested, weak_factory_.GetWeakPtr(),
                     std::move(check)));
  return false;
}

void DownloadProtectionService::OnFileDigested(
    std::unique_ptr<Check> check, std::optional<std::pair<std::string, int64_t>> digest) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Returning destroys the Check, whose destructor runs the callback with true.
  if (!check->item) {
    return;
  }
  if (!digest) {
    // The file went (cancelled meanwhile) or cannot be read: nothing to ask.
    Finish(std::move(check), DangerType::DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS);
    return;
  }
  const ClientDownloadRequest request =
      BuildRequest(*check->item, digest->first, digest->second);
  std::string body;
  if (!request.SerializeToString(&body)) {
    Finish(std::move(check), DangerType::DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS);
    return;
  }
  auto resource_request = std::make_unique<network::ResourceRequest>();
  resource_request->url = params_.download_request_url;
  resource_request->method = "POST";
  // Each download is to get a fresh verdict rather than a cached one.
  resource_request->load_flags = net::LOAD_DISABLE_CACHE;
  resource_request->credentials_mode = network::mojom::CredentialsMode::kInclude;
  std::unique_ptr<network::SimpleURLLoader> loader =
      network::SimpleURLLoader::Create(std::move(resource_request), kDownloadRequestAnnotation);
  loader->AttachStringForUpload(body, "application/octet-stream");
  loader->SetTimeoutDuration(kRequestTimeout);
  // The map keeps the loader alive while the request runs, and the raw pointer is the key by which
  // OnVerdict finds it again. The loader must be stored before the request starts. Destroying the
  // service destroys the map, and with it the pending callbacks and their Checks.
  network::SimpleURLLoader* raw = loader.get();
  loaders_[raw] = std::move(loader);
  raw->DownloadToString(params_.url_loader_factory.get(),
                        base::BindOnce(&DownloadProtectionService::OnVerdict,
                                       weak_factory_.GetWeakPtr(), raw, std::move(check)),
                        kMaxResponseBytes);
}

void DownloadProtectionService::OnVerdict(network::SimpleURLLoader* loader,
                                          std::unique_ptr<Check> check,
                                          std::optional<std::string> body) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The error and the status must be read before the erase below, which destroys the loader. A
  // response without headers counts as status 0.
  const int net_error = loader->NetError();
  const int response_code = loader->ResponseInfo() && loader->ResponseInfo()->headers
                                ? loader->ResponseInfo()->headers->response_code()
                                : 0;
  loaders_.erase(loader);
  // Net errors are negative, so the sign is turned: a timeout, -7, is recorded as 7.
  base::UmaHistogramSparse("SBClientDownload.DownloadRequestNetError", -net_error);
  ClientDownloadResponse response;
  if (net_error != net::OK || response_code != 200 || !body ||
      !response.ParseFromString(*body)) {
    LOG(WARNING) << "no download verdict (net error " << net_error << ", HTTP " << response_code
                 << ")";
    Finish(std::move(check), DangerType::DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS);
    return;
  }
  base::UmaHistogramSparse("SBClientDownload.DownloadRequestResponseVerdict", response.verdict());
  Finish(std::move(check), DangerTypeOf(response.verdict()));
}

void DownloadProtectionService::Finish(std::unique_ptr<Check> check, DangerType danger) {
  if (!check->item) {
    return;
  }
  // The danger type is set before the callback runs, so that whoever is answered already finds the
  // final type on the item. The Check lives until this method returns; should the callback destroy
  // the item, the Check is still told and clears its pointer.
  check->item->SetDangerType(danger);
  std::move(check->callback).Run(MayComplete(danger));
}

}  // namespace talvex_safe_browsing
