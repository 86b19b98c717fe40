// The product's configuration of the component updater.
#ifndef COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_CONFIGURATOR_H_
#define COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_CONFIGURATOR_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "components/update_client/configurator.h"

namespace base {
class CommandLine;
}

namespace zelko_component_updater {

inline constexpr char kComponentUpdaterSwitch[] = "component-updater";

// The first "url-source=" of the "component-updater" switch, where the
// update service that serves components (and the profile's extensions) is
// found; none when the switch names none.
std::optional<GURL> UrlSourceFromCommandLine(const base::CommandLine& cmdline);
inline constexpr char kComponentUpdateIntervalSwitch[] = "component-update-interval-in-sec";

class ZelkoConfigurator : public update_client::Configurator {
 public:
  // `pref_service` (local state) must be set. `user_data_dir` places the
  // download cache; without it there is none.
  ZelkoConfigurator(const base::CommandLine* cmdline, PrefService* pref_service,
                    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                    std::optional<base::FilePath> user_data_dir = std::nullopt);
  ZelkoConfigurator(const ZelkoConfigurator&) = delete;
  ZelkoConfigurator& operator=(const ZelkoConfigurator&) = delete;

  base::TimeDelta InitialDelay() const override;
  base::TimeDelta NextCheckDelay() const override;
  base::TimeDelta OnDemandDelay() const override;
  base::TimeDelta UpdateDelay() const override;
  std::vector<GURL> UpdateUrl() const override;
  std::vector<GURL> PingUrl() const override;
  std::string GetProdId() const override;
  base::Version GetBrowserVersion() const override;
  std::string GetChannel() const override;
  std::string GetLang() const override;
  std::string GetOSLongName() const override;
  std::map<std::string, std::string> ExtraRequestParams() const override;
  std::map<std::string, std::string> ExtraRequestHeaders() const override;
  std::string GetDownloadPreference() const override;
  scoped_refptr<network::SharedURLLoaderFactory> GetURLLoaderFactory() override;
  bool EnabledDeltas() const override;
  bool EnabledBackgroundDownloader() const override;
  bool EnabledCupSigning() const override;
  PrefService* GetPrefService() const override;
  update_client::PersistedData* GetPersistedData() const override;
  bool IsPerUserInstall() const override;
  std::optional<bool> IsMachineExternallyManaged() const override;
  update_client::UpdaterStateProvider GetUpdaterStateProvider() const override;
  std::optional<base::FilePath> GetCrxCachePath() const override;
  bool IsConnectionMetered() const override;

 private:
  ~ZelkoConfigurator() override;

  // The "component-updater" switch's items.
  bool fast_update_ = false;
  bool pings_enabled_ = true;
  bool test_request_ = false;
  bool deltas_enabled_ = true;
  std::optional<int> initial_delay_sec_;
  std::vector<GURL> url_source_;
  std::optional<base::TimeDelta> next_check_delay_;

  PrefService* const pref_service_;
  const std::unique_ptr<update_client::PersistedData> persisted_data_;
  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  const std::optional<base::FilePath> user_data_dir_;
};

// Reads "component-update-interval-in-sec": a whole decimal number with an
// optional sign that fits 32 bits, else 5 hours (exposed for tests).
base::TimeDelta ParseNextCheckDelay(const base::CommandLine& cmdline);

}  // namespace zelko_component_updater

#endif  // COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_CONFIGURATOR_H_
