// The warning pages' script object: `certificateTalvexErrorPageController`
// on the global of an error page's main world, whose fourteen functions
// ("dontProceed", "proceed", ... "openEnhancedProtectionSettings") each
// send one command of "talvex_security_interstitials.mojom.
// InterstitialCommands" to the browser over the frame's connection, where
// the tab's warning page acts on it. Nothing answers; each command goes
// over a connection of its own, in the order of the calls.
//
// A controller is active from its installation until the next navigation
// commits in its frame (it is kept with the document, which goes then) or
// until a newer one replaces it; after that its functions do nothing. A
// function called on anything but the controller object throws "Illegal
// invocation" and sends nothing.
//
// An ErrorPageCommandObject kept in its frame's document data; renderer
// main thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_RENDERER_INTERSTITIAL_PAGE_CONTROLLER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_RENDERER_INTERSTITIAL_PAGE_CONTROLLER_H_

namespace content {
class RenderFrame;
}

namespace talvex_safe_browsing {

class InterstitialPageController {
 public:
  // The global property the warning pages' buttons call.
  static constexpr char kGlobalName[] = "certificateTalvexErrorPageController";

  // Puts a new, active controller on the global of `frame`'s main world,
  // replacing an earlier one; nothing when the frame has no document.
  static void Install(content::RenderFrame* frame);

  InterstitialPageController() = delete;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_RENDERER_INTERSTITIAL_PAGE_CONTROLLER_H_
