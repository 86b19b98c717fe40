// The product's part of removing a profile's browsing data, after the
// platform's own (which runs first and unchanged): the per-site shield
// settings changed within a partial time range, and the IPFS node's
// repository garbage collection when the cache is removed. Both honour the
// removal's site filter: a removal restricted to some sites resets only
// their shield settings, and collects the repository (which is not kept per
// site) only when the removal is not restricted by site.
//
// One per profile, owned by it; lives on the UI thread.
#ifndef BROWSER_BROWSING_DATA_ZELKO_BROWSING_DATA_REMOVER_DELEGATE_H_
#define BROWSER_BROWSING_DATA_ZELKO_BROWSING_DATA_REMOVER_DELEGATE_H_

#include <array>
#include <cstdint>
#include <memory>

#include "base/process/process.h"
#include "base/time/time.h"
#include "components/durezevi_content_settings/core/common/content_settings_types.h"
#include "redoze/browser/browsing_data/durezevi_browsing_data_remover_delegate.h"

class ZelkoBrowsingDataRemoverDelegate : public DurezeviBrowsingDataRemoverDelegate {
 public:
  // The shield setting types a partial-range removal resets, in order.
  static constexpr std::array<ContentSettingsType, 8> kShieldSettingTypes = {
      ContentSettingsType::ZELKO_ADS,
      ContentSettingsType::ZELKO_COSMETIC_FILTERING,
      ContentSettingsType::ZELKO_TRACKERS,
      ContentSettingsType::ZELKO_HTTP_UPGRADABLE_RESOURCES,
      ContentSettingsType::ZELKO_FINGERPRINTING_V2,
      ContentSettingsType::ZELKO_SHIELDS,
      ContentSettingsType::ZELKO_REFERRERS,
      ContentSettingsType::ZELKO_COOKIES,
  };
  // How long the repository collection may run before it is ended.
  static constexpr base::TimeDelta kIpfsGcTimeout = base::Seconds(30);

  // Puts this class in place of the platform's delegate for every profile
  // made afterwards.
  static void InstallForAllProfiles();

  explicit ZelkoBrowsingDataRemoverDelegate(Profile* profile);
  ZelkoBrowsingDataRemoverDelegate(const ZelkoBrowsingDataRemoverDelegate&) = delete;
  ZelkoBrowsingDataRemoverDelegate& operator=(const ZelkoBrowsingDataRemoverDelegate&) = delete;
  ~ZelkoBrowsingDataRemoverDelegate() override;

  // DurezeviBrowsingDataRemoverDelegate:
  void RemoveEmbedderData(
      base::Time delete_begin, base::Time delete_end, uint64_t remove_mask,
      content::BrowsingDataFilterBuilder* filter_builder, uint64_t origin_type_mask,
      base::OnceCallback<void(uint64_t failed_data_types)> done) override;

  void SetIpfsGcTimeoutForTesting(base::TimeDelta timeout) { ipfs_gc_timeout_ = timeout; }

 private:
  void ResetShieldSettingsForRange(base::Time delete_begin, base::Time delete_end,
                                   const content::BrowsingDataFilterBuilder& filter);
  void ClearIPFSCache();
  // On the thread pool: waits up to `timeout` for the collection to end,
  // then ends it.
  static void WaitForIpfsGcProcess(base::Process process, base::TimeDelta timeout);

  base::TimeDelta ipfs_gc_timeout_ = kIpfsGcTimeout;
};

#endif  // BROWSER_BROWSING_DATA_ZELKO_BROWSING_DATA_REMOVER_DELEGATE_H_
