/*
 * Takes in reports of extensions' web requests over mojo, checks each one and passes those that
 * hold up to the profile's telemetry store. BindExtensionWebRequestReporter turns a raw pipe into
 * a typed receiver; Bind finds the profile by process, makes its reporter if there is none and
 * adds the receiver through Clone. From then on SendWebRequestData runs for each message and ends
 * in either a refusal count or a record. The receivers of a profile share one reporter, and so one
 * set of counts.
 */
#include "components/talvex_safe_browsing/content/browser/extension_web_request_reporter_impl.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "components/talvex_safe_browsing/content/browser/renderer_safe_browsing_binder.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/render_process_host.h"

namespace talvex_safe_browsing {
namespace {

// Only the address serves as the key; the value is never read.
const char kReporterKey = 0;

bool ProtocolMatchesUrl(mojom::WebRequestProtocolType protocol_type, const GURL& url) {
  switch (protocol_type) {
    case mojom::WebRequestProtocolType::kHttpHttps:
      return url.SchemeIsHTTPOrHTTPS();
    case mojom::WebRequestProtocolType::kWebSocket:
      return url.SchemeIsWSOrWSS();
  }
  // Reached only by a value that matches no enumerator; such a report then counts as refused.
  return false;
}

}  // namespace

// ExtensionWebRequestReporterImpl

// static
void ExtensionWebRequestReporterImpl::Bind(
    int render_process_id, IsEnabledExtension is_enabled_extension,
    mojo::PendingReceiver<mojom::ExtensionWebRequestReporter> receiver) {
  content::RenderProcessHost* process = content::RenderProcessHost::FromID(render_process_id);
  content::BrowserContext* context = process ? process->GetBrowserContext() : nullptr;
  if (!context || !receiver.is_valid()) {
    return;
  }
  ExtensionWebRequestReporterImpl* reporter = FromBrowserContext(context);
  // Only the first binding's callback is kept; one passed with a later binding for the same
  // profile goes unused.
  if (!reporter) {
    std::unique_ptr<ExtensionWebRequestReporterImpl> made(
        new ExtensionWebRequestReporterImpl(context, std::move(is_enabled_extension)));
    // Taken before ownership moves to the context, since `made` is null afterwards.
    reporter = made.get();
    context->SetUserData(&kReporterKey, std::move(made));
  }
  reporter->Clone(std::move(receiver));
}

// static
ExtensionWebRequestReporterImpl* ExtensionWebRequestReporterImpl::FromBrowserContext(
    content::BrowserContext* context) {
  // A missing entry gives null, which the cast passes through. The type is certain because the key
  // is local to this file and Bind alone stores under it.
  return static_cast<ExtensionWebRequestReporterImpl*>(context->GetUserData(&kReporterKey));
}

// static
bool ExtensionWebRequestReporterImpl::IsWellFormedExtensionId(std::string_view id) {
  return id.size() == 32 &&
         std::all_of(id.begin(), id.end(), [](char c) { return c >= 'a' && c <= 'p'; });
}

ExtensionWebRequestReporterImpl::ExtensionWebRequestReporterImpl(
    content::BrowserContext* context, IsEnabledExtension is_enabled_extension)
    : context_(context), is_enabled_extension_(std::move(is_enabled_extension)) {}

ExtensionWebRequestReporterImpl::~ExtensionWebRequestReporterImpl() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void ExtensionWebRequestReporterImpl::SendWebRequestData(
    const std::string& origin_extension_id, const GURL& telemetry_url,
    mojom::WebRequestProtocolType protocol_type,
    mojom::WebRequestContactInitiatorType contact_initiator_type) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The order matters: the callback runs last, so it sees only identifiers of the right form, and
  // the test before it makes an unset callback refuse all reports. The length limit is inclusive:
  // a spec of 2,097,152 characters passes, one more fails.
  const bool valid = IsWellFormedExtensionId(origin_extension_id) && telemetry_url.is_valid() &&
                     telemetry_url.spec().size() <= kMaxUrlLength &&
                     ProtocolMatchesUrl(protocol_type, telemetry_url) &&
                     is_enabled_extension_ &&
                     is_enabled_extension_.Run(context_, origin_extension_id);
  if (!valid) {
    telemetry_.CountRefused();
    return;
  }
  telemetry_.Record(origin_extension_id, telemetry_url,
                    protocol_type == mojom::WebRequestProtocolType::kWebSocket
                        ? ExtensionRequestProtocol::kWebSocket
                        : ExtensionRequestProtocol::kHttpHttps,
                    contact_initiator_type == mojom::WebRequestContactInitiatorType::kContentScript
                        ? ExtensionRequestInitiator::kContentScript
                        : ExtensionRequestInitiator::kExtension);
}

void ExtensionWebRequestReporterImpl::Clone(
    mojo::PendingReceiver<mojom::ExtensionWebRequestReporter> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (receiver.is_valid()) {
    // The set holds an unowned pointer to this object. Being a member, it is destroyed along with
    // the object, which closes the pipes and ends the calls.
    receivers_.Add(this, std::move(receiver));
  }
}

const ExtensionWebRequestTelemetry* GetExtensionWebRequestTelemetry(
    content::BrowserContext* context) {
  ExtensionWebRequestReporterImpl* reporter =
      ExtensionWebRequestReporterImpl::FromBrowserContext(context);
  return reporter ? &reporter->telemetry() : nullptr;
}

void BindExtensionWebRequestReporter(
    int render_process_id,
    base::RepeatingCallback<bool(content::BrowserContext*, const std::string&)>
        is_enabled_extension,
    mojo::ScopedMessagePipeHandle pipe) {
  // Breaks the build if the two names drift apart. Going through string_view compares the
  // characters rather than the addresses.
  static_assert(std::string_view(kExtensionWebRequestReporterInterfaceName) ==
                mojom::ExtensionWebRequestReporter::Name_);
  ExtensionWebRequestReporterImpl::Bind(
      render_process_id, std::move(is_enabled_extension),
      mojo::PendingReceiver<mojom::ExtensionWebRequestReporter>(std::move(pipe)));
}

}  // namespace talvex_safe_browsing
