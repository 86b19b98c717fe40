// The download check of one profile: before a downloaded file takes its
// name, the safe-browsing server is asked for a verdict on it.
//
// A file is checked when safe browsing is on, it came over http or https
// and its type's policy asks for a full ping (executables, archives, disk
// images; download_file_type_table.h). The request is a ClientDownloadRequest
// posted to the download endpoint: the URL the bytes came from, the file's
// SHA-256 digest and length, every URL of its chain (the last as the
// download, the others as its redirects), its name, the user's population
// and the referrer chain that led to it. The answer is a
// ClientDownloadResponse whose verdict gives the item its danger type:
//
//   SAFE, UNKNOWN               not dangerous; the download completes
//   UNCOMMON                    uncommon content; completes, marked so
//   DANGEROUS                   dangerous content; refused
//   DANGEROUS_HOST              dangerous host; refused
//   POTENTIALLY_UNWANTED        potentially unwanted; refused
//   DANGEROUS_ACCOUNT_COMPROMISE  account compromise; refused
//
// A refused file is removed and its download ends cancelled, shown as
// blocked. When no verdict comes (a network error, an HTTP error, an answer
// above kMaxResponseBytes or later than kRequestTimeout, one that does not
// parse) the download completes as not dangerous: the pages that led to it
// were checked against the lists already, and the server being away must
// not make every download fail.
//
// Lives on the UI thread; the file is read on the thread pool.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_DOWNLOAD_PROTECTION_SERVICE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_DOWNLOAD_PROTECTION_SERVICE_H_

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/download/public/common/download_item.h"
#include "components/talvex_safe_browsing/core/browser/referrer_chain_provider.h"
#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"
#include "content/public/browser/download_manager_delegate.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "url/gurl.h"

class PrefService;

namespace network {
class SimpleURLLoader;
}

namespace talvex_safe_browsing {

class DownloadFileTypeTable;

class DownloadProtectionService : public content::DownloadManagerDelegate {
 public:
  static constexpr base::TimeDelta kRequestTimeout = base::Seconds(7);
  static constexpr size_t kMaxResponseBytes = 64 * 1024;
  // The path the endpoint answers under the report base ("%s/%s?client=").
  static constexpr char kDownloadMethod[] = "clientreport/download";

  using PopulationGetter = base::RepeatingCallback<RedozeUserPopulation()>;
  // Fills the chain that led to a download from its URL.
  using ReferrerChainGetter = base::RepeatingCallback<void(const GURL&, ReferrerChain*)>;

  struct Params {
    Params();
    Params(Params&&);
    Params& operator=(Params&&);
    ~Params();

    // The endpoint, with its query (client, version, key).
    GURL download_request_url;
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory;
    // The profile's preferences (safe browsing on, the administrator's
    // exempted file types); outlives the service.
    raw_ptr<PrefService> prefs = nullptr;
    // The file types' policies; null for the browser's table.
    raw_ptr<DownloadFileTypeTable> file_types = nullptr;
    PopulationGetter population;
    ReferrerChainGetter referrer_chain;
  };

  explicit DownloadProtectionService(Params params);
  DownloadProtectionService(const DownloadProtectionService&) = delete;
  DownloadProtectionService& operator=(const DownloadProtectionService&) = delete;
  ~DownloadProtectionService() override;

  // The danger type a verdict gives (table above).
  static download::DownloadItem::DownloadDangerType DangerTypeOf(
      ClientDownloadResponse::Verdict verdict);
  // Whether a download of that danger type may complete.
  static bool MayComplete(download::DownloadItem::DownloadDangerType danger_type);

  // The request for a file of `length` bytes with `sha256` from `item`'s
  // chain (population and referrer chain from the getters).
  ClientDownloadRequest BuildRequest(const download::DownloadItem& item, const std::string& sha256,
                                     int64_t length) const;

  // content::DownloadManagerDelegate:
  bool ShouldCompleteDownload(download::DownloadItem* item, const base::FilePath& file,
                              CompletionCallback callback) override;

 private:
  struct Check;

  bool ShouldPing(const download::DownloadItem& item) const;
  void OnFileDigested(std::unique_ptr<Check> check,
                      std::optional<std::pair<std::string, int64_t>> digest);
  void OnVerdict(network::SimpleURLLoader* loader, std::unique_ptr<Check> check,
                 std::optional<std::string> body);
  void Finish(std::unique_ptr<Check> check, download::DownloadItem::DownloadDangerType danger);

  const Params params_;
  std::map<network::SimpleURLLoader*, std::unique_ptr<network::SimpleURLLoader>> loaders_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<DownloadProtectionService> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_DOWNLOAD_PROTECTION_SERVICE_H_
