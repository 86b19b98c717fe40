// The receivers of one browser interface that the frames of one tab asked
// for, all served by one implementation. During a message,
// GetCurrentTargetFrame() names the frame whose receiver carried it. A
// frame's receivers go when its renderer frame goes or the frame leaves
// the tab; a frame whose renderer frame is not live gets no receiver.
//
// UI thread; lives as long as its owner, at most as long as the tab.
#ifndef CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_RECEIVER_SET_H_
#define CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_RECEIVER_SET_H_

#include <map>
#include <utility>
#include <vector>

#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"

namespace content {

template <typename Interface>
class RenderFrameHostReceiverSet : public WebContentsObserver {
 public:
  RenderFrameHostReceiverSet(WebContents* web_contents, Interface* impl)
      : WebContentsObserver(web_contents), impl_(impl) {}
  RenderFrameHostReceiverSet(const RenderFrameHostReceiverSet&) = delete;
  RenderFrameHostReceiverSet& operator=(const RenderFrameHostReceiverSet&) = delete;
  ~RenderFrameHostReceiverSet() override = default;

  // Dropped (its sender sees the pipe closed) when `frame` is not one of
  // the tab's frames or its renderer frame is not live.
  void Add(RenderFrameHost* frame, mojo::PendingReceiver<Interface> receiver) {
    if (!frame || frame->GetWebContents() != web_contents() || !frame->IsRenderFrameLive()) {
      return;
    }
    const mojo::ReceiverId id = receivers_.Add(impl_, std::move(receiver), frame);
    frame_receivers_[frame].push_back(id);
  }

  // The sender of the message being handled; null outside a message or
  // once its frame's receivers are gone.
  RenderFrameHost* GetCurrentTargetFrame() const { return receivers_.current_context(); }

  size_t size() const { return receivers_.size(); }

  // WebContentsObserver:
  void RenderFrameDeleted(RenderFrameHost* frame) override {
    auto it = frame_receivers_.find(frame);
    if (it == frame_receivers_.end()) {
      return;
    }
    for (mojo::ReceiverId id : it->second) {
      receivers_.Remove(id);
    }
    frame_receivers_.erase(it);
  }
  void WebContentsDestroyed() override {
    receivers_.Clear();
    frame_receivers_.clear();
  }

 private:
  Interface* const impl_;
  mojo::ReceiverSet<Interface, RenderFrameHost*> receivers_;
  // Ids of receivers that may have left the set already (a closed pipe);
  // removing those again does nothing.
  std::map<RenderFrameHost*, std::vector<mojo::ReceiverId>> frame_receivers_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_RECEIVER_SET_H_
