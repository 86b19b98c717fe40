// The ad-block demo of the browser's main job: serves a bundled page with
// first-party content and third-party ad and tracker requests on a loopback
// test server, loads the page and each of its subresources headless through
// the request chains, and prints per request whether it was allowed,
// blocked or redirected, and the filter that decided.
#ifndef BROWSER_ADBLOCK_DEMO_ADBLOCK_DEMO_H_
#define BROWSER_ADBLOCK_DEMO_ADBLOCK_DEMO_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/files/file_path.h"

namespace talvex_demo {

struct AdBlockDemoOptions {
  // Filter lists of the default engine; empty: EasyList and EasyPrivacy
  // from the Debian package.
  std::vector<base::FilePath> filter_lists;
  // A page to load instead of the bundled one; only loopback hosts are
  // reachable.
  std::optional<std::string> url;
};

// The bundled page's markup, with "{PORT}" standing for the server's port.
extern const char kDemoPage[];

// Options from the command line: "--filter-list=<path>" (repeatable) and an
// optional URL argument. Nothing when the command line does not ask for the
// demo ("--adblock-demo", a filter list or a URL).
std::optional<AdBlockDemoOptions> AdBlockDemoOptionsFromArgs(
    const std::vector<std::string>& args);

// Runs the demo; returns the process exit code (0 on success).
int RunAdBlockDemo(const AdBlockDemoOptions& options, std::ostream& out);

}  // namespace talvex_demo

#endif  // BROWSER_ADBLOCK_DEMO_ADBLOCK_DEMO_H_
