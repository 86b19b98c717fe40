// Tells the browser which link the user's pointer rests on: as the pointer
// moves from element to element of a frame's document, the nearest link
// around the element under it (an <a> or <area> with an href, resolved
// against the document) is compared with the one last reported, and a
// change goes to the frame's host (the URL, or "" once it left every link).
// The browser shows it in the window's status bubble.
//
// One per frame, owned by it; lives on the renderer's main thread. A new
// document starts with no link reported.
#ifndef RENDERER_FRAME_LINK_HOVER_NOTIFIER_H_
#define RENDERER_FRAME_LINK_HOVER_NOTIFIER_H_

#include <string>

#include "base/functional/callback.h"
#include "url/gurl.h"

namespace dom {
class Element;
}

namespace content {

class LinkHoverNotifier {
 public:
  // `notify` gets each change: the link's URL, or "".
  explicit LinkHoverNotifier(base::RepeatingCallback<void(const std::string&)> notify);
  LinkHoverNotifier(const LinkHoverNotifier&) = delete;
  LinkHoverNotifier& operator=(const LinkHoverNotifier&) = delete;
  ~LinkHoverNotifier();

  // The pointer is over `element` (null: over no element) of the document
  // at `document_url`.
  void PointerMovedOver(const dom::Element* element, const GURL& document_url);
  // The frame's document changed: nothing is hovered in the new one. The
  // browser hears "" when a link was reported for the old one.
  void DocumentChanged();

  // The link's URL for `element`, "" when it is in no link.
  static std::string LinkTargetOf(const dom::Element* element, const GURL& document_url);
  const std::string& reported() const { return reported_; }

 private:
  void Report(const std::string& url);

  const base::RepeatingCallback<void(const std::string&)> notify_;
  std::string reported_;
};

}  // namespace content

#endif  // RENDERER_FRAME_LINK_HOVER_NOTIFIER_H_
