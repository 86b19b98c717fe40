// A profile's browser-wide infobars, by identifier: ShowInfobar(id) shows
// the infobar registered under it in every tab of every window. Only the
// IPFS always-start infobar (512) is registered. Private, guest-off-the-
// record and other off-the-record contexts have no service.
//
// Lives on the UI thread; a keyed service of regular profiles.
#ifndef BROWSER_INFOBARS_ZELKO_GLOBAL_INFOBAR_SERVICE_H_
#define BROWSER_INFOBARS_ZELKO_GLOBAL_INFOBAR_SERVICE_H_

#include <map>
#include <memory>

#include "base/sequence_checker.h"
#include "browser/infobars/all_tabs_confirm_infobar.h"
#include "components/keyed_service/core/keyed_service.h"

class PrefService;

namespace content {
class BrowserContext;
}

inline constexpr char kZelkoGlobalInfobarServiceName[] = "ZelkoGlobalInfobarService";

class ZelkoGlobalInfobarService : public KeyedService {
 public:
  explicit ZelkoGlobalInfobarService(PrefService* prefs);
  ZelkoGlobalInfobarService(const ZelkoGlobalInfobarService&) = delete;
  ZelkoGlobalInfobarService& operator=(const ZelkoGlobalInfobarService&) = delete;
  ~ZelkoGlobalInfobarService() override;

  // The context's service, made on first use; null for off-the-record
  // contexts.
  static ZelkoGlobalInfobarService* GetForContext(content::BrowserContext* context);
  // The factory list's build hook.
  static std::unique_ptr<KeyedService> Build(content::BrowserContext* context);

  // Does nothing for an identifier nobody registered.
  void ShowInfobar(int identifier);

  // KeyedService:
  void Shutdown() override {}

 private:
  PrefService* prefs_;
  std::map<int, std::unique_ptr<AllTabsConfirmInfoBar>> managers_;
  SEQUENCE_CHECKER(sequence_checker_);
};

#endif  // BROWSER_INFOBARS_ZELKO_GLOBAL_INFOBAR_SERVICE_H_
