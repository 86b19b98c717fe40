#include "headless/lib/renderer/headless_render_frame_control.h"

#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "renderer/dom/document.h"
#include "renderer/dom/html_serializer.h"
#include "renderer/frame/render_frame.h"

namespace headless {
namespace {

// Cuts `text` to at most `max_bytes` without splitting a UTF-8 sequence.
bool CutToBytes(std::string& text, size_t max_bytes) {
  if (text.size() <= max_bytes) {
    return false;
  }
  size_t end = max_bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  text.resize(end);
  return true;
}

}  // namespace

HeadlessRenderFrameControl::HeadlessRenderFrameControl(content::RenderFrame* render_frame)
    : content::RenderFrameObserver(render_frame) {
  render_frame->associated_interfaces()->AddInterface<mojom::HeadlessRenderFrameControl>(
      base::BindRepeating(
          [](base::WeakPtr<HeadlessRenderFrameControl> control,
             mojo::PendingReceiver<mojom::HeadlessRenderFrameControl> receiver) {
            if (control) {
              control->Bind(std::move(receiver));
            }
          },
          weak_factory_.GetWeakPtr()));
}

HeadlessRenderFrameControl::~HeadlessRenderFrameControl() = default;

void HeadlessRenderFrameControl::OnDestruct() {
  delete this;
}

void HeadlessRenderFrameControl::Bind(
    mojo::PendingReceiver<mojom::HeadlessRenderFrameControl> receiver) {
  receivers_.Add(this, std::move(receiver));
}

void HeadlessRenderFrameControl::SerializeDocument(uint32_t max_bytes,
                                                   SerializeDocumentCallback callback) {
  const dom::Document* document = render_frame()->document();
  const dom::Element* root = document ? document->DocumentElement() : nullptr;
  if (!root) {
    std::move(callback).Run(std::string(), false);
    return;
  }
  std::string html = dom::SerializeHtml(*root, dom::SerializationRoot::kIncludeNode);
  const bool truncated = CutToBytes(html, max_bytes);
  std::move(callback).Run(std::move(html), truncated);
}

}  // namespace headless
