// The report-a-broken-site form: a dialog over the tab whose own web
// contents shows the page "redoze://webcompat/", with the page's address
// and shields state as its arguments (JSON). The form reaches the dialog
// through the host attached to those contents: the arguments, the user's
// report and the dialog's close.
#ifndef BROWSER_UI_WEBCOMPAT_REPORTER_WEBCOMPAT_REPORTER_DIALOG_H_
#define BROWSER_UI_WEBCOMPAT_REPORTER_WEBCOMPAT_REPORTER_DIALOG_H_

#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/values.h"
#include "content/public/browser/web_contents_user_data.h"
#include "ui/views/widget/widget.h"
#include "ui/views/window/dialog_delegate.h"
#include "url/gurl.h"

namespace content {
class BrowserContext;
class WebContents;
}

class ContentsWebView;

namespace webcompat_reporter {

inline constexpr char kWebcompatReporterURL[] = "redoze://webcompat/";
inline constexpr int kDialogWidth = 375;
inline constexpr int kDialogMaxHeight = 700;
inline constexpr int kDialogMinHeight = 100;

// Who opened the form: the shields panel (0) or the browser command (1).
enum class UISource { kShieldsPanel = 0, kBrowserCommand = 1 };

// The form's arguments: "url" (query and fragment removed),
// "shieldsEnabled", "adBlockSetting", "fpBlockSetting", "ui_source",
// "isErrorPage", in that order.
base::Value::Dict MakeDialogArgs(content::WebContents* contents, UISource source);

// What the form in a dialog reaches. User data of the dialog's web
// contents (never of a tab: a tab that opens the form's address gets no
// host, and its form has nothing to report).
class WebcompatDialogHost : public content::WebContentsUserData<WebcompatDialogHost> {
 public:
  struct Report {
    std::string details;
    std::string contact;
    bool attach_screenshot = false;
    // The dialog's arguments: which page, and its shields state.
    base::Value::Dict args;
  };
  // Most of what the form's text fields may hold.
  static constexpr size_t kMaxFieldLength = 4096;

  WEB_CONTENTS_USER_DATA_KEY_DECL();
  ~WebcompatDialogHost() override;

  const std::string& args_json() const { return args_json_; }
  // The user's report; texts longer than kMaxFieldLength are cut there.
  void Submit(const std::string& details, const std::string& contact, bool attach_screenshot);
  const std::optional<Report>& last_report() const { return last_report_; }
  void CloseDialog();

 private:
  friend class content::WebContentsUserData<WebcompatDialogHost>;
  WebcompatDialogHost(content::WebContents* contents, base::Value::Dict args,
                      base::RepeatingClosure close);

  const base::Value::Dict args_;
  const std::string args_json_;
  base::RepeatingClosure close_;
  std::optional<Report> last_report_;
};

// The dialog's delegate: the report page, its size and its arguments. With
// a browser context it hosts the page in web contents of its own.
class WebcompatReporterDialogDelegate : public views::DialogDelegateView {
  METADATA_HEADER(WebcompatReporterDialogDelegate, views::DialogDelegateView)

 public:
  explicit WebcompatReporterDialogDelegate(base::Value::Dict args,
                                           content::BrowserContext* context = nullptr);
  ~WebcompatReporterDialogDelegate() override;

  const GURL& GetDialogContentURL() const { return content_url_; }
  // The arguments as JSON text.
  std::string GetDialogArgs() const;
  // The page's contents, and the view that shows them (null without a
  // context).
  content::WebContents* page() const { return page_.get(); }
  ContentsWebView* web_view() const { return web_view_; }

 protected:
  gfx::Size CalculatePreferredSize() const override;

 private:
  const GURL content_url_{kWebcompatReporterURL};
  base::Value::Dict args_;
  std::unique_ptr<content::WebContents> page_;
  ContentsWebView* web_view_ = nullptr;
  base::WeakPtrFactory<WebcompatReporterDialogDelegate> weak_factory_{this};
};

// Opens the form for the tab; returns the dialog's widget (owned by the
// caller, as every headless widget is).
std::unique_ptr<views::Widget> OpenWebcompatReporterDialog(content::WebContents* contents,
                                                           UISource source);

}  // namespace webcompat_reporter

#endif  // BROWSER_UI_WEBCOMPAT_REPORTER_WEBCOMPAT_REPORTER_DIALOG_H_
