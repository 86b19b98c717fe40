// Raises "zelkoTheme.onZelkoThemeTypeChanged" in its profile, with the
// name of the active theme type, every time the browser's theme type is
// updated and every time the system's appearance changes (whether or not
// the name changed). The event reaches the profile's listeners that the
// zelkoTheme rows admit.
//
// A keyed service of every profile, made with it; lives on the UI sequence.
#ifndef BROWSER_EXTENSIONS_API_ZELKO_THEME_EVENT_ROUTER_H_
#define BROWSER_EXTENSIONS_API_ZELKO_THEME_EVENT_ROUTER_H_

#include <memory>

#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/prefs/pref_change_registrar.h"
#include "ui/native_theme/native_theme.h"

class PrefService;

namespace content {
class BrowserContext;
}

namespace extensions {

inline constexpr char kOnZelkoThemeTypeChanged[] = "zelkoTheme.onZelkoThemeTypeChanged";

class ZelkoThemeEventRouter : public KeyedService, public ui::NativeThemeObserver {
 public:
  static std::unique_ptr<KeyedService> Build(content::BrowserContext* context);

  // `local_state` holds the theme type; both outlive the router.
  ZelkoThemeEventRouter(content::BrowserContext* context, PrefService* local_state);
  ZelkoThemeEventRouter(const ZelkoThemeEventRouter&) = delete;
  ZelkoThemeEventRouter& operator=(const ZelkoThemeEventRouter&) = delete;
  ~ZelkoThemeEventRouter() override;

  // KeyedService:
  void Shutdown() override;
  // ui::NativeThemeObserver:
  void OnNativeThemeUpdated(ui::NativeTheme* observed_theme) override;

 private:
  void OnThemeTypeUpdated();

  content::BrowserContext* context_;
  PrefService* const local_state_;
  PrefChangeRegistrar registrar_;
  base::ScopedObservation<ui::NativeTheme, ui::NativeThemeObserver> native_theme_observation_{
      this};
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace extensions

#endif  // BROWSER_EXTENSIONS_API_ZELKO_THEME_EVENT_ROUTER_H_
