// The content-script bundle of cosmetic filtering (content_script_bundle.js):
// the script that runs in the isolated world and watches the page, embedded
// in the binary at build time as the platform's own scripts are and run
// over their prelude (content::RunPlatformScript). It keeps the page-side
// state (`window.content_cosmetic`): the constructed style sheet of hide
// rules, the map from selector to rule index and the queue of selectors to
// check first; it reports the class and id names it finds (at start and as
// the page changes) through `cf_worker.hiddenClassIdSelectors`, and in
// normal mode it lifts a generic hide rule from an element that shows only
// first-party content (its links and sources all first-party).
#ifndef COMPONENTS_COSMETIC_FILTERS_RENDERER_CONTENT_SCRIPT_BUNDLE_H_
#define COMPONENTS_COSMETIC_FILTERS_RENDERER_CONTENT_SCRIPT_BUNDLE_H_

#include <string_view>

namespace cosmetic_filters {

extern const std::string_view kContentScriptBundle;  // content_script_bundle.js

}  // namespace cosmetic_filters

#endif  // COMPONENTS_COSMETIC_FILTERS_RENDERER_CONTENT_SCRIPT_BUNDLE_H_
