// The browser's glue to the software-update service's registration when
// the application bundle is set up for it (its Info.plist carries the
// service's keys and the framework carries the registration framework):
// it marks the registration active once the first profile has started,
// judges whether the service's ticket must be promoted from the user to
// the machine, asks for administrator rights to start a promotion, and
// publishes its state as "AutoupdateStatusNotification".
//
// At most one, made on first use, never destroyed; main thread only.
#ifndef BROWSER_MAC_KEYSTONE_GLUE_H_
#define BROWSER_MAC_KEYSTONE_GLUE_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/weak_ptr.h"
#include "browser/mac/autoupdate_status.h"
#include "keystone/ks_registration.h"
#include "mac/authorization.h"
#include "mac/notification_center.h"

namespace zelko_update {

class KeystoneGlue {
 public:
  // Null when the bundle is not set up for the service.
  static KeystoneGlue* DefaultKeystoneGlue();
  static void ResetForTesting();

  KeystoneGlue(const KeystoneGlue&) = delete;
  KeystoneGlue& operator=(const KeystoneGlue&) = delete;
  ~KeystoneGlue();

  bool IsRegisteredAndActive() const { return registration_active_; }
  void SetRegistrationActive();

  const mac::Notification* recent_notification() const {
    return recent_notification_ ? &*recent_notification_ : nullptr;
  }
  int RecentStatus() const;
  // Registering, checking, installing or promoting.
  bool AsyncOperationPending() const;
  bool IsOnReadOnlyFilesystem() const;

  bool NeedsPromotion() const;
  bool WantsPromotion() const;
  // Asks for administrator rights, then starts a promotion with them.
  void PromoteTicket();
  void PromoteTicketWithAuthorization(std::unique_ptr<mac::AuthorizationRef> authorization,
                                      bool synchronous);
  void SetAppPath(const base::FilePath& app_path) { app_path_ = app_path; }

  const std::string& product_id() const { return product_id_; }
  const base::FilePath& app_path() const { return app_path_; }

 private:
  KeystoneGlue();

  bool LoadParameters();
  bool LoadKeystoneRegistration();
  void UpdateStatus(AutoupdateStatus status, const std::string& version,
                    const std::string& error_messages);
  void DetermineUpdateStatusAsync();
  void DetermineUpdateStatus(std::optional<std::string> on_disk);

  void OnRegistrationComplete(const mac::Notification& notification);
  void OnCheckForUpdate(const mac::Notification& notification);
  void OnStartUpdate(const mac::Notification& notification);
  void OnPromotionComplete(const mac::Notification& notification);
  void ChangePermissionsForPromotionComplete();

  bool IsSystemKeystone() const;
  bool IsSystemKeystoneBroken() const;
  bool IsSystemTicket() const;

  std::string product_id_;
  base::FilePath app_path_;
  std::string url_;
  std::string version_;
  std::unique_ptr<keystone::KeystoneRegistrationFramework> framework_;
  std::unique_ptr<keystone::KSRegistration> registration_;
  bool registration_active_ = false;
  std::optional<mac::Notification> recent_notification_;
  std::unique_ptr<mac::AuthorizationRef> authorization_;
  bool synchronous_promotion_ = false;
  bool update_successfully_installed_ = false;
  std::vector<mac::NotificationCenter::ObserverId> observers_;
  base::WeakPtrFactory<KeystoneGlue> weak_factory_{this};
};

}  // namespace zelko_update

#endif  // BROWSER_MAC_KEYSTONE_GLUE_H_
