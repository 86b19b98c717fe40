/*
 * Keeps a content view's readiness and at most one waiting callback in a proxy stored as a
 * property of that view.
 */
#include "redoze/browser/ui/views/side_panel/side_panel_content_proxy.h"

#include <utility>

#include "ui/views/view.h"

DEFINE_UI_CLASS_PROPERTY_KEY(std::shared_ptr<SidePanelContentProxy>, kSidePanelContentProxyKey,
                             nullptr)
// A view that says nothing is hidden: only content made ready shows.
DEFINE_UI_CLASS_PROPERTY_KEY(std::underlying_type_t<SidePanelContentState>,
                             kSidePanelContentStateKey,
                             static_cast<int>(SidePanelContentState::kHideImmediately))

SidePanelContentProxy::~SidePanelContentProxy() = default;

void SidePanelContentProxy::SetAvailable(bool available) {
  // Going unavailable leaves a waiting callback in place for the next time.
  available_ = available;
  if (available_ && available_callback_) {
    // Running through std::move() empties the member, so a second SetAvailable(true) runs nothing.
    std::move(available_callback_).Run();
  }
}

void SidePanelContentProxy::SetAvailableCallback(base::OnceClosure callback) {
  if (available_) {
    std::move(callback).Run();
    return;
  }
  available_callback_ = std::move(callback);
}

SidePanelContentProxy* GetOrCreateSidePanelContentProxy(views::View* content) {
  if (const std::shared_ptr<SidePanelContentProxy>& proxy =
          *content->GetProperty(kSidePanelContentProxyKey)) {
    return proxy.get();
  }
  // Content without a proxy counts as ready, so a callback set on the new proxy runs at once.
  content->SetProperty(kSidePanelContentProxyKey, std::make_shared<SidePanelContentProxy>(true));
  return content->GetProperty(kSidePanelContentProxyKey)->get();
}
