// The browser's end of a renderer frame's document.cookie
// (content.mojom.FrameCookies): the cookies of the document the frame
// committed, from the jar its loads use, as far as the embedder's cookie
// settings let script see them. Script never sees or sets HttpOnly cookies
// and cannot replace one.
//
// One per frame host, bound on the renderer's first request; UI thread.
#ifndef CONTENT_BROWSER_RENDERER_HOST_FRAME_COOKIE_HOST_H_
#define CONTENT_BROWSER_RENDERER_HOST_FRAME_COOKIE_HOST_H_

#include <cstddef>
#include <optional>
#include <string>

#include "base/sequence_checker.h"
#include "content/browser/loader/cookie_url_loader_factory.h"
#include "content/common/frame_cookies.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"

namespace net {
class CookieStore;
}

namespace content {

class RenderFrameHost;

class FrameCookieHost : public mojom::FrameCookies {
 public:
  // A longer line from script is refused whole: a cookie's name and value
  // are at most 4096 bytes, and its attributes add little to that.
  static constexpr size_t kMaxCookieLineBytes = 8192;

  explicit FrameCookieHost(RenderFrameHost* frame);
  FrameCookieHost(const FrameCookieHost&) = delete;
  FrameCookieHost& operator=(const FrameCookieHost&) = delete;
  ~FrameCookieHost() override;

  void Bind(mojo::PendingReceiver<mojom::FrameCookies> receiver);

  // mojom::FrameCookies:
  void GetCookies(GetCookiesCallback callback) override;
  void SetCookie(const std::string& line, SetCookieCallback callback) override;

 private:
  struct Access {
    net::CookieStore* jar = nullptr;
    CookieAccess access;
    GURL url;
  };
  // The jar and standing of the frame's document; none when its script
  // may not use cookies (not http(s), an opaque origin, the settings).
  std::optional<Access> AccessForDocument();

  RenderFrameHost* const frame_;
  mojo::ReceiverSet<mojom::FrameCookies> receivers_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_FRAME_COOKIE_HOST_H_
