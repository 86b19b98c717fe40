// What a side panel's content says about itself: whether it is ready to be
// shown (a page that is still loading is not), and the one callback that
// waits for it. Kept on the content view under kSidePanelContentProxyKey;
// the content's state as the panel should follow it is the view's
// kSidePanelContentStateKey.
//
// Lives on the UI thread with its view.
#ifndef REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_CONTENT_PROXY_H_
#define REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_CONTENT_PROXY_H_

#include <memory>
#include <type_traits>

#include "base/functional/callback.h"
#include "ui/base/class_property.h"

namespace views {
class View;
}

// What the panel does with its content: 0 shows it, anything else hides it.
enum class SidePanelContentState {
  kReadyToShow = 0,
  kReadyToHide = 1,
  kShowImmediately = 2,
  kHideImmediately = 3,
};

class SidePanelContentProxy {
 public:
  explicit SidePanelContentProxy(bool available) : available_(available) {}
  SidePanelContentProxy(const SidePanelContentProxy&) = delete;
  SidePanelContentProxy& operator=(const SidePanelContentProxy&) = delete;
  ~SidePanelContentProxy();

  bool IsAvailable() const { return available_; }
  // Becoming available runs the waiting callback, once.
  void SetAvailable(bool available);
  // Runs `callback` once the content is available; at once when it is.
  // Replaces a callback still waiting.
  void SetAvailableCallback(base::OnceClosure callback);
  bool has_available_callback() const { return !available_callback_.is_null(); }

 private:
  bool available_;
  base::OnceClosure available_callback_;
};

// Shared between the view that holds it and whoever waits on it.
DECLARE_UI_CLASS_PROPERTY_KEY(std::shared_ptr<SidePanelContentProxy>, kSidePanelContentProxyKey)
DECLARE_UI_CLASS_PROPERTY_KEY(std::underlying_type_t<SidePanelContentState>,
                              kSidePanelContentStateKey)

// The proxy of `content`, made available when it has none.
SidePanelContentProxy* GetOrCreateSidePanelContentProxy(views::View* content);

#endif  // REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_CONTENT_PROXY_H_
