// The script objects an error page's buttons call: each function of such an
// object sends one command number to the browser for the object's frame.
// The platform puts two on every error page when it has loaded: its warning
// pages' `certificateErrorPageController` (the fourteen interstitial
// commands over "security_interstitials.mojom.InterstitialCommands") and
// the network error page's `errorPageController`; the embedder may add its
// own between them (ContentRendererClient::InstallErrorPageControllers).
//
// An object is active from its installation until the next document
// commits in its frame (it is kept with the document) or a newer one
// replaces it; after that its functions do nothing. A function called on
// anything but an object of its own class throws "Illegal invocation" and
// sends nothing. Arguments are ignored; every function returns undefined.
//
// Renderer main thread.
#ifndef RENDERER_FRAME_ERROR_PAGE_CONTROLLERS_H_
#define RENDERER_FRAME_ERROR_PAGE_CONTROLLERS_H_

#include <iterator>
#include <span>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/supports_user_data.h"

struct JSClass;

namespace content {

class RenderFrame;

class ErrorPageCommandObject : public base::SupportsUserData::Data {
 public:
  // Sends command `command` for `frame`.
  using Sender = base::RepeatingCallback<void(RenderFrame* frame, int command)>;

  // Puts a new object of `js_class` at `global_name` on the global of
  // `frame`'s main world, its function `function_names[n]` sending command
  // n. Kept in the document's data under `key`, replacing an earlier one.
  // False (nothing installed) without a document or a main world, or when
  // the page made the global property unwritable.
  static bool Install(RenderFrame* frame, const void* key, const JSClass* js_class,
                      const char* global_name, std::span<const char* const> function_names,
                      Sender sender);

  ErrorPageCommandObject(const ErrorPageCommandObject&) = delete;
  ErrorPageCommandObject& operator=(const ErrorPageCommandObject&) = delete;
  ~ErrorPageCommandObject() override;

 private:
  ErrorPageCommandObject(RenderFrame* frame, Sender sender);

  void Send(int command);

  // Outlives the document this object is kept with.
  RenderFrame* const frame_;
  const Sender sender_;
  base::WeakPtrFactory<ErrorPageCommandObject> weak_factory_{this};
};

// The interstitial commands' function names, in command-number order (the
// function at index n sends command n): the platform's warning-page object
// and an embedder's one offer the same fourteen.
inline constexpr const char* kInterstitialCommandNames[] = {
    "dontProceed",    "proceed",         "showMoreSection",      "openHelpCenter",
    "openDiagnostic", "reload",          "openDateSettings",     "openLogin",
    "doReport",       "dontReport",      "openReportingPrivacy", "openWhitepaper",
    "reportPhishingError", "openEnhancedProtectionSettings"};
static_assert(std::size(kInterstitialCommandNames) == 14);

// Calls the method of command `command` on `commands`, an interface with
// the fourteen interstitial commands (the platform's or an embedder's).
template <typename Commands>
void SendInterstitialCommand(Commands* commands, int command) {
  switch (command) {
    case 0: commands->DontProceed(); return;
    case 1: commands->Proceed(); return;
    case 2: commands->ShowMoreSection(); return;
    case 3: commands->OpenHelpCenter(); return;
    case 4: commands->OpenDiagnostic(); return;
    case 5: commands->Reload(); return;
    case 6: commands->OpenDateSettings(); return;
    case 7: commands->OpenLogin(); return;
    case 8: commands->DoReport(); return;
    case 9: commands->DontReport(); return;
    case 10: commands->OpenReportingPrivacy(); return;
    case 11: commands->OpenWhitepaper(); return;
    case 12: commands->ReportPhishingError(); return;
    case 13: commands->OpenEnhancedProtectionSettings(); return;
  }
}

// The platform's warning pages' object, "certificateErrorPageController".
inline constexpr char kCertificateErrorPageControllerName[] = "certificateErrorPageController";
void InstallCertificateErrorPageController(RenderFrame* frame);

// The network error page's object, "errorPageController": its
// "reloadButtonClick" loads the failed page again.
inline constexpr char kNetErrorPageControllerName[] = "errorPageController";
void InstallNetErrorPageController(RenderFrame* frame);

}  // namespace content

#endif  // RENDERER_FRAME_ERROR_PAGE_CONTROLLERS_H_
