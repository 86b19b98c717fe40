/*
 * Turns the outcomes of Keystone registration, update checks, installs and promotions into the
 * shared update status. DefaultKeystoneGlue makes one glue and hands it out only if both its
 * parameters and its registration load, so its users can rely on registration_ and framework_
 * being set. Keystone's notifications reach the handlers through observers added in the
 * constructor, and the handlers lead, directly or after thread-pool work, to UpdateStatus, which
 * stores the latest notification and posts it. That stored status is also what
 * AsyncOperationPending consults to hold back a promotion while other work runs.
 */
#include "browser/mac/keystone_glue.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "base/apple/bundle_locations.h"
#include "base/apple/library_directories.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/thread_pool.h"
#include "base/version.h"
#include "browser/mac/autoupdate_util.h"
#include "mac/info_plist.h"
#include "ui/base/resource/resource_bundle.h"

namespace zelko_update {
namespace {

constexpr int kPromotionPromptId = 12240;  // "... needs your password ..." with $1.
constexpr int kProductNameId = 103;

// A null glue alone could not tell a first call from an earlier failed load, so the attempt is
// recorded separately.
struct SharedGlueSlot {
  KeystoneGlue* glue = nullptr;
  bool attempted = false;
};

SharedGlueSlot& Slot() {
  static SharedGlueSlot slot;
  return slot;
}

// The fallback covers both a process without a shared resource bundle and an id that gives an
// empty string.
std::string Resource(int id, const char* fallback) {
  std::u16string text = ui::ResourceBundle::HasSharedInstance()
                            ? ui::ResourceBundle::GetSharedInstance().GetLocalizedString(id)
                            : std::u16string();
  return text.empty() ? std::string(fallback) : base::UTF16ToUTF8(text);
}

// The machine-wide service, under the machine's Library folder.
base::FilePath SystemKeystoneBundle() {
  base::FilePath library;
  if (!base::apple::GetLibraryDirectory(base::apple::LibraryDomain::kSystem, &library)) {
    return base::FilePath();
  }
  return library.Append("Rozido")
      .Append("RozidoSoftwareUpdate")
      .Append("RozidoSoftwareUpdate.bundle");
}

// Looks at the owner's execute bit, not at whether this process may run the file. stat follows
// symbolic links, so a link to a regular file counts, and a directory does not.
bool IsOwnerExecutable(const base::FilePath& path) {
  struct stat info;
  return stat(path.value().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         (info.st_mode & S_IXUSR);
}

// For a directory this tells about the directory itself, not about what lies in it. A path that
// does not exist counts as not writable.
bool IsWritable(const base::FilePath& path) {
  return !path.empty() && access(path.value().c_str(), W_OK) == 0;
}

}  // namespace

// static
KeystoneGlue* KeystoneGlue::DefaultKeystoneGlue() {
  // Loading is tried once: after a failure later calls return null without another attempt, until
  // ResetForTesting clears the slot. The slot owns the glue, so callers must not delete it.
  SharedGlueSlot& slot = Slot();
  if (!slot.attempted) {
    slot.attempted = true;
    KeystoneGlue* glue = new KeystoneGlue();
    // LoadParameters has to run first, because the registration is made with the product_id_ it
    // fills in.
    if (glue->LoadParameters() && glue->LoadKeystoneRegistration()) {
      slot.glue = glue;
    } else {
      delete glue;
    }
  }
  return slot.glue;
}

// static
void KeystoneGlue::ResetForTesting() {
  // Deleting the glue removes its observers; the fresh slot also clears the attempt, so the next
  // DefaultKeystoneGlue call loads again.
  delete Slot().glue;
  Slot() = SharedGlueSlot();
}

KeystoneGlue::KeystoneGlue() {
  mac::NotificationCenter* center = mac::NotificationCenter::GetDefault();
  // Handlers are bound to weak pointers, so a notification that outlives the glue is dropped, and
  // the ids are kept for the destructor to remove.
  auto observe = [&](const char* name, void (KeystoneGlue::*handler)(const mac::Notification&)) {
    observers_.push_back(center->AddObserver(
        name, nullptr, base::BindRepeating(handler, weak_factory_.GetWeakPtr())));
  };
  observe(keystone::kKSRegistrationDidCompleteNotification,
          &KeystoneGlue::OnRegistrationComplete);
  observe(keystone::kKSRegistrationPromotionDidCompleteNotification,
          &KeystoneGlue::OnPromotionComplete);
  observe(keystone::kKSRegistrationCheckForUpdateNotification, &KeystoneGlue::OnCheckForUpdate);
  observe(keystone::kKSRegistrationStartUpdateNotification, &KeystoneGlue::OnStartUpdate);
}

KeystoneGlue::~KeystoneGlue() {
  for (mac::NotificationCenter::ObserverId id : observers_) {
    mac::NotificationCenter::GetDefault()->RemoveObserver(id);
  }
}

// The members are assigned only once all values are found, so a failure leaves them untouched. The
// product id may fall back to the bundle identifier; the update URL and version have no fallback.
bool KeystoneGlue::LoadParameters() {
  const base::FilePath app = base::apple::OuterBundlePath();
  if (app.empty()) {
    return false;
  }
  std::optional<mac::InfoPlist> plist =
      mac::InfoPlist::Read(app.Append("Contents").Append("Info.plist").value());
  if (!plist) {
    return false;
  }
  std::optional<std::string> product = plist->GetString("KSProductID");
  if (!product) {
    product = plist->GetString("CFBundleIdentifier");
  }
  std::optional<std::string> url = plist->GetString("KSUpdateURL");
  std::optional<std::string> version = plist->GetString("KSVersion");
  if (!product || !url || !version) {
    return false;
  }
  product_id_ = *product;
  app_path_ = app;
  url_ = *url;
  version_ = *version;
  return true;
}

bool KeystoneGlue::LoadKeystoneRegistration() {
  framework_ = keystone::KeystoneRegistrationFramework::Load(
      base::apple::FrameworkBundlePath().Append("Frameworks").Append(
          "KeystoneRegistration.framework"));
  // A framework that loads but lacks the class is treated like a missing one, before the class is
  // used.
  if (!framework_ || !framework_->HasClassNamed("KSRegistration")) {
    return false;
  }
  registration_ = keystone::KSRegistration::RegistrationWithProductID(product_id_);
  return registration_ != nullptr;
}

void KeystoneGlue::SetRegistrationActive() {
  registration_active_ = true;
  std::string error;
  if (!registration_->SetActiveWithError(&error)) {
    VLOG(1) << error;
  }
}

int KeystoneGlue::RecentStatus() const {
  return StatusOf(recent_notification());
}

// True for statuses 1, 3, 6 and 8, which mark work under way; a finished one such as 2 or 12 gives
// false, and so does 0 when nothing has been posted.
bool KeystoneGlue::AsyncOperationPending() const {
  const int status = RecentStatus();
  return status == kAutoupdateRegistering || status == kAutoupdateChecking ||
         status == kAutoupdateInstalling || status == kAutoupdatePromoting;
}

bool KeystoneGlue::IsOnReadOnlyFilesystem() const {
  return zelko_update::IsOnReadOnlyFilesystem(app_path_);
}

void KeystoneGlue::UpdateStatus(AutoupdateStatus status, const std::string& version,
                                const std::string& error_messages) {
  // Stored before posting, so an observer that asks for the recent status during the post sees the
  // new one. The copy posted below stays intact if an observer's reaction leads to another
  // UpdateStatus, which replaces the member.
  recent_notification_ = MakeStatusNotification(this, status, version, error_messages);
  const mac::Notification notification = *recent_notification_;
  mac::NotificationCenter::GetDefault()->Post(notification);
}

// Reading the plist can block, so it runs on the thread pool with its own copy of the path and
// does not touch the glue. The reply is dropped if the glue is gone by then.
void KeystoneGlue::DetermineUpdateStatusAsync() {
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()}, base::BindOnce(&ReadInstalledVersion, app_path_),
      base::BindOnce(&KeystoneGlue::DetermineUpdateStatus, weak_factory_.GetWeakPtr()));
}

void KeystoneGlue::DetermineUpdateStatus(std::optional<std::string> on_disk) {
  std::string version;
  const AutoupdateStatus status =
      StatusForInstalledVersion(update_successfully_installed_, std::move(on_disk), &version);
  UpdateStatus(status, version, std::string());
}

void KeystoneGlue::OnRegistrationComplete(const mac::Notification& notification) {
  const base::Value::Dict& details = notification.user_info;
  const std::string* errors = details.FindString(keystone::kKSUpdateCheckRawErrorMessagesKey);
  // A missing status key counts as a failed registration. On success the need for promotion is
  // worked out at once, so observers get 14 instead of 2 when it is needed.
  if (details.FindBool(keystone::kKSRegistrationStatusKey).value_or(false)) {
    UpdateStatus(NeedsPromotion() ? kAutoupdateNeedsPromotion : kAutoupdateRegistered,
                 std::string(), std::string());
  } else {
    UpdateStatus(kAutoupdateRegisterFailed, std::string(), errors ? *errors : std::string());
  }
}

void KeystoneGlue::OnCheckForUpdate(const mac::Notification& notification) {
  const base::Value::Dict& details = notification.user_info;
  const std::string* errors = details.FindString(keystone::kKSUpdateCheckRawErrorMessagesKey);
  // The error key is tested first, so a check that reports an error gives 11 whatever its status
  // key says. With no error and no update offered, the bundle on disk may still differ from the
  // running version, so the versions are compared.
  if (details.FindBool(keystone::kKSRegistrationUpdateCheckErrorKey).value_or(false)) {
    UpdateStatus(kAutoupdateCheckFailed, std::string(), errors ? *errors : std::string());
  } else if (details.FindBool(keystone::kKSRegistrationStatusKey).value_or(false)) {
    const std::string* version = details.FindString(keystone::kKSRegistrationVersionKey);
    UpdateStatus(kAutoupdateAvailable, version ? *version : std::string(), std::string());
  } else {
    DetermineUpdateStatusAsync();
  }
}

void KeystoneGlue::OnStartUpdate(const mac::Notification& notification) {
  const base::Value::Dict& details = notification.user_info;
  if (details.FindInt(keystone::kKSUpdateCheckSuccessfullyInstalledKey).value_or(0) != 0) {
    // Set before the version is read, so DetermineUpdateStatus reports 7 even when the new
    // bundle's version cannot be read.
    update_successfully_installed_ = true;
    DetermineUpdateStatusAsync();
  } else {
    const std::string* errors = details.FindString(keystone::kKSUpdateCheckRawErrorMessagesKey);
    UpdateStatus(kAutoupdateInstallFailed, std::string(), errors ? *errors : std::string());
  }
}

void KeystoneGlue::OnPromotionComplete(const mac::Notification& notification) {
  if (notification.user_info.FindBool(keystone::kKSRegistrationStatusKey).value_or(false)) {
    ChangePermissionsForPromotionComplete();
    return;
  }
  authorization_.reset();
  UpdateStatus(kAutoupdatePromoteFailed, std::string(), std::string());
  // A synchronous promotion's caller waits in no nested loop here: there is
  // nothing to stop.
}

// Posts status 9 before returning for a synchronous promotion, and otherwise after the postflight
// tool has run on the thread pool. The shared ending takes a weak pointer because the glue may be
// gone when the reply arrives.
void KeystoneGlue::ChangePermissionsForPromotionComplete() {
  auto finish = [](base::WeakPtr<KeystoneGlue> glue) {
    if (glue) {
      glue->authorization_.reset();
      glue->UpdateStatus(kAutoupdatePromoted, std::string(), std::string());
    }
  };
  if (synchronous_promotion_) {
    finish(weak_factory_.GetWeakPtr());
    return;
  }
  const base::FilePath postflight = base::apple::FrameworkBundlePath()
                                        .Append("Resources")
                                        .Append("keystone_promote_postflight.sh");
  // The rights go with the tool and are freed once it has run; the tool
  // gets the application's path as its only argument (never through a
  // shell).
  base::ThreadPool::PostTaskAndReply(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(
          [](std::unique_ptr<mac::AuthorizationRef> rights, base::FilePath tool,
             base::FilePath app) {
            // An empty result and a non-zero exit are logged here and not passed to the reply,
            // which runs in either case.
            std::optional<int> status =
                mac::ExecuteWithPrivileges(rights.get(), tool, {app.value()});
            if (!status) {
              LOG(ERROR) << "AuthorizationExecuteWithPrivileges postflight";
            } else if (*status != 0) {
              LOG(ERROR) << "keystone_promote_postflight status " << *status;
            }
          },
          std::move(authorization_), postflight, app_path_),
      base::BindOnce(finish, weak_factory_.GetWeakPtr()));
}

// The service counts as present when an executable ksadmin is found in either place; a bundle
// folder without one does not count.
bool KeystoneGlue::IsSystemKeystone() const {
  const base::FilePath bundle = SystemKeystoneBundle();
  if (bundle.empty()) {
    return false;
  }
  return IsOwnerExecutable(bundle.Append("Contents").Append("Helpers").Append("ksadmin")) ||
         IsOwnerExecutable(bundle.Append("Contents").Append("MacOS").Append("ksadmin"));
}

// Compares the system service with the framework inside the application: with 1.3 here, a system
// version of 1.2 or one that cannot be read gives true, while 1.3 and 1.10 give false. Without a
// valid version of its own there is nothing to compare against, and the answer is false.
bool KeystoneGlue::IsSystemKeystoneBroken() const {
  const base::Version ours(framework_->version().value_or(""));
  if (!ours.IsValid()) {
    return false;
  }
  std::optional<mac::InfoPlist> system =
      mac::InfoPlist::Read(SystemKeystoneBundle().Append("Contents").Append("Info.plist").value());
  const base::Version theirs(system ? system->GetString("CFBundleVersion").value_or("") : "");
  return !theirs.IsValid() || theirs.CompareTo(ours) < 0;
}

bool KeystoneGlue::IsSystemTicket() const {
  return registration_->TicketType() == keystone::kKSRegistrationSystemTicket;
}

// The order matters. A read-only volume rules promotion out before anything else, and a broken
// system service calls for it whatever the ticket. A system ticket then needs promotion only when
// the system service is missing, and the write checks at the end decide for other tickets.
bool KeystoneGlue::NeedsPromotion() const {
  if (IsOnReadOnlyFilesystem()) {
    return false;
  }
  const bool system_keystone = IsSystemKeystone();
  if (system_keystone && IsSystemKeystoneBroken()) {
    return true;
  }
  if (IsSystemTicket()) {
    return !system_keystone;
  }
  // The executable's name comes from the bundle's: "Talvex Browser.app" gives
  // "Contents/MacOS/Talvex Browser". The bundle, this file and the framework must all be writable
  // for promotion to be unnecessary.
  const base::FilePath executable =
      app_path_.Append("Contents").Append("MacOS").Append(app_path_.BaseName().RemoveExtension());
  return !(IsWritable(app_path_) && IsWritable(executable) &&
           IsWritable(base::apple::FrameworkBundlePath()));
}

// Wider than NeedsPromotion: a writable copy without a system ticket also qualifies when it lies
// under "/Applications/". The prefix is matched from the root, so an Applications folder in a
// user's home does not count.
bool KeystoneGlue::WantsPromotion() const {
  if (NeedsPromotion()) {
    return true;
  }
  if (IsOnReadOnlyFilesystem() || IsSystemTicket()) {
    return false;
  }
  return base::StartsWith(app_path_.value(), "/Applications/");
}

void KeystoneGlue::PromoteTicket() {
  // Tested before the password prompt, so the user is not asked while other work runs or when
  // promotion is not wanted.
  if (AsyncOperationPending() || !WantsPromotion()) {
    return;
  }
  std::string prompt = Resource(kPromotionPromptId, "$1 needs your password to keep itself up to date.");
  base::ReplaceFirstSubstringAfterOffset(&prompt, 0, "$1",
                                         Resource(kProductNameId, "Talvex Browser"));
  std::unique_ptr<mac::AuthorizationRef> rights =
      mac::AuthorizationCreateToRunAsRoot(mac::kAuthorizationRightExecute, prompt);
  // Without rights the call ends with no status posted, so the recent status stays as it was.
  if (!rights) {
    return;
  }
  // The rights are freed when this call ends.
  PromoteTicketWithAuthorization(std::move(rights), /*synchronous=*/false);
}

void KeystoneGlue::PromoteTicketWithAuthorization(
    std::unique_ptr<mac::AuthorizationRef> authorization, bool synchronous) {
  // A synchronous caller skips the WantsPromotion test but is still turned back while other work
  // is pending.
  if (AsyncOperationPending() || (!synchronous && !WantsPromotion())) {
    return;
  }
  // ChangePermissionsForPromotionComplete reads this later to choose between finishing at once and
  // running the postflight tool.
  synchronous_promotion_ = synchronous;
  UpdateStatus(kAutoupdatePromoting, std::string(), std::string());
}

}  // namespace zelko_update
