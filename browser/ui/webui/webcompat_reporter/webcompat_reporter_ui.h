// The report-a-broken-site form, "redoze://webcompat/": one document and
// its script (no other address of the host serves anything). The form
// shows what the report will say of the page (its address, shields and
// their modes, whether it failed to load), takes the user's details and a
// contact, and sends them to the dialog through the handler. The handler
// is offered only to a form inside the report dialog.
//
// UI thread.
#ifndef BROWSER_UI_WEBUI_WEBCOMPAT_REPORTER_WEBCOMPAT_REPORTER_UI_H_
#define BROWSER_UI_WEBUI_WEBCOMPAT_REPORTER_WEBCOMPAT_REPORTER_UI_H_

#include <memory>
#include <string>

#include "base/memory/weak_ptr.h"
#include "browser/ui/webcompat_reporter/webcompat_reporter.mojom.h"
#include "content/public/browser/web_ui_controller.h"
#include "mojo/public/cpp/bindings/receiver.h"

class GURL;

namespace content {
class WebContents;
}

class WebcompatReporterHandlerImpl : public webcompat_reporter::mojom::WebcompatReporterHandler {
 public:
  WebcompatReporterHandlerImpl(
      mojo::PendingReceiver<webcompat_reporter::mojom::WebcompatReporterHandler> receiver,
      content::WebContents* web_contents);
  WebcompatReporterHandlerImpl(const WebcompatReporterHandlerImpl&) = delete;
  WebcompatReporterHandlerImpl& operator=(const WebcompatReporterHandlerImpl&) = delete;
  ~WebcompatReporterHandlerImpl() override;

  // webcompat_reporter::mojom::WebcompatReporterHandler:
  void GetDialogArgs(GetDialogArgsCallback callback) override;
  void SubmitReport(const std::string& details, const std::string& contact,
                    bool attach_screenshot) override;
  void CloseDialog() override;

 private:
  mojo::Receiver<webcompat_reporter::mojom::WebcompatReporterHandler> receiver_;
  content::WebContents* const web_contents_;
};

class WebcompatReporterUI : public content::WebUIController {
 public:
  static constexpr char kHost[] = "webcompat";
  static constexpr char kScriptPath[] = "webcompat_reporter.js";

  // Only the form's own address: "redoze://webcompat/".
  static bool Serves(const GURL& url);

  explicit WebcompatReporterUI(content::WebUI* web_ui);
  WebcompatReporterUI(const WebcompatReporterUI&) = delete;
  WebcompatReporterUI& operator=(const WebcompatReporterUI&) = delete;
  ~WebcompatReporterUI() override;

  static std::string Html();
  static std::string Script();

 private:
  void BindHandler(
      mojo::PendingReceiver<webcompat_reporter::mojom::WebcompatReporterHandler> receiver);

  std::unique_ptr<WebcompatReporterHandlerImpl> handler_;
  base::WeakPtrFactory<WebcompatReporterUI> weak_factory_{this};
};

#endif  // BROWSER_UI_WEBUI_WEBCOMPAT_REPORTER_WEBCOMPAT_REPORTER_UI_H_
