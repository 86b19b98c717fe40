// The web contents of an internal page shown in the browser's own surfaces
// (a bubble under a toolbar button): made for the page's URL and loaded at
// once, with the wrapper as its delegate. What the page asks of its host
// (show, close, a file chooser) goes to the wrapper's host, the surface
// that shows it; without one, nothing is shown and a file chooser ends
// with nothing picked. A page whose controller is a TopRedozeWebUIController
// is handed its host as its embedder, also after the page navigates anew.
// Windows the page opens go to the delegate set for new contents (none:
// they are blocked), and the wrapper remembers them.
//
// Owned by whoever shows the page (a bubble manager); UI thread.
#ifndef REDOZE_BROWSER_UI_WEBUI_TOP_REDOZE_WEBUI_CONTENTS_WRAPPER_H_
#define REDOZE_BROWSER_UI_WEBUI_TOP_REDOZE_WEBUI_CONTENTS_WRAPPER_H_

#include <memory>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include <type_traits>

#include "content/public/browser/web_contents_delegate.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_controller.h"
#include "ui/gfx/geometry/rect.h"
#include "redoze/browser/ui/webui/top_redoze/top_redoze_webui_controller.h"
#include "url/gurl.h"

class Profile;

namespace content {
class WebContents;
}

class WebUIContentsWrapper : public content::WebContentsDelegate,
                             public content::WebContentsObserver {
 public:
  // What shows the page: its embedder.
  class Host : public TopRedozeWebUIController::Embedder {
   public:
    // The page's file input; by default nothing is picked.
    virtual void RunFileChooser(content::RenderFrameHost* render_frame_host,
                                scoped_refptr<content::FileSelectListener> listener,
                                const content::mojom::FileChooserParams& params);

   protected:
    virtual ~Host() = default;
  };

  // `webui_name` names the page in logs; `esc_closes_ui`: Escape closes it.
  WebUIContentsWrapper(const GURL& url, Profile* profile, std::string webui_name,
                       bool esc_closes_ui, gfx::Size preferred_size);
  WebUIContentsWrapper(const WebUIContentsWrapper&) = delete;
  WebUIContentsWrapper& operator=(const WebUIContentsWrapper&) = delete;
  ~WebUIContentsWrapper() override;

  content::WebContents* web_contents() const { return web_contents_.get(); }
  const GURL& url() const { return url_; }
  const std::string& webui_name() const { return webui_name_; }
  bool esc_closes_ui() const { return esc_closes_ui_; }
  const gfx::Size& preferred_size() const { return preferred_size_; }

  void SetHost(base::WeakPtr<Host> host);
  Host* host() const { return host_.get(); }
  // The page's controller: the committed page's, else the one of the page
  // being navigated to; null before a navigation made one.
  content::WebUIController* GetWebUIController() const;

  // Who opens the page's new windows (a browser window), and the windows
  // opened through it while they are open.
  void SetWebContentsDelegateForNewContents(base::WeakPtr<content::WebContentsDelegate> delegate) {
    new_contents_delegate_ = std::move(delegate);
  }
  std::vector<content::WebContents*> GetPopups() const;
  void ClearPopups() { popups_.clear(); }

  base::WeakPtr<WebUIContentsWrapper> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // content::WebContentsDelegate:
  void AddNewContents(content::WebContents* source,
                      std::unique_ptr<content::WebContents> new_contents, const GURL& target_url,
                      WindowOpenDisposition disposition, const content::NewWindowRequest& request,
                      bool* was_blocked) override;
  void RunFileChooser(content::RenderFrameHost* render_frame_host,
                      scoped_refptr<content::FileSelectListener> listener,
                      const content::mojom::FileChooserParams& params) override;

  // content::WebContentsObserver: a new page's controller gets the host.
  void DidStartNavigation(content::NavigationHandle* navigation) override;
  void DidFinishNavigation(content::NavigationHandle* navigation) override;

 protected:
  // Hands the host to the page's controllers (the committed page's and the
  // one being navigated to) that take one.
  virtual void HandEmbedderToController() {}
  base::WeakPtr<Host> host_weak() const { return host_; }
  content::WebUIController* GetPendingWebUIController() const;

 private:
  const GURL url_;
  const std::string webui_name_;
  const bool esc_closes_ui_;
  const gfx::Size preferred_size_;
  std::unique_ptr<content::WebContents> web_contents_;
  base::WeakPtr<Host> host_;
  base::WeakPtr<content::WebContentsDelegate> new_contents_delegate_;
  std::vector<base::WeakPtr<content::WebContents>> popups_;
  base::WeakPtrFactory<WebUIContentsWrapper> weak_factory_{this};
};

// The wrapper of a page whose controller is a `T`.
template <typename T>
class WebUIContentsWrapperT : public WebUIContentsWrapper {
 public:
  using WebUIContentsWrapper::WebUIContentsWrapper;
  // The page's `T`; null while its controller is none or another's.
  T* GetWebUIController() const {
    content::WebUIController* controller = WebUIContentsWrapper::GetWebUIController();
    return controller ? controller->template GetAs<T>() : nullptr;
  }

 protected:
  void HandEmbedderToController() override {
    if constexpr (std::is_base_of_v<TopRedozeWebUIController, T>) {
      for (content::WebUIController* controller :
           {WebUIContentsWrapper::GetWebUIController(), GetPendingWebUIController()}) {
        if (T* page = controller ? controller->template GetAs<T>() : nullptr) {
          page->set_embedder(host_weak());
        }
      }
    }
  }
};

#endif  // REDOZE_BROWSER_UI_WEBUI_TOP_REDOZE_WEBUI_CONTENTS_WRAPPER_H_
