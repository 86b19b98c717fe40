// Sends each renderer of a profile the renderer configuration when it
// launches: `ConfigureProcess` (whether it serves the Tor profile), then
// `UpdateConfiguration` with the record of the preferences behind it.
//
// UI thread.
#ifndef BROWSER_ZELKO_RENDERER_UPDATER_H_
#define BROWSER_ZELKO_RENDERER_UPDATER_H_

#include "base/feature_list.h"
#include "common/zelko_renderer_configuration.mojom.h"

// AMP bypass (its renderer-side part reads the configuration's field).
BASE_DECLARE_FEATURE(kZelkoDeAMP);

class PrefService;
class Profile;

namespace content {
class RenderProcessHost;
}

class ZelkoRendererUpdater {
 public:
  // The record for a renderer of `profile`; preferences that are not
  // registered count as unset. The wallet is not allowed here (no wallet
  // service yet), so its provider fields are off.
  static zelko::mojom::RendererConfigurationFlagsPtr ComputeFlags(PrefService* profile_prefs,
                                                                  PrefService* local_state);
  // Called when `host` is about to launch.
  static void InitializeRenderer(content::RenderProcessHost* host, Profile* profile);
};

#endif  // BROWSER_ZELKO_RENDERER_UPDATER_H_
