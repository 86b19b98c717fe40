// The software-update service's registration framework, as a host
// application loads it: the bundle "KeystoneRegistration.framework" in a
// folder of frameworks, and its registration of one product. The service
// keeps each product's ticket in a ticket store, the user's or the
// machine's; marking a registration active records that the product was
// used. The service tells of its own operations (registration, checks,
// installs, promotions) on the default notification centre under the
// names below.
//
// Main thread only.
#ifndef KEYSTONE_KS_REGISTRATION_H_
#define KEYSTONE_KS_REGISTRATION_H_

#include <memory>
#include <optional>
#include <string>

#include "base/files/file_path.h"

namespace keystone {

inline constexpr char kKSRegistrationDidCompleteNotification[] =
    "KSRegistrationDidCompleteNotification";
inline constexpr char kKSRegistrationPromotionDidCompleteNotification[] =
    "KSRegistrationPromotionDidCompleteNotification";
inline constexpr char kKSRegistrationCheckForUpdateNotification[] =
    "KSRegistrationCheckForUpdateNotification";
inline constexpr char kKSRegistrationStartUpdateNotification[] =
    "KSRegistrationStartUpdateNotification";

// Keys of those notifications' details.
inline constexpr char kKSRegistrationStatusKey[] = "Status";
inline constexpr char kKSRegistrationUpdateCheckErrorKey[] = "Error";
inline constexpr char kKSRegistrationVersionKey[] = "Version";
inline constexpr char kKSUpdateCheckSuccessfullyInstalledKey[] = "SuccessfullyInstalled";
inline constexpr char kKSUpdateCheckRawErrorMessagesKey[] = "RawErrorMessages";

enum KSRegistrationTicketType {
  kKSRegistrationUserTicket = 0,
  kKSRegistrationSystemTicket = 1,
};

// The ticket store of a Library folder.
base::FilePath TicketStoreIn(const base::FilePath& library);

class KSRegistration {
 public:
  // Null for an empty product id.
  static std::unique_ptr<KSRegistration> RegistrationWithProductID(const std::string& product_id);

  KSRegistration(const KSRegistration&) = delete;
  KSRegistration& operator=(const KSRegistration&) = delete;
  ~KSRegistration();

  const std::string& product_id() const { return product_id_; }
  // Records the product's use in the user's ticket store. False, with the
  // reason in `error`, when that cannot be written.
  bool SetActiveWithError(std::string* error);
  // A system ticket when the machine's ticket store holds the product's.
  KSRegistrationTicketType TicketType() const;

 private:
  explicit KSRegistration(std::string product_id);
  const std::string product_id_;
};

class KeystoneRegistrationFramework {
 public:
  // Null when the bundle at `bundle_path` is missing.
  [[nodiscard]] static std::unique_ptr<KeystoneRegistrationFramework> Load(
      const base::FilePath& bundle_path);
  ~KeystoneRegistrationFramework();

  bool HasClassNamed(const std::string& class_name) const;
  // The framework's "CFBundleVersion", if any.
  const std::optional<std::string>& version() const { return version_; }
  const base::FilePath& path() const { return path_; }

 private:
  KeystoneRegistrationFramework(base::FilePath path, std::optional<std::string> version);
  const base::FilePath path_;
  const std::optional<std::string> version_;
};

}  // namespace keystone

#endif  // KEYSTONE_KS_REGISTRATION_H_
