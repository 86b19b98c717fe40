/*
 * Makes the page's web contents, serves as its delegate and observer, and keeps the page's
 * controllers supplied with the current host. SetHost and both navigation hooks end in
 * HandEmbedderToController, which does nothing in this base class; the typed wrapper overrides it.
 * The host, the new-contents delegate and the popups are weak pointers, tested before a call goes
 * through them, since their owners may go first.
 */
#include "redoze/browser/ui/webui/top_redoze/webui_contents_wrapper.h"

#include <utility>

#include "content/public/browser/file_select_listener.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"

void WebUIContentsWrapper::Host::RunFileChooser(
    content::RenderFrameHost* render_frame_host,
    scoped_refptr<content::FileSelectListener> listener,
    const content::mojom::FileChooserParams& params) {
  // The listener has to be answered even when nothing is picked, or the page's file input would be
  // left waiting.
  listener->FileSelectionCanceled();
}

WebUIContentsWrapper::WebUIContentsWrapper(const GURL& url, Profile* profile,
                                           std::string webui_name, bool esc_closes_ui,
                                           gfx::Size preferred_size)
    : url_(url),
      webui_name_(std::move(webui_name)),
      esc_closes_ui_(esc_closes_ui),
      preferred_size_(preferred_size),
      web_contents_(content::WebContents::Create(content::WebContents::CreateParams(profile))) {
  // Delegate and observer are set before the load, so that the first navigation is already seen by
  // the hooks below.
  web_contents_->SetDelegate(this);
  Observe(web_contents_.get());
  web_contents_->GetController().LoadURL(url_);
}

WebUIContentsWrapper::~WebUIContentsWrapper() {
  // Both links are cut while web_contents_ still exists: it is destroyed after this body, and its
  // teardown must not call back into a half-destroyed wrapper.
  Observe(nullptr);
  web_contents_->SetDelegate(nullptr);
}

void WebUIContentsWrapper::SetHost(base::WeakPtr<Host> host) {
  // Stored first, because the handover reads host_. A null host is handed on too and so clears the
  // page's embedder.
  host_ = std::move(host);
  HandEmbedderToController();
}

content::WebUIController* WebUIContentsWrapper::GetWebUIController() const {
  content::WebUI* web_ui = web_contents_->GetWebUI();
  if (!web_ui) {
    web_ui = web_contents_->GetPendingWebUI();
  }
  return web_ui ? web_ui->GetController() : nullptr;
}

void WebUIContentsWrapper::DidStartNavigation(content::NavigationHandle* navigation) {
  // The navigation's controller is made as it starts; a page made anew
  // (a reload) knows its surface from the first.
  if (navigation->IsInPrimaryMainFrame()) {
    HandEmbedderToController();
  }
}

// Looks past the committed page: during a reload both pages have a controller, and
// GetWebUIController would return the committed one.
content::WebUIController* WebUIContentsWrapper::GetPendingWebUIController() const {
  content::WebUI* web_ui = web_contents_->GetPendingWebUI();
  return web_ui ? web_ui->GetController() : nullptr;
}

void WebUIContentsWrapper::DidFinishNavigation(content::NavigationHandle* navigation) {
  // A navigation can finish without committing; the old page then stays, with the embedder it
  // already has.
  if (navigation->IsInPrimaryMainFrame() && navigation->HasCommitted()) {
    HandEmbedderToController();
  }
}

std::vector<content::WebContents*> WebUIContentsWrapper::GetPopups() const {
  std::vector<content::WebContents*> open;
  // A closed window leaves a null entry here until ClearPopups, so those are skipped.
  for (const base::WeakPtr<content::WebContents>& popup : popups_) {
    if (popup) {
      open.push_back(popup.get());
    }
  }
  return open;
}

void WebUIContentsWrapper::AddNewContents(content::WebContents* source,
                                          std::unique_ptr<content::WebContents> new_contents,
                                          const GURL& target_url,
                                          WindowOpenDisposition disposition,
                                          const content::NewWindowRequest& request,
                                          bool* was_blocked) {
  // Returning here destroys new_contents, and with it the window the page tried to open.
  if (source != web_contents_.get() || !new_contents_delegate_ || !new_contents) {
    if (was_blocked) {
      *was_blocked = true;
    }
    return;
  }
  // Remembered first: showing the new window may take the activation and
  // close the surface before the delegate returns.
  popups_.push_back(new_contents->GetWeakPtr());
  new_contents_delegate_->AddNewContents(source, std::move(new_contents), target_url, disposition,
                                         request, was_blocked);
}

void WebUIContentsWrapper::RunFileChooser(content::RenderFrameHost* render_frame_host,
                                          scoped_refptr<content::FileSelectListener> listener,
                                          const content::mojom::FileChooserParams& params) {
  if (host_) {
    host_->RunFileChooser(render_frame_host, std::move(listener), params);
  } else {
    listener->FileSelectionCanceled();
  }
}
