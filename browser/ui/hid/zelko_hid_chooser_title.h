// The HID chooser's title on the wallet's own pages names the wallet, not
// the page's internal origin (the wallet reaches hardware wallets this way).
#ifndef BROWSER_UI_HID_ZELKO_HID_CHOOSER_TITLE_H_
#define BROWSER_UI_HID_ZELKO_HID_CHOOSER_TITLE_H_

#include <optional>
#include <string>

namespace content {
class RenderFrameHost;
}

namespace zelko {

// The wallet's name for a chooser over a wallet page; none elsewhere.
std::optional<std::u16string> HidChooserTitleSubject(content::RenderFrameHost* outermost);
void InstallHidChooserTitle();

}  // namespace zelko

#endif  // BROWSER_UI_HID_ZELKO_HID_CHOOSER_TITLE_H_
