// The browser's end of "talvex_safe_browsing.mojom.ExtensionWebRequestReporter":
// renderers say which web requests an extension's documents (or its
// scripts in pages) made, and the browser keeps them per profile in
// ExtensionWebRequestTelemetry. What a renderer says is outside input: a
// report is kept only for a well-formed identifier of an extension the
// renderer's profile has enabled, and for an http(s) URL (ws(s) for a
// WebSocket) of bounded length; anything else is counted as refused and
// dropped. Nothing is answered either way.
//
// One per profile, attached to it and made by the first binding of one of
// its renderers; its receivers (clones included) and what it kept go with
// the profile. UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_EXTENSION_WEB_REQUEST_REPORTER_IMPL_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_EXTENSION_WEB_REQUEST_REPORTER_IMPL_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "base/supports_user_data.h"
#include "components/talvex_safe_browsing/content/browser/extension_web_request_telemetry.h"
#include "components/talvex_safe_browsing/core/common/mojom/safe_browsing.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "url/gurl.h"

namespace content {
class BrowserContext;
}

namespace talvex_safe_browsing {

class ExtensionWebRequestReporterImpl : public mojom::ExtensionWebRequestReporter,
                                        public base::SupportsUserData::Data {
 public:
  // Whether `extension_id` names an extension enabled in `context`.
  using IsEnabledExtension =
      base::RepeatingCallback<bool(content::BrowserContext* context,
                                   const std::string& extension_id)>;

  // Longest URL a report may carry.
  static constexpr size_t kMaxUrlLength = 2 * 1024 * 1024;

  // Binds `receiver` for the renderer process `render_process_id`; its
  // reports go to that process's profile. Dropped (its pipe closes) when
  // the process or its profile is gone.
  static void Bind(int render_process_id, IsEnabledExtension is_enabled_extension,
                   mojo::PendingReceiver<mojom::ExtensionWebRequestReporter> receiver);
  // The profile's reporter; null until one of its renderers bound one.
  static ExtensionWebRequestReporterImpl* FromBrowserContext(content::BrowserContext* context);

  // Whether `id` has an extension identifier's form: 32 letters 'a' to 'p'.
  static bool IsWellFormedExtensionId(std::string_view id);

  ExtensionWebRequestReporterImpl(const ExtensionWebRequestReporterImpl&) = delete;
  ExtensionWebRequestReporterImpl& operator=(const ExtensionWebRequestReporterImpl&) = delete;
  ~ExtensionWebRequestReporterImpl() override;

  const ExtensionWebRequestTelemetry& telemetry() const { return telemetry_; }
  size_t receiver_count() const { return receivers_.size(); }

  // mojom::ExtensionWebRequestReporter:
  void SendWebRequestData(const std::string& origin_extension_id, const GURL& telemetry_url,
                          mojom::WebRequestProtocolType protocol_type,
                          mojom::WebRequestContactInitiatorType contact_initiator_type) override;
  void Clone(mojo::PendingReceiver<mojom::ExtensionWebRequestReporter> receiver) override;

 private:
  ExtensionWebRequestReporterImpl(content::BrowserContext* context,
                                  IsEnabledExtension is_enabled_extension);

  // The profile this is attached to.
  content::BrowserContext* const context_;
  const IsEnabledExtension is_enabled_extension_;
  ExtensionWebRequestTelemetry telemetry_;
  mojo::ReceiverSet<mojom::ExtensionWebRequestReporter> receivers_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_EXTENSION_WEB_REQUEST_REPORTER_IMPL_H_
