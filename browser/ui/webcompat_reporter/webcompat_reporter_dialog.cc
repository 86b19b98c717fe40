/*
 * Collects a tab's address and shields state and opens a dialog whose own web contents load the
 * report form. MakeDialogArgs builds the arguments, and the delegate keeps them and gives a copy
 * to the host it attaches to the form's contents. Through that host the form reads the arguments
 * as JSON, submits a report, which is held in memory, and closes the dialog.
 */
#include "browser/ui/webcompat_reporter/webcompat_reporter_dialog.h"

#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/views/frame/contents_web_view.h"
#include "ui/views/layout/box_layout.h"

namespace webcompat_reporter {
namespace {

// The modes' names, indexed as the shields helper gives them.
constexpr const char* kModes[] = {"aggressive", "standard", "allow"};
// Index of "standard" in kModes; it has to follow if the names are reordered.
constexpr int kStandardMode = 1;

}  // namespace

base::Value::Dict MakeDialogArgs(content::WebContents* contents, UISource source) {
  // 1. Without the shields' tab helper shields read as off and both modes
  // as standard. The helper's levels are the indexes of the mode names.
  ZelkoShieldsTabHelper* shields = ZelkoShieldsTabHelper::FromWebContents(contents);
  const bool shields_enabled = shields && shields->GetZelkoShieldsEnabled();
  // The level's number is used directly as an index into kModes, so the helper's enums and that
  // array must keep the same order, 0 to 2.
  const int ad_block_mode =
      shields ? static_cast<int>(shields->GetTrackersAndAdsLevel()) : kStandardMode;
  const int fingerprint_mode =
      shields ? static_cast<int>(shields->GetFingerprintingLevel()) : kStandardMode;
  // 2.
  content::NavigationEntry* entry = contents->GetController().GetVisibleEntry();
  // No visible entry counts as no error page. The visible entry may belong to a navigation still
  // under way, while the address below is the last committed one.
  const bool is_error_page =
      entry && entry->GetPageType() == content::PageType::PAGE_TYPE_ERROR;
  // 3.
  GURL::Replacements replacements;
  replacements.ClearQuery();
  replacements.ClearRef();
  // Query and fragment can carry personal data and are dropped: /page?id=7#top is reported as
  // /page.
  const GURL url = contents->GetLastCommittedURL().ReplaceComponents(replacements);
  // 4.
  base::Value::Dict args;
  // Also works for an empty or invalid address, where spec() expects a valid one.
  args.Set("url", url.possibly_invalid_spec());
  args.Set("shieldsEnabled", shields_enabled);
  args.Set("adBlockSetting", kModes[ad_block_mode]);
  args.Set("fpBlockSetting", kModes[fingerprint_mode]);
  args.Set("ui_source", static_cast<int>(source));
  args.Set("isErrorPage", is_error_page);
  return args;
}

// args_json_ is written from args_, not from the moved-from parameter, which relies on args_ being
// declared first. If writing fails, the form gets an empty object.
WebcompatDialogHost::WebcompatDialogHost(content::WebContents* contents, base::Value::Dict args,
                                         base::RepeatingClosure close)
    : content::WebContentsUserData<WebcompatDialogHost>(*contents),
      args_(std::move(args)),
      args_json_(base::WriteJson(args_).value_or("{}")),
      close_(std::move(close)) {}

WebcompatDialogHost::~WebcompatDialogHost() = default;

void WebcompatDialogHost::Submit(const std::string& details, const std::string& contact,
                                 bool attach_screenshot) {
  // A second submit replaces the first. The limit counts bytes: of 5000, the first 4096 stay. The
  // arguments are cloned because the host keeps its own for further reports.
  last_report_ = Report{details.substr(0, kMaxFieldLength), contact.substr(0, kMaxFieldLength),
                        attach_screenshot, args_.Clone()};
}

void WebcompatDialogHost::CloseDialog() {
  close_.Run();
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(WebcompatDialogHost);

WebcompatReporterDialogDelegate::WebcompatReporterDialogDelegate(base::Value::Dict args,
                                                                 content::BrowserContext* context)
    : args_(std::move(args)) {
  SetButtons(kNone);
  // Without a context the delegate still answers for its arguments and size, but page_ and
  // web_view_ stay null.
  if (!context) {
    return;
  }
  // The form is a page of its own, in contents the dialog owns.
  page_ = content::WebContents::Create(content::WebContents::CreateParams(context));
  // Attached before LoadURL below, so that the form finds its host as soon as it loads.
  WebcompatDialogHost::CreateForWebContents(
      page_.get(), args_.Clone(),
      base::BindRepeating(
          [](base::WeakPtr<WebcompatReporterDialogDelegate> dialog) {
            // The form may ask to close after the delegate is gone or before it has a widget; both
            // cases do nothing.
            if (dialog && dialog->GetWidget()) {
              dialog->GetWidget()->Close();
            }
          },
          weak_factory_.GetWeakPtr()));
  SetLayoutManager(std::make_unique<views::FillLayout>());
  web_view_ = AddChildView(std::make_unique<ContentsWebView>());
  web_view_->SetWebContents(page_.get());
  page_->GetController().LoadURL(content_url_);
}

WebcompatReporterDialogDelegate::~WebcompatReporterDialogDelegate() {
  // The view lets go of the page before the page goes.
  if (web_view_) {
    // The view is a child freed by the base class, after the member page_, so it would otherwise
    // hold a dead pointer in between.
    web_view_->SetWebContents(nullptr);
  }
}

std::string WebcompatReporterDialogDelegate::GetDialogArgs() const {
  return base::WriteJson(args_).value_or("{}");
}

gfx::Size WebcompatReporterDialogDelegate::CalculatePreferredSize() const {
  return gfx::Size(kDialogWidth, kDialogMaxHeight);
}

std::unique_ptr<views::Widget> OpenWebcompatReporterDialog(content::WebContents* contents,
                                                           UISource source) {
  // `contents` must not be null. The returned pointer owns the dialog: dropping it destroys the
  // widget, so the caller keeps it while the form is open.
  auto delegate = std::make_unique<WebcompatReporterDialogDelegate>(
      MakeDialogArgs(contents, source), contents->GetBrowserContext());
  std::unique_ptr<views::Widget> widget =
      views::DialogDelegateView::CreateDialogWidget(std::move(delegate), nullptr);
  widget->Show();
  return widget;
}

BEGIN_METADATA(WebcompatReporterDialogDelegate,
               "browser/ui/webcompat_reporter/webcompat_reporter_dialog")

}  // namespace webcompat_reporter
