// The extension management settings of a profile: how each extension may
// be installed (the platform's installation modes; an extension no setting
// names has the default settings). Policy and the embedder write them; the
// management checks read them.
//
// A keyed service of each regular profile (off-the-record ones use their
// original's); UI thread.
#ifndef REDOZE_BROWSER_EXTENSIONS_EXTENSION_MANAGEMENT_H_
#define REDOZE_BROWSER_EXTENSIONS_EXTENSION_MANAGEMENT_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "extensions/common/extension.h"
#include "redoze/browser/profiles/profile_keyed_service_factory.h"

namespace extensions {

class ExtensionManagement : public KeyedService {
 public:
  enum class InstallationMode {
    kAllowed,
    kBlocked,
    kForced,
    // Installed for the user, who may disable it but not remove it.
    kRecommended,
    kRemoved,
  };

  struct IndividualSettings {
    InstallationMode installation_mode = InstallationMode::kAllowed;
  };

  // The mode a policy text names: "allowed", "blocked", "force_installed",
  // "normal_installed", "removed"; none for anything else.
  static std::optional<InstallationMode> ParseInstallationMode(std::string_view text);

  ExtensionManagement();
  ExtensionManagement(const ExtensionManagement&) = delete;
  ExtensionManagement& operator=(const ExtensionManagement&) = delete;
  ~ExtensionManagement() override;

  // The profile's settings, made on first request.
  static ExtensionManagement* GetForBrowserContext(content::BrowserContext* context);

  // The settings of `id`, made from the default settings when it has none.
  IndividualSettings* AccessById(const ExtensionId& id);
  InstallationMode GetInstallationMode(const ExtensionId& id) const;
  // Whether settings name `id` for installation (forced or recommended).
  bool IsInstallationExplicitlyAllowed(const ExtensionId& id) const;
  // Whether the user may remove `id`.
  bool UserMayUninstall(const ExtensionId& id) const;

  const IndividualSettings& default_settings() const { return default_settings_; }

 private:
  IndividualSettings default_settings_;
  std::map<ExtensionId, IndividualSettings> settings_by_id_;
  SEQUENCE_CHECKER(sequence_checker_);
};

class ExtensionManagementFactory : public ProfileKeyedServiceFactory {
 public:
  static ExtensionManagementFactory* GetInstance();

 private:
  friend class ExtensionManagement;
  ExtensionManagementFactory();
  ~ExtensionManagementFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_EXTENSION_MANAGEMENT_H_
