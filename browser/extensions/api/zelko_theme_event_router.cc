#include "browser/extensions/api/zelko_theme_event_router.h"

#include "base/functional/bind.h"
#include "browser/themes/zelko_theme_type.h"
#include "browser/zelko_local_state_prefs.h"
#include "components/prefs/pref_service.h"
#include "extensions/browser/extension_function_dispatcher.h"
#include "redoze/browser/browser_process.h"

namespace extensions {

// static
std::unique_ptr<KeyedService> ZelkoThemeEventRouter::Build(content::BrowserContext* context) {
  PrefService* local_state = g_browser_process ? g_browser_process->local_state() : nullptr;
  if (!local_state || !local_state->FindPreference(zelko::kDarkMode)) {
    return nullptr;
  }
  return std::make_unique<ZelkoThemeEventRouter>(context, local_state);
}

ZelkoThemeEventRouter::ZelkoThemeEventRouter(content::BrowserContext* context,
                                             PrefService* local_state)
    : context_(context), local_state_(local_state) {
  registrar_.Init(local_state_);
  registrar_.Add(zelko::kDarkMode, base::BindRepeating(&ZelkoThemeEventRouter::OnThemeTypeUpdated,
                                                       base::Unretained(this)));
  native_theme_observation_.Observe(ui::NativeTheme::GetInstanceForNativeUi());
}

ZelkoThemeEventRouter::~ZelkoThemeEventRouter() = default;

void ZelkoThemeEventRouter::Shutdown() {
  registrar_.RemoveAll();
  native_theme_observation_.Reset();
  context_ = nullptr;
}

void ZelkoThemeEventRouter::OnNativeThemeUpdated(ui::NativeTheme* observed_theme) {
  OnThemeTypeUpdated();
}

void ZelkoThemeEventRouter::OnThemeTypeUpdated() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!context_) {
    return;
  }
  // 1.-3. One argument: the active type's name; to this profile only.
  base::Value::List arguments;
  arguments.Append(
      zelko_theme::ThemeTypeToString(zelko_theme::GetActiveThemeType(local_state_)));
  ExtensionFunctionDispatcher::ForBrowserContext(context_)->BroadcastEvent(
      kOnZelkoThemeTypeChanged, arguments);
}

}  // namespace extensions
