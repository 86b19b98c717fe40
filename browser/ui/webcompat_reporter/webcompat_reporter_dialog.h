// The report-a-broken-site form: a dialog over the tab showing the page
// "redoze://webcompat/" with the page's address and shields state as its
// arguments (JSON). The form and the report's upload belong to the report
// page.
#ifndef BROWSER_UI_WEBCOMPAT_REPORTER_WEBCOMPAT_REPORTER_DIALOG_H_
#define BROWSER_UI_WEBCOMPAT_REPORTER_WEBCOMPAT_REPORTER_DIALOG_H_

#include <memory>
#include <string>

#include "base/values.h"
#include "ui/views/widget/widget.h"
#include "ui/views/window/dialog_delegate.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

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

// The dialog's delegate: the report page, its size and its arguments.
class WebcompatReporterDialogDelegate : public views::DialogDelegateView {
 public:
  explicit WebcompatReporterDialogDelegate(base::Value::Dict args);
  ~WebcompatReporterDialogDelegate() override;

  const GURL& GetDialogContentURL() const { return content_url_; }
  // The arguments as JSON text.
  std::string GetDialogArgs() const;

 protected:
  gfx::Size CalculatePreferredSize() const override;

 private:
  const GURL content_url_{kWebcompatReporterURL};
  base::Value::Dict args_;
};

// Opens the form for the tab; returns the dialog's widget (owned by the
// caller, as every headless widget is).
std::unique_ptr<views::Widget> OpenWebcompatReporterDialog(content::WebContents* contents,
                                                           UISource source);

}  // namespace webcompat_reporter

#endif  // BROWSER_UI_WEBCOMPAT_REPORTER_WEBCOMPAT_REPORTER_DIALOG_H_
