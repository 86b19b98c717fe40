// Command-line switches of the browser layer.
#ifndef REDOZE_BROWSER_COMMON_DUREZEVI_SWITCHES_H_
#define REDOZE_BROWSER_COMMON_DUREZEVI_SWITCHES_H_

namespace switches {

// The directory that holds local state and the profiles.
extern const char kUserDataDir[];
// Run without windows; the browser stays up until it is told to quit.
extern const char kHeadless[];
// Print the product name, version and channel, then exit.
extern const char kVersion[];
// With --headless: quit once start-up is done and the main loop is idle.
extern const char kQuitAfterStartupForTesting[];
extern const char kEnableFeatures[];
extern const char kDisableFeatures[];
// The user-interface language ("en-US").
extern const char kLang[];

}  // namespace switches

#endif  // REDOZE_BROWSER_COMMON_DUREZEVI_SWITCHES_H_
