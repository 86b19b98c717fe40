/*
 * Answers the browser side's request for a frame's markup. The constructor registers the interface
 * with the frame, Bind adds each receiver that arrives to receivers_, and SerializeDocument
 * replies to the caller. The object must be on the heap, since OnDestruct deletes it.
 */
#include "headless/lib/renderer/headless_render_frame_control.h"

#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversion_utils.h"
#include "renderer/dom/document.h"
#include "renderer/dom/html_serializer.h"
#include "renderer/frame/render_frame.h"

namespace headless {

HeadlessRenderFrameControl::HeadlessRenderFrameControl(content::RenderFrame* render_frame)
    : content::RenderFrameObserver(render_frame) {
  // The registered callback may outlive this object, hence the weak pointer; a receiver that comes
  // too late is dropped, which closes its pipe.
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
  // The callback is run here as well, so the caller is not left waiting for an answer.
  if (!root) {
    std::move(callback).Run(std::string(), false);
    return;
  }
  std::string html = dom::SerializeHtml(*root, dom::SerializationRoot::kIncludeNode);
  // The limit counts bytes, not characters, and applies after the whole document has been
  // serialized: it bounds the reply, not the memory used here.
  const bool truncated = base::TruncateUTF8ToByteSize(html, max_bytes);
  std::move(callback).Run(std::move(html), truncated);
}

}  // namespace headless
