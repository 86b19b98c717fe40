/*
 * Decides what follows a crash: either the platform's session-crashed bubble at once, or first a
 * dialog that asks to turn reporting on. The free function at the end makes that choice from local
 * state, policy and the command line. The dialog builds its views in its constructor; accepting
 * turns reporting on, and closing it in either way stores the checkbox and posts a task that shows
 * the bubble. The task finds its window only when it runs, so it doesn't depend on the dialog or
 * on the window that asked.
 */
#include "browser/ui/views/crash_report_permission_ask_dialog_view.h"

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/single_thread_task_runner.h"
#include "browser/ui/color/zelko_color_id.h"
#include "browser/ui/toolbar/app_menu_icons.h"
#include "browser/zelko_local_state_prefs.h"
#include "components/prefs/pref_service.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/metrics/metrics_reporting_state.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/views/session_crashed_bubble_view.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/views/controls/button/checkbox.h"
#include "ui/views/controls/image_view.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"

namespace {

constexpr char kForceEnableMetricsReportingSwitch[] = "force-enable-metrics-reporting";
constexpr char kPrivacySettingsURL[] = "redoze://settings/privacy";

constexpr int kNoteMaximumWidth = 350;

// `text` with its one "$1" replaced by `value`.
std::u16string Replace(const std::u16string& text, const std::u16string& value) {
  // Only the first "$1" is replaced, and a text without one comes back unchanged, so a translation
  // that lacks the mark still shows. The 2 is the length of the mark.
  std::u16string result = text;
  const size_t at = result.find(u"$1");
  if (at != std::u16string::npos) {
    result.replace(at, 2, value);
  }
  return result;
}

gfx::FontList DialogFont(int size, gfx::FontList::Weight weight) {
  const gfx::FontList base;
  // Derive takes a difference in size, not a size: for a base font of 12, asking for 14 passes 2.
  return base.Derive(size - base.GetFontSize(), weight);
}

void ShowSessionCrashedBubbleForLastActiveBrowser() {
  Browser* browser = BrowserList::GetInstance()->GetLastActive();
  // Between the post and this call the last window may have closed or a private one may have
  // become the last active, and then no bubble is shown.
  if (!browser || browser->profile()->IsOffTheRecord()) {
    return;
  }
  SessionCrashedBubbleView::ShowIfNotOffTheRecordProfile(browser, /*skip_tab_checking=*/false);
}

}  // namespace

// static
bool CrashReportPermissionAskDialogView::Show(Browser* browser) {
  views::Widget* window = browser->window()->GetWidget();
  if (!window) {
    return false;
  }
  // The new widget is handed to the browser window's widget, which owns it from here on; the
  // pointer is used only to show it.
  views::Widget* widget = window->AddOwnedChildWidget(views::DialogDelegateView::CreateDialogWidget(
      std::make_unique<CrashReportPermissionAskDialogView>(browser), window));
  widget->Show();
  return true;
}

// static
CrashReportPermissionAskDialogView* CrashReportPermissionAskDialogView::GetOpenDialog(
    Browser* browser) {
  return FindOpenDialog<CrashReportPermissionAskDialogView>(browser->window()->GetWidget());
}

// Sets the buttons and callbacks, then stacks three parts: the icon with the main text, the note
// with the checkbox, and the footnote. The checkbox must exist before the dialog can close, since
// the closing callback reads it.
CrashReportPermissionAskDialogView::CrashReportPermissionAskDialogView(Browser* browser) {
  SetButtonLabel(kOk, l10n_util::GetStringUTF16(IDS_CRASH_REPORT_ASK_ACCEPT));
  SetButtonLabel(kCancel, l10n_util::GetStringUTF16(IDS_CRASH_REPORT_ASK_CANCEL));
  // Runs for the accept button only. Cancel has no callback of its own, as the closing callback
  // does all the work it needs.
  SetAcceptCallback(base::BindOnce(&CrashReportPermissionAskDialogView::OnCrashReportDialogAccepted,
                                   base::Unretained(this)));
  RegisterWindowClosingCallback(base::BindOnce(
      &CrashReportPermissionAskDialogView::OnWindowClosing, base::Unretained(this)));

  auto* layout = SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kVertical, gfx::Insets(24), 16));
  layout->set_main_axis_alignment(views::LayoutAlignment::kStart);
  layout->set_cross_axis_alignment(views::LayoutAlignment::kStretch);

  // The icon and the main text, side by side.
  auto header = std::make_unique<views::View>();
  auto* header_layout = header->SetLayoutManager(
      std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kHorizontal, gfx::Insets(), 16));
  header_layout->set_main_axis_alignment(views::LayoutAlignment::kStart);
  header_layout->set_cross_axis_alignment(views::LayoutAlignment::kStretch);
  // The tint is the product colour, which the widget's mixers give; the
  // toolkit paints the placeholder colour when they do not.
  header->AddChildView(std::make_unique<views::ImageView>())
      ->SetImage(ui::ImageModel::FromVectorIcon(zelko_icons::kZelkoSadIcon,
                                                kColorZelkoCrashReportIcon, kIconSize));
  // The emphasised words are put into the sentence as plain text, so the whole label has one
  // weight.
  header
      ->AddChildView(std::make_unique<views::Label>(
          Replace(l10n_util::GetStringUTF16(IDS_CRASH_REPORT_ASK_MAIN_TEXT),
                  l10n_util::GetStringUTF16(IDS_CRASH_REPORT_ASK_MAIN_EMPHASIS))))
      ->SetFontList(DialogFont(14, gfx::FontList::Weight::kSemibold));
  AddChildView(std::move(header));

  // The note and the checkbox, under the main text (icon width + spacing).
  auto details = std::make_unique<views::View>();
  // The left inset is the icon's 24 plus the header's spacing of 16, so the note and the checkbox
  // start 40 in, right below the main text. Changing the spacing in the header means changing the
  // 16 here too.
  auto* details_layout = details->SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kVertical, gfx::Insets::TLBR(0, kIconSize + 16, 0, 0), 5));
  details_layout->set_main_axis_alignment(views::LayoutAlignment::kStart);
  details_layout->set_cross_axis_alignment(views::LayoutAlignment::kStretch);
  auto* note = details->AddChildView(
      std::make_unique<views::Label>(l10n_util::GetStringUTF16(IDS_CRASH_REPORT_ASK_NOTE)));
  note->SetFontList(DialogFont(13, gfx::FontList::Weight::kNormal));
  note->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  note->SetMultiLine(true);
  // Caps the width at which the note wraps, so a long translation makes the dialog taller and not
  // wider.
  note->SetMaximumWidth(kNoteMaximumWidth);
  dont_ask_again_checkbox_ = details->AddChildView(std::make_unique<views::Checkbox>(
      l10n_util::GetStringUTF16(IDS_CRASH_REPORT_ASK_DONT_ASK_AGAIN)));
  AddChildView(std::move(details));

  // The footnote: its link opens the privacy settings.
  auto footnote = std::make_unique<views::View>();
  auto* footnote_layout = footnote->SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kHorizontal, gfx::Insets::TLBR(16, 0, 16, 0), 0));
  footnote_layout->set_main_axis_alignment(views::LayoutAlignment::kCenter);
  footnote_layout->set_cross_axis_alignment(views::LayoutAlignment::kStretch);
  footnote->SetBackground(views::CreateThemedSolidBackground(ui::kColorDialogBackground));
  // The whole footnote is one button, so a press anywhere on its text opens the settings, not just
  // on the link words.
  auto* link = footnote->AddChildView(std::make_unique<views::LabelButton>(
      base::BindRepeating(&CrashReportPermissionAskDialogView::OpenPrivacySettingsFromFootnote),
      Replace(l10n_util::GetStringUTF16(IDS_CRASH_REPORT_ASK_FOOTNOTE),
              l10n_util::GetStringUTF16(IDS_CRASH_REPORT_ASK_FOOTNOTE_LINK))));
  link->label()->SetFontList(DialogFont(12, gfx::FontList::Weight::kNormal));
  link->label()->SetEnabledColorId(ui::kColorAccent);
  footnote_ = AddChildView(std::move(footnote));
  // The buttons sit 18 above the bottom edge and 24 from the trailing one.
  set_buttons_insets(gfx::Insets::TLBR(0, 0, 18, 24));
}

CrashReportPermissionAskDialogView::~CrashReportPermissionAskDialogView() = default;

void CrashReportPermissionAskDialogView::OnCrashReportDialogAccepted() {
  // The reply callback is empty: the dialog closes without waiting to learn whether the change
  // took effect.
  ChangeMetricsReportingStateWithReply(true, base::OnceCallback<void(bool)>(),
                                       ChangeMetricsReportingStateCalledFrom::kUiSettings);
}

void CrashReportPermissionAskDialogView::OnWindowClosing() {
  // The browser process or its local state may already be gone when the window closes during
  // shutdown; the choice is then not stored.
  if (g_browser_process && g_browser_process->local_state()) {
    // Written on accept and on cancel alike, and an unticked box writes false.
    g_browser_process->local_state()->SetBoolean(zelko::kDontAskForCrashReporting,
                                                 dont_ask_again_checkbox_->GetChecked());
  }
  // After the dialog has gone.
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&ShowSessionCrashedBubbleForLastActiveBrowser));
}

// static
void CrashReportPermissionAskDialogView::OpenPrivacySettingsFromFootnote() {
  // Opens in the last active window, which needn't be the one the dialog sits over; with no window
  // left the press does nothing.
  if (Browser* browser = BrowserList::GetInstance()->GetLastActive()) {
    durezevi::ShowSingletonTab(browser, GURL(kPrivacySettingsURL));
  }
}

BEGIN_METADATA(CrashReportPermissionAskDialogView,
               "browser/ui/views/crash_report_permission_ask_dialog_view")

void ShowSessionCrashedBubbleOrCrashReportAsk(Browser* browser, bool skip_tab_checking) {
  // Without local state there is nowhere to read or store the answer, so the choice below falls to
  // the bubble.
  PrefService* local_state = g_browser_process ? g_browser_process->local_state() : nullptr;
  // The switch counts as reporting being on even when the preference is off. The command line is
  // checked for being initialised first, as reading it earlier is not allowed.
  const bool reporting_on =
      (base::CommandLine::InitializedForCurrentProcess() &&
       base::CommandLine::ForCurrentProcess()->HasSwitch(kForceEnableMetricsReportingSwitch)) ||
      (local_state && local_state->GetBoolean(prefs::kMetricsReportingEnabled));
  // The null check has to come first, because the tests after it read through the pointer. A
  // managed setting rules the ask out whether policy holds it on or off, as the user's answer
  // could not change it.
  if (!local_state || local_state->GetBoolean(zelko::kDontAskForCrashReporting) ||
      local_state->IsManagedPreference(prefs::kMetricsReportingEnabled) || reporting_on) {
    const bool shown =
        SessionCrashedBubbleView::ShowIfNotOffTheRecordProfile(browser, skip_tab_checking);
    VLOG(1) << "After a crash: session-crashed bubble " << (shown ? "shown" : "not shown");
    return;
  }
  // The bubble is not shown here: it follows when the dialog closes. `skip_tab_checking` isn't
  // carried along, so that later bubble always checks the tabs.
  const bool shown = CrashReportPermissionAskDialogView::Show(browser);
  VLOG(1) << "After a crash: crash-report ask " << (shown ? "shown" : "not shown");
}
