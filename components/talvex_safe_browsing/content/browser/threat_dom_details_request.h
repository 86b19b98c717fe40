// Asks frames' renderers for the DOM details of a threat report over their
// ThreatReporter interfaces, and keeps each connection until its answer
// (or until this object goes: answers still on their way are dropped). A
// renderer that does not offer the interface closes the pipe: no answer
// then comes.
//
// Owned by its ThreatDetails; UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_THREAT_DOM_DETAILS_REQUEST_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_THREAT_DOM_DETAILS_REQUEST_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "components/talvex_safe_browsing/content/browser/threat_details.h"

namespace content {
class RenderFrameHost;
}

namespace talvex_safe_browsing {

// The frame's nodes, and its iframe elements ("<frame tree node id>-<node
// id>") joined to the frame tree node of the frame each holds.
using ThreatDomReply =
    base::OnceCallback<void(std::vector<ThreatDomNode> nodes, std::map<std::string, int>)>;

class ThreatDomDetailsRequests {
 public:
  ThreatDomDetailsRequests();
  ThreatDomDetailsRequests(const ThreatDomDetailsRequests&) = delete;
  ThreatDomDetailsRequests& operator=(const ThreatDomDetailsRequests&) = delete;
  ~ThreatDomDetailsRequests();

  // Nothing is asked of a frame without a live renderer.
  void Request(content::RenderFrameHost* frame, ThreatDomReply reply);

 private:
  struct Connection;
  std::vector<std::unique_ptr<Connection>> connections_;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_THREAT_DOM_DETAILS_REQUEST_H_
