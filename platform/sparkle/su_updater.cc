/*
 * Runs an update from the feed check to a staged archive, reporting each stage to a delegate. A
 * check, started by the timer or a caller, fetches the feed, picks the best item above the host's
 * version and makes a driver for it; if automatic downloads are on, the archive is fetched,
 * verified and written to a new directory. The delegate then receives a closure that starts the
 * installation. check_in_progress_ is held from the feed request to the end of the check, so
 * checks do not overlap, and callbacks bind weak pointers so that an answer arriving after the
 * updater's deletion is dropped.
 */
#include "sparkle/su_updater.h"

#include <sodium.h>

#include <utility>

#include "base/base64.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "mac/application_termination.h"
#include "mac/info_plist.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/network_url_loader_factory.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace sparkle {
namespace {

constexpr net::NetworkTrafficAnnotationTag kTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("sparkle_update", R"(
      semantics { description: "Fetches the application's update feed and the archive of a newer version." }
      policy { setting: "Updates can be switched off with a command-line switch." })");

// Returned by reference so the callers can both set and clear the one pointer. It is a plain
// pointer, so the updater is not destroyed at process exit.
SUUpdater*& SharedInstance() {
  static SUUpdater* instance = nullptr;
  return instance;
}

// Whether `signature` (base64) signs `archive` under `public_key` (base64).
bool IsSignedBy(const std::string& archive, const std::string& signature,
                const std::string& public_key) {
  std::string key;
  std::string sig;
  // The decoded sizes are checked first because the verify call reads a fixed number of bytes from
  // the key and the signature, whatever their strings hold. sodium_init gives 1 when already
  // initialised, so only a negative result is a failure.
  if (!base::Base64Decode(public_key, &key) || key.size() != crypto_sign_PUBLICKEYBYTES ||
      !base::Base64Decode(signature, &sig) || sig.size() != crypto_sign_BYTES ||
      sodium_init() < 0) {
    return false;
  }
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.data()),
                                     reinterpret_cast<const unsigned char*>(archive.data()),
                                     archive.size(),
                                     reinterpret_cast<const unsigned char*>(key.data())) == 0;
}

std::unique_ptr<network::SimpleURLLoader> MakeLoader(const GURL& url, base::TimeDelta timeout) {
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = url;
  // Feed and archive requests carry no cookies or other credentials.
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  auto loader = network::SimpleURLLoader::Create(std::move(request), kTrafficAnnotation);
  loader->SetTimeoutDuration(timeout);
  return loader;
}

}  // namespace

SUUpdateDriver::SUUpdateDriver(SUUpdater* updater, SUAppcastItem item)
    : updater_(updater), item_(std::move(item)) {}

SUUpdateDriver::~SUUpdateDriver() = default;

void SUUpdateDriver::InstallWithToolAndRelaunch(bool relaunch, bool displaying_user_interface) {
  // Does nothing until OnArchive has set a staged archive, and a second call does not ask for
  // termination again.
  if (staged_archive_.empty() || install_requested_) {
    return;
  }
  install_requested_ = true;
  VLOG(1) << "Update " << item_.display_version_string << " installs from "
          << staged_archive_.value() << (relaunch ? ", then relaunches" : "");
  // The installer tool waits for the application to end before it replaces
  // the bundle.
  mac::TerminateApplication();
}

// static
SUUpdater* SUUpdater::SharedUpdaterForBundle(const base::FilePath& host_bundle_path) {
  // Only the first call's path is used; later calls get the same updater whatever they pass.
  if (!SharedInstance()) {
    SharedInstance() = new SUUpdater(host_bundle_path);
  }
  return SharedInstance();
}

// static
void SUUpdater::ResetSharedUpdaterForTesting() {
  // Deleting the updater invalidates its weak pointers, so callbacks still pending do nothing. The
  // pointer is cleared so the next call makes a new one.
  delete SharedInstance();
  SharedInstance() = nullptr;
}

SUUpdater::SUUpdater(const base::FilePath& host_bundle_path)
    : host_bundle_path_(host_bundle_path) {}

SUUpdater::~SUUpdater() = default;

void SUUpdater::SetUpdateCheckInterval(base::TimeDelta interval) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The framework checks at most once an hour.
  update_check_interval_ = std::max(interval, base::Hours(1));
  // Starting the timer again makes the new interval count from now. An interval of ten minutes has
  // been raised to one hour above.
  if (automatically_checks_) {
    ScheduleNextCheck();
  }
}

void SUUpdater::SetAutomaticallyDownloadsUpdates(bool automatically) {
  automatically_downloads_ = automatically;
}

bool SUUpdater::AutomaticallyDownloadsUpdates() const {
  if (!automatically_downloads_) {
    return false;
  }
  std::optional<mac::InfoPlist> plist = HostPlist();
  // The host's plist can veto automatic downloads, but a missing plist or key allows them. The
  // caller's own setting has to be on as well.
  return !plist || plist->GetBool("SUAllowsAutomaticUpdates").value_or(true);
}

void SUUpdater::SetAutomaticallyChecksForUpdates(bool automatically) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  automatically_checks_ = automatically;
  if (automatically) {
    ScheduleNextCheck();
  } else {
    check_timer_.Stop();
  }
}

void SUUpdater::ScheduleNextCheck() {
  // The timer fires once and is armed again by its own callback, so the first check comes a full
  // interval after the start, not at once.
  check_timer_.Start(FROM_HERE, update_check_interval_,
                     base::BindOnce(
                         [](base::WeakPtr<SUUpdater> updater) {
                           if (updater) {
                             updater->CheckForUpdatesInBackgroundWithoutUi();
                             // Armed again even if the check returned early, so a check skipped
                             // because another was running is tried after the next interval.
                             updater->ScheduleNextCheck();
                           }
                         },
                         weak_factory_.GetWeakPtr()));
}

void SUUpdater::SetURLLoaderFactoryForTesting(
    scoped_refptr<network::SharedURLLoaderFactory> factory) {
  // A factory set before the first check is kept, since one is created only when none is there.
  url_loader_factory_ = std::move(factory);
}

std::optional<mac::InfoPlist> SUUpdater::HostPlist() const {
  // Read from disk on each call; nothing is cached.
  return mac::InfoPlist::Read(host_bundle_path_.Append("Contents").Append("Info.plist").value());
}

std::optional<std::string> SUUpdater::HostPlistString(const char* key) const {
  std::optional<mac::InfoPlist> plist = HostPlist();
  return plist ? plist->GetString(key) : std::nullopt;
}

void SUUpdater::CheckForUpdatesInBackgroundWithoutUi() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The feed address comes from the delegate, so without one there is nothing to check.
  if (check_in_progress_ || !delegate_) {
    return;
  }
  const GURL feed(delegate_->FeedURLStringForUpdater(this));
  if (!feed.is_valid() || !feed.SchemeIsHTTPOrHTTPS()) {
    Abort(kSUAppcastError, "The update feed's address is not valid.");
    return;
  }
  // From here each way out has to clear the flag, or no later check would start: Abort, the two
  // early returns in OnFeed, or OnArchive.
  check_in_progress_ = true;
  if (!url_loader_factory_) {
    url_loader_factory_ = network::NetworkURLLoaderFactory::Create();
  }
  loader_ = MakeLoader(feed, kFeedTimeout);
  // The download limit equals the parser's, so a body within it is not refused for its size.
  loader_->DownloadToString(url_loader_factory_.get(),
                            base::BindOnce(&SUUpdater::OnFeed, weak_factory_.GetWeakPtr()),
                            SUAppcast::kMaxDocumentSize);
}

void SUUpdater::OnFeed(std::optional<std::string> body) {
  loader_.reset();
  if (!body) {
    Abort(kSUAppcastError, "An error occurred in retrieving update information.");
    return;
  }
  std::optional<SUAppcast> appcast = SUAppcast::Parse(*body);
  if (!appcast) {
    Abort(kSUAppcastParseError, "An error occurred while parsing the update feed.");
    return;
  }
  // The delegate sees the whole feed before an item is chosen. Its presence is tested anew at each
  // later stage.
  if (delegate_) {
    delegate_->UpdaterDidFinishLoadingAppcast(this, *appcast);
  }
  std::optional<SUAppcastItem> best =
      appcast->BestItemNewerThan(HostPlistString("CFBundleVersion").value_or(""));
  if (!best) {
    // Cleared before the delegate is told, so the delegate may start a new check from within the
    // call.
    check_in_progress_ = false;
    if (delegate_) {
      delegate_->UpdaterDidNotFindUpdate(this);
      // Being up to date also arrives as an abort, so a delegate has to tell it from a failure by
      // kSUNoUpdateError.
      delegate_->UpdaterDidAbortWithError(this, {kSUNoUpdateError, "You're up to date!"});
    }
    return;
  }
  if (delegate_) {
    delegate_->UpdaterDidFindValidUpdate(this, *best);
  }
  // Replaces the driver of an earlier check, along with its staged archive path.
  driver_ = std::make_unique<SUUpdateDriver>(this, *best);
  // The driver stays but has no archive, so asking it to install does nothing.
  if (!AutomaticallyDownloadsUpdates()) {
    check_in_progress_ = false;
    return;
  }
  Download(*best);
}

void SUUpdater::Download(const SUAppcastItem& item) {
  if (delegate_) {
    delegate_->UpdaterWillDownloadUpdate(this, item, item.file_url);
  }
  loader_ = MakeLoader(item.file_url, kArchiveTimeout);
  // A known length caps the download: 1234 announced bytes give a limit of 1234. When none is
  // given, or it is not below kMaxArchiveSize, that constant is the cap.
  const size_t limit = item.content_length > 0 &&
                               static_cast<uint64_t>(item.content_length) < kMaxArchiveSize
                           ? static_cast<size_t>(item.content_length)
                           : kMaxArchiveSize;
  loader_->DownloadToString(
      url_loader_factory_.get(),
      base::BindOnce(&SUUpdater::OnArchive, weak_factory_.GetWeakPtr(), item), limit);
}

void SUUpdater::OnArchive(SUAppcastItem item, std::optional<std::string> body) {
  loader_.reset();
  check_in_progress_ = false;
  // Drops the driver before the delegate hears of the failure, so no installation can start from a
  // failed download. It captures by reference and is used only within this call.
  auto fail = [&](int code, const std::string& description) {
    driver_.reset();
    if (delegate_) {
      const SUError error{code, description};
      delegate_->UpdaterFailedToDownloadUpdate(this, item, error);
      delegate_->UpdaterDidAbortWithError(this, error);
    }
  };
  // An announced length must match exactly: with 1234 announced, a body of 1200 bytes fails before
  // any signature work.
  if (!body || (item.content_length > 0 &&
                body->size() != static_cast<uint64_t>(item.content_length))) {
    fail(kSUDownloadError, "An error occurred while downloading the update.");
    return;
  }
  // Nothing unsigned, or signed by another key, is ever staged.
  const std::optional<std::string> public_key = HostPlistString("SUPublicEDKey");
  // The key comes from the installed application's plist, not from the feed, so a feed cannot
  // supply its own. A host without the key refuses every archive.
  if (!public_key || !IsSignedBy(*body, item.ed_signature, *public_key)) {
    fail(kSUSignatureError, "The update is improperly signed.");
    return;
  }
  // The archive's own name never decides where it is written.
  base::FilePath staging;
  // Writing comes after verification, and into a newly made directory under a fixed name.
  if (!base::CreateNewTempDirectory("update", &staging) ||
      !base::WriteFile(staging.Append("update.archive"), *body)) {
    fail(kSUDownloadError, "The update could not be saved.");
    return;
  }
  // This is still the driver OnFeed made for this item, because the flag barred other checks while
  // the download ran.
  driver_->set_staged_archive(staging.Append("update.archive"));
  if (delegate_) {
    delegate_->UpdaterWillInstallUpdateOnQuit(
        this, item,
        base::BindOnce(
            [](base::WeakPtr<SUUpdater> updater) {
              // The delegate may run the closure much later, when the updater or its driver may be
              // gone. It acts on the driver held at that moment.
              if (updater && updater->driver_) {
                updater->driver_->InstallWithToolAndRelaunch(true, false);
              }
            },
            weak_factory_.GetWeakPtr()));
  }
}

// Ends a check that has not reached the archive. driver_ is left alone, so an update staged by an
// earlier check can still be installed.
void SUUpdater::Abort(int code, const std::string& description) {
  check_in_progress_ = false;
  if (delegate_) {
    delegate_->UpdaterDidAbortWithError(this, {code, description});
  }
}

// static
std::unique_ptr<SparkleFramework> SparkleFramework::Load(const base::FilePath& bundle_path) {
  // Only the plist is read; no code from the bundle is loaded here. Without a plist there is no
  // framework object.
  std::optional<mac::InfoPlist> plist = mac::InfoPlist::Read(
      bundle_path.Append("Resources").Append("Info.plist").value());
  if (!plist) {
    return nullptr;
  }
  return std::unique_ptr<SparkleFramework>(
      new SparkleFramework(plist->GetString("NSPrincipalClass").value_or("")));
}

SparkleFramework::SparkleFramework(std::string principal_class)
    : principal_class_(std::move(principal_class)) {}

SparkleFramework::~SparkleFramework() = default;

bool SparkleFramework::HasClassNamed(const std::string& class_name) const {
  // A bundle without a principal class stores an empty name, which an empty query would otherwise
  // match.
  return !class_name.empty() && class_name == principal_class_;
}

}  // namespace sparkle
