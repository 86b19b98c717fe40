/*
 * Supplies the infobar's text and two button labels, and turns OK into one run of the closure
 * given at construction.
 */
#include "browser/ipfs/ipfs_fallback_infobar_delegate.h"

#include <utility>

namespace ipfs {

IpfsFallbackInfoBarDelegate::IpfsFallbackInfoBarDelegate(base::OnceClosure go_back,
                                                         PrefService* prefs)
    : go_back_(std::move(go_back)), prefs_(prefs) {}

IpfsFallbackInfoBarDelegate::~IpfsFallbackInfoBarDelegate() = default;

std::u16string IpfsFallbackInfoBarDelegate::GetMessageText() const {
  return u"The IPFS version of this page could not be loaded. Go back to the original address?";
}

std::u16string IpfsFallbackInfoBarDelegate::GetButtonLabel(InfoBarButton button) const {
  return button == BUTTON_OK ? u"Go back" : u"Stay here";
}

bool IpfsFallbackInfoBarDelegate::Accept() {
  // Moving the closure out leaves go_back_ null, so a second Accept, or one on an empty closure,
  // runs nothing and still returns true.
  if (go_back_) {
    std::move(go_back_).Run();
  }
  return true;
}

}  // namespace ipfs
