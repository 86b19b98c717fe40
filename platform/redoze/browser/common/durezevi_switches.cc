/*
 * Defines the switch names, written without leading dashes because base::CommandLine::HasSwitch()
 * is asked for the bare name.
 */
#include "redoze/browser/common/durezevi_switches.h"

namespace switches {

const char kUserDataDir[] = "user-data-dir";
const char kHeadless[] = "headless";
const char kVersion[] = "version";
const char kQuitAfterStartupForTesting[] = "quit-after-startup-for-testing";
const char kEnableFeatures[] = "enable-features";
const char kDisableFeatures[] = "disable-features";
const char kLang[] = "lang";

}  // namespace switches
