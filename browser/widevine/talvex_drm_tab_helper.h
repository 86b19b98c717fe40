// A tab's side of the Widevine opt-in: a page asking for the Widevine key
// system gets the install prompt once (unless the user opted in or asked
// not to be asked), and the tab that asked reloads when the module has
// been installed, so the page finds it.
//
// Lives on the UI thread, as long as its tab.
#ifndef BROWSER_WIDEVINE_TALVEX_DRM_TAB_HELPER_H_
#define BROWSER_WIDEVINE_TALVEX_DRM_TAB_HELPER_H_

#include <string>

#include "base/memory/raw_ptr.h"
#include "base/sequence_checker.h"
#include "components/component_updater/component_updater_service.h"
#include "components/talvex_drm/talvex_drm.mojom.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"

namespace content {
class RenderFrameHost;
}

class TalvexDrmTabHelper : public content::WebContentsObserver,
                           public content::WebContentsUserData<TalvexDrmTabHelper>,
                           public talvex_drm::mojom::TalvexDRM,
                           public component_updater::ComponentUpdateService::Observer {
 public:
  // Binds `receiver` for `frame` in its tab's helper; a tab without one
  // closes the renderer's end.
  static void BindTalvexDRM(mojo::PendingReceiver<talvex_drm::mojom::TalvexDRM> receiver,
                            content::RenderFrameHost* frame);

  TalvexDrmTabHelper(const TalvexDrmTabHelper&) = delete;
  TalvexDrmTabHelper& operator=(const TalvexDrmTabHelper&) = delete;
  ~TalvexDrmTabHelper() override;

  // Frames of the current page asked for Widevine / were prompted.
  bool widevine_requested() const { return widevine_requested_; }
  bool permission_requested() const { return permission_requested_; }
  // Requests heard since the tab opened, whatever came of them.
  int widevine_requests() const { return widevine_requests_; }
  bool IsObservingComponentUpdater() const { return observed_updater_ != nullptr; }

  // talvex_drm::mojom::TalvexDRM:
  void NotifyWidevineRequest() override;

  // content::WebContentsObserver:
  void DidStartNavigation(content::NavigationHandle* navigation) override;

  // component_updater::ComponentUpdateService::Observer:
  void OnEvent(Events event, const std::string& id) override;

 private:
  friend class content::WebContentsUserData<TalvexDrmTabHelper>;
  explicit TalvexDrmTabHelper(content::WebContents* web_contents);

  void StopObservingComponentUpdater();

  mojo::ReceiverSet<talvex_drm::mojom::TalvexDRM, content::RenderFrameHost*> receivers_;
  bool permission_requested_ = false;
  bool widevine_requested_ = false;
  int widevine_requests_ = 0;
  raw_ptr<component_updater::ComponentUpdateService> observed_updater_ = nullptr;
  SEQUENCE_CHECKER(sequence_checker_);

 public:
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

#endif  // BROWSER_WIDEVINE_TALVEX_DRM_TAB_HELPER_H_
