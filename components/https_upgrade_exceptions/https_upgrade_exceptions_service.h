// The hosts that the standard mode of HTTPS upgrading leaves alone, read
// from the local-data component's "1/https-upgrade-exceptions-list.txt".
// Each new version of the list replaces the previous one.
#ifndef COMPONENTS_HTTPS_UPGRADE_EXCEPTIONS_HTTPS_UPGRADE_EXCEPTIONS_SERVICE_H_
#define COMPONENTS_HTTPS_UPGRADE_EXCEPTIONS_HTTPS_UPGRADE_EXCEPTIONS_SERVICE_H_

#include <set>
#include <string>

#include "base/memory/weak_ptr.h"
#include "components/https_upgrade_exceptions/local_data_updater_service.h"

class GURL;

namespace https_upgrade_exceptions {

inline constexpr char kHttpsUpgradeExceptionsFile[] = "https-upgrade-exceptions-list.txt";

class HttpsUpgradeExceptionsService : public LocalDataUpdaterObserver {
 public:
  explicit HttpsUpgradeExceptionsService(LocalDataUpdaterService* service);
  HttpsUpgradeExceptionsService(const HttpsUpgradeExceptionsService&) = delete;
  HttpsUpgradeExceptionsService& operator=(const HttpsUpgradeExceptionsService&) = delete;
  ~HttpsUpgradeExceptionsService() override;

  // No until a non-empty list was loaded; then no for listed hosts (exact
  // match), yes for every other.
  bool CanUpgradeToHTTPS(const GURL& url) const;

  void OnComponentReady(const std::string& component_id, const base::FilePath& install_dir,
                        const std::string& manifest) override;

  // Parses the list text (exposed for tests).
  static std::set<std::string> ParseExceptions(const std::string& text);

 private:
  void LoadHTTPSUpgradeExceptions(const base::FilePath& install_dir);
  void OnDATFileDataReady(const std::string& contents);

  std::set<std::string> exceptional_domains_;
  bool is_ready_ = false;
  base::WeakPtrFactory<HttpsUpgradeExceptionsService> weak_factory_{this};
};

}  // namespace https_upgrade_exceptions

#endif  // COMPONENTS_HTTPS_UPGRADE_EXCEPTIONS_HTTPS_UPGRADE_EXCEPTIONS_SERVICE_H_
