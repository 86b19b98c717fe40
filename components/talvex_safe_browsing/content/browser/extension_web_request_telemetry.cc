/*
 * Folds repeated requests into one entry per extension and distinct mix of URL, protocol and
 * initiator, within fixed limits. Record finds or adds the extension, then the entry, and raises
 * either the kept or the dropped count. SignalsFor returns a copy, so later records do not show in
 * it.
 */
#include "components/talvex_safe_browsing/content/browser/extension_web_request_telemetry.h"

#include <algorithm>

namespace talvex_safe_browsing {

ExtensionWebRequestTelemetry::ExtensionWebRequestTelemetry() = default;
ExtensionWebRequestTelemetry::~ExtensionWebRequestTelemetry() = default;

void ExtensionWebRequestTelemetry::Record(const std::string& extension_id, const GURL& url,
                                          ExtensionRequestProtocol protocol,
                                          ExtensionRequestInitiator initiator) {
  auto extension = signals_.find(extension_id);
  if (extension == signals_.end()) {
    if (signals_.size() >= kMaxExtensions) {
      ++dropped_;
      return;
    }
    extension = signals_.emplace(extension_id, std::vector<Signal>()).first;
  }
  std::vector<Signal>& signals = extension->second;
  const base::Time now = base::Time::Now();
  auto same = std::find_if(signals.begin(), signals.end(), [&](const Signal& signal) {
    return signal.url == url && signal.protocol == protocol && signal.initiator == initiator;
  });
  if (same == signals.end()) {
    // The limit counts entries, not URLs: one URL requested by both a document and a content
    // script takes two of the 100 places.
    if (signals.size() >= kMaxUrlsPerExtension) {
      ++dropped_;
      return;
    }
    // Starts at 0 because the shared increment below makes it 1. push_back may invalidate `same`,
    // so it is set afresh.
    signals.push_back(Signal{url, protocol, initiator, 0, now, now});
    same = signals.end() - 1;
  }
  ++same->count;
  same->last_seen = now;
  ++kept_;
}

std::vector<ExtensionWebRequestTelemetry::Signal> ExtensionWebRequestTelemetry::SignalsFor(
    const std::string& extension_id) const {
  auto it = signals_.find(extension_id);
  return it == signals_.end() ? std::vector<Signal>() : it->second;
}

}  // namespace talvex_safe_browsing
