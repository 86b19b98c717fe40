// The extra part that makes every keyed-service factory exist before the
// first profile: the platform's factories, then the embedder's (through the
// step it was given).
#ifndef REDOZE_BROWSER_DUREZEVI_BROWSER_MAIN_EXTRA_PARTS_PROFILES_H_
#define REDOZE_BROWSER_DUREZEVI_BROWSER_MAIN_EXTRA_PARTS_PROFILES_H_

#include "base/functional/callback.h"
#include "redoze/browser/durezevi_browser_main_extra_parts.h"

class DurezeviBrowserMainExtraPartsProfiles
    : public DurezeviBrowserMainExtraParts {
 public:
  // The marker the dependency manager records once the factories are built.
  static constexpr char kFactoriesBuiltMarker[] =
      "RedozeBrowserMainExtraPartsProfiles::"
      "EnsureBrowserContextKeyedServiceFactoriesBuilt()";

  // `embedder_factories` builds the embedder's factories (may be null).
  explicit DurezeviBrowserMainExtraPartsProfiles(
      base::RepeatingClosure embedder_factories);
  ~DurezeviBrowserMainExtraPartsProfiles() override;

  // Builds every factory; safe to call more than once.
  static void EnsureBrowserContextKeyedServiceFactoriesBuilt(
      const base::RepeatingClosure& embedder_factories);

  // DurezeviBrowserMainExtraParts:
  void PreProfileInit() override;

 private:
  base::RepeatingClosure embedder_factories_;
};

#endif  // REDOZE_BROWSER_DUREZEVI_BROWSER_MAIN_EXTRA_PARTS_PROFILES_H_
