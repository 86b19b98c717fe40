/*
 * Runs a store install as a chain of asynchronous steps: fetch the item data, ask the user,
 * download the package, write it to disk, hand it to the installer. Each step starts from the
 * reply to the one before, and each reply holds a reference, so the object outlives whatever it
 * waits for. A flow ends through Complete, which reports the result and lets go of self_; a late
 * reply that finds self_ null knows the flow is over and only cleans up. A process-wide set of ids
 * keeps two installs of one item from overlapping, and the profile's destruction can end the flow
 * at any step.
 */
#include "redoze/browser/extensions/webstore_install_with_prompt.h"

#include <set>
#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/task/thread_pool.h"
#include "base/time/time.h"
#include "components/crx_file/id_util.h"
#include "content/public/browser/storage_partition.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "redoze/browser/extensions/extension_installer.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace extensions {
namespace {

constexpr net::NetworkTrafficAnnotationTag kWebstoreAnnotation =
    net::DefineNetworkTrafficAnnotation("webstore_install_with_prompt", R"(
      semantics { sender: "Extension store install"
                  description: "The data of one store item, then its package, when the user installs it." }
      policy { setting: "None: only an install the user starts asks." })");

constexpr base::TimeDelta kItemDataTimeout = base::Seconds(30);
// Covers the whole transfer, body included: a package at the 64 MiB limit has to arrive at about
// 220 KB per second to make it.
constexpr base::TimeDelta kCrxTimeout = base::Minutes(5);

// Keyed by item id alone, so an install in one profile also holds off the same item in another.
// The set has no lock and must stay on the UI thread; it is never deleted, so no destructor runs
// at exit.
std::set<std::string>& InstallsInProgress() {
  static std::set<std::string>* ids = new std::set<std::string>();
  return *ids;
}

GURL& FeedURL() {
  static GURL* url = new GURL(kDefaultWebstoreFeedURL);
  return *url;
}

// A missing key and a value of another type both give an empty string: a "version" of 3 instead of
// "3" reads as blank.
std::string StringOr(const base::Value::Dict& dict, const char* key) {
  const std::string* value = dict.FindString(key);
  return value ? *value : std::string();
}

// Only prepares the loader; nothing is sent until the caller runs DownloadToString. The caller has
// to keep the loader, since destroying it cancels the request and drops its callback.
std::unique_ptr<network::SimpleURLLoader> StartLoad(const GURL& url, base::TimeDelta timeout) {
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = url;
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  std::unique_ptr<network::SimpleURLLoader> loader =
      network::SimpleURLLoader::Create(std::move(request), kWebstoreAnnotation);
  loader->SetTimeoutDuration(timeout);
  return loader;
}

// Blocking: the package in a file of its own for the installer.
base::FilePath WriteCrx(std::string contents) {
  // The package gets a new directory to itself because DeleteCrx removes the whole parent
  // directory.
  base::FilePath dir;
  base::FilePath path;
  if (!base::CreateNewTempDirectory("webstore_crx", &dir) ||
      !base::CreateTemporaryFileInDir(dir, &path) || !base::WriteFile(path, contents)) {
    return base::FilePath();
  }
  return path;
}

void DeleteCrx(base::FilePath path) {
  // An empty path must stop here: its DirName is the current directory, which would then be
  // deleted. For the same reason, pass only paths that WriteCrx made.
  if (!path.empty()) {
    // A leftover in the temporary directory is harmless.
    [[maybe_unused]] const bool deleted = base::DeletePathRecursively(path.DirName());
  }
}

}  // namespace

void SetWebstoreFeedURL(const GURL& url) {
  FeedURL() = url;
}

GURL GetWebstoreFeedURL() {
  return FeedURL();
}

WebstoreInstallWithPrompt::WebstoreInstallWithPrompt(const std::string& webstore_item_id,
                                                     Profile* profile,
                                                     views::Widget* parent_window,
                                                     Callback callback)
    : id_(webstore_item_id),
      profile_(profile),
      callback_(std::move(callback)),
      parent_window_tracker_(parent_window) {
  // Observing starts here rather than in BeginInstall, so a profile destroyed before the start is
  // noticed too; BeginInstall then finds profile_ null and aborts.
  if (profile_) {
    profile_->AddObserver(this);
  }
}

WebstoreInstallWithPrompt::~WebstoreInstallWithPrompt() {
  if (profile_) {
    profile_->RemoveObserver(this);
  }
  if (owns_in_progress_mark_) {
    InstallsInProgress().erase(id_);
  }
}

// static
bool WebstoreInstallWithPrompt::IsInstallInProgress(const std::string& id) {
  return InstallsInProgress().count(id) > 0;
}

views::Widget* WebstoreInstallWithPrompt::parent_window() const {
  return parent_window_tracker_.window();
}

bool WebstoreInstallWithPrompt::ShouldShowPostInstallUI() const {
  return true;
}

std::unique_ptr<ExtensionInstallPrompt> WebstoreInstallWithPrompt::CreateInstallPrompt() {
  return std::make_unique<ExtensionInstallPrompt>(profile_, parent_window());
}

void WebstoreInstallWithPrompt::BeginInstall() {
  if (started_) {
    return;
  }
  started_ = true;
  // Taken before the first check, so the caller may drop its own reference once this returns, and
  // so that later replies can tell a running flow from a finished one.
  self_ = this;
  if (!crx_file::id_util::IdIsValid(id_)) {
    Complete(webstore_install::kInvalidId, webstore_install::kInvalidIdError);
    return;
  }
  // Ends before owns_in_progress_mark_ is set, so Complete leaves the set entry of the install
  // already running in place.
  if (IsInstallInProgress(id_)) {
    Complete(webstore_install::kInstallInProgress, webstore_install::kInstallInProgressError);
    return;
  }
  InstallsInProgress().insert(id_);
  owns_in_progress_mark_ = true;
  if (!profile_) {
    Complete(webstore_install::kAborted, webstore_install::kProfileShuttingDownError);
    return;
  }
  if (!CheckParentWindowOpen()) {
    return;
  }
  GURL feed = GetWebstoreFeedURL();
  if (!feed.is_valid() || !feed.SchemeIsHTTPOrHTTPS()) {
    Complete(webstore_install::kWebstoreRequestError, webstore_install::kWebstoreRequestFailedError);
    return;
  }
  GURL::Replacements query;
  // Needs a named string: the replacements keep only a view of it until ReplaceComponents runs. A
  // query already in the feed URL is replaced, not extended. The id needs no escaping, as a valid
  // one is 32 letters from a to p.
  const std::string id_query = "id=" + id_;
  query.SetQueryStr(id_query);
  loader_ = StartLoad(feed.ReplaceComponents(query), kItemDataTimeout);
  loader_->DownloadToString(
      profile_->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess().get(),
      base::BindOnce(&WebstoreInstallWithPrompt::OnItemDataFetched, base::WrapRefCounted(this)),
      kMaxWebstoreItemDataSize);
}

// Clearing profile_ keeps the destructor from unregistering a second time. Resetting the loader
// cancels a running transfer and releases the reference in its callback; self_ still holds the
// object until Complete. A file write or an install under way is not stopped, but its reply finds
// self_ null.
void WebstoreInstallWithPrompt::OnProfileWillBeDestroyed(Profile* profile) {
  profile_->RemoveObserver(this);
  profile_ = nullptr;
  prompt_.reset();
  loader_.reset();
  Complete(webstore_install::kAborted, webstore_install::kProfileShuttingDownError);
}

void WebstoreInstallWithPrompt::OnItemDataFetched(std::optional<std::string> body) {
  // Worked out before the loader is reset, because the response info belongs to the loader. A body
  // over the size limit arrives as no body and fails here as well.
  const bool ok = body && loader_ && loader_->ResponseInfo() &&
                  loader_->ResponseInfo()->headers &&
                  loader_->ResponseInfo()->headers->response_code() == 200;
  loader_.reset();
  if (!self_) {
    return;
  }
  if (!ok) {
    Complete(webstore_install::kWebstoreRequestError, webstore_install::kWebstoreRequestFailedError);
    return;
  }
  std::optional<base::Value> parsed = base::JSONReader::Read(*body);
  // Points into `parsed`, which must stay alive as long as `dict` is read.
  const base::Value::Dict* dict = parsed ? parsed->GetIfDict() : nullptr;
  // The store answers for the item asked for, with a package to fetch.
  if (!dict || StringOr(*dict, "id") != id_ || StringOr(*dict, "name").empty()) {
    Complete(webstore_install::kInvalidWebstoreResponse,
             webstore_install::kInvalidWebstoreResponseError);
    return;
  }
  crx_url_ = GURL(StringOr(*dict, "crx_url"));
  if (!crx_url_.is_valid() || !crx_url_.SchemeIsHTTPOrHTTPS()) {
    Complete(webstore_install::kInvalidWebstoreResponse,
             webstore_install::kInvalidWebstoreResponseError);
    return;
  }
  // From here on only the id, the name and the package URL are known to be filled in; the other
  // fields may be blank.
  item_.id = id_;
  item_.name = StringOr(*dict, "name");
  item_.version = StringOr(*dict, "version");
  item_.author = StringOr(*dict, "author");
  item_.description = StringOr(*dict, "description");
  if (!CheckParentWindowOpen()) {
    return;
  }
  prompt_ = CreateInstallPrompt();
  if (!prompt_) {
    Complete(webstore_install::kAborted, std::string());
    return;
  }
  prompt_->ShowDialog(item_, base::BindOnce(&WebstoreInstallWithPrompt::OnPromptAnswered, base::WrapRefCounted(this)));
}

void WebstoreInstallWithPrompt::OnPromptAnswered(ExtensionInstallPrompt::Result result) {
  // A non-null self_ also means profile_ is still there once the flow has got this far, since the
  // profile's destruction clears both. The download below relies on that.
  if (!self_) {
    return;
  }
  // The window may have closed while the user was asked.
  if (!CheckParentWindowOpen()) {
    return;
  }
  if (result == ExtensionInstallPrompt::Result::USER_CANCELED) {
    Complete(webstore_install::kUserCancelled, webstore_install::kUserCancelledError);
    return;
  }
  if (result != ExtensionInstallPrompt::Result::ACCEPTED) {
    Complete(webstore_install::kAborted, std::string());
    return;
  }
  // The approval: the post-install UI is skipped when the hook says no.
  prompt_->set_skip_post_install_ui(!ShouldShowPostInstallUI());
  loader_ = StartLoad(crx_url_, kCrxTimeout);
  loader_->DownloadToString(
      profile_->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess().get(),
      base::BindOnce(&WebstoreInstallWithPrompt::OnCrxDownloaded, base::WrapRefCounted(this)), kMaxWebstoreCrxSize);
}

void WebstoreInstallWithPrompt::OnCrxDownloaded(std::optional<std::string> body) {
  const bool ok = body && loader_ && loader_->ResponseInfo() &&
                  loader_->ResponseInfo()->headers &&
                  loader_->ResponseInfo()->headers->response_code() == 200;
  loader_.reset();
  if (!self_) {
    return;
  }
  if (!ok) {
    Complete(webstore_install::kCrxInstallError, webstore_install::kDownloadFailedError);
    return;
  }
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()}, base::BindOnce(&WriteCrx, std::move(*body)),
      base::BindOnce(&WebstoreInstallWithPrompt::OnCrxWritten, base::WrapRefCounted(this)));
}

void WebstoreInstallWithPrompt::OnCrxWritten(base::FilePath path) {
  // The flow ended during the write, yet the file may exist; no later step would delete it.
  if (!self_ || !profile_) {
    base::ThreadPool::PostTask(FROM_HERE, {base::MayBlock()}, base::BindOnce(&DeleteCrx, path));
    return;
  }
  if (path.empty()) {
    Complete(webstore_install::kCrxInstallError, webstore_install::kDownloadFailedError);
    return;
  }
  // The installer refuses a package whose signature fails or whose key
  // names another extension than the one the user agreed to.
  InstallCrxFile(profile_, path, id_, Extension::Location::kInternal,
                 base::BindOnce(
                     [](scoped_refptr<WebstoreInstallWithPrompt> self, base::FilePath path,
                        scoped_refptr<const Extension> extension, const std::string& error) {
                       self->OnInstalled(path, extension != nullptr, error);
                     },
                     base::WrapRefCounted(this), path));
}

void WebstoreInstallWithPrompt::OnInstalled(base::FilePath path, bool installed,
                                            const std::string& error) {
  // Posted before the self_ check, so the package is removed after success, after failure and when
  // the flow has already ended.
  base::ThreadPool::PostTask(FROM_HERE, {base::MayBlock()}, base::BindOnce(&DeleteCrx, path));
  if (!self_) {
    return;
  }
  if (!installed) {
    Complete(webstore_install::kCrxInstallError, error.empty() ? "CRX install error" : error);
    return;
  }
  if (prompt_) {
    prompt_->OnInstallSuccess(item_);
  }
  Complete(webstore_install::kSuccess, std::string());
}

// When this returns false, Complete has already run, so callers must return at once and report
// nothing more.
bool WebstoreInstallWithPrompt::CheckParentWindowOpen() {
  if (parent_window()) {
    return true;
  }
  Complete(webstore_install::kAborted, std::string());
  return false;
}

void WebstoreInstallWithPrompt::Complete(webstore_install::Result result,
                                         const std::string& error) {
  // Released before the callback runs, so the callback can start a new install of the same item
  // without getting kInstallInProgress.
  if (owns_in_progress_mark_) {
    InstallsInProgress().erase(id_);
    owns_in_progress_mark_ = false;
  }
  // Moving the callback out leaves it empty, which is what keeps a second Complete from reporting
  // again.
  if (callback_) {
    std::move(callback_).Run(result == webstore_install::kSuccess, error, result);
  }
  // Last: this may be the last reference.
  scoped_refptr<WebstoreInstallWithPrompt> self = std::move(self_);
}

}  // namespace extensions
