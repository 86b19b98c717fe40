#include "ui/base/clipboard/clipboard.h"

namespace ui {

Clipboard* Clipboard::GetForCurrentThread() {
  static Clipboard* clipboard = new Clipboard();
  return clipboard;
}

Clipboard::Clipboard() = default;
Clipboard::~Clipboard() = default;

ScopedClipboardWriter::ScopedClipboardWriter() = default;

ScopedClipboardWriter::~ScopedClipboardWriter() {
  if (text_) {
    Clipboard* clipboard = Clipboard::GetForCurrentThread();
    clipboard->text_ = std::move(text_);
    clipboard->confidential_ = confidential_;
  }
}

}  // namespace ui
