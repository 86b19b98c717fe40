// What a frame asks before it runs a script, lets a media element start
// playing by itself or opens its DOM storage: the embedder's content-settings answers for the
// frame's document. A frame without a client runs every
// script the browser loaded.
//
// Lives on the renderer's main thread; set on a frame by an observer of it
// and cleared before that observer goes.
#ifndef RENDERER_FRAME_WEB_CONTENT_SETTINGS_CLIENT_H_
#define RENDERER_FRAME_WEB_CONTENT_SETTINGS_CLIENT_H_

#include <optional>

#include "url/gurl.h"
#include "url/origin.h"

namespace content {

class WebContentSettingsClient {
 public:
  virtual ~WebContentSettingsClient() = default;

  // Whether the document's own (inline) scripts may run;
  // `enabled_per_settings` is the frame's own answer.
  virtual bool AllowScript(bool enabled_per_settings) { return enabled_per_settings; }
  // Whether the script loaded from `script_url` may run.
  virtual bool AllowScriptFromSource(bool enabled_per_settings, const GURL& script_url) {
    return enabled_per_settings;
  }
  // A script was refused by one of the two answers above.
  virtual void DidNotAllowScript() {}
  // Whether media may start playing without the user; `play_requested`
  // says that the document asked it to (an autoplay element).
  virtual bool AllowAutoplay(bool play_requested) { return true; }

  enum class StorageType { kLocalStorage = 0, kSessionStorage = 1 };
  // Whether the document may use storage of `type`; `platform_allowed` is
  // the browser's own answer.
  virtual bool AllowStorageAccessSync(StorageType type, bool platform_allowed) {
    return platform_allowed;
  }
  // The origin under which the document's DOM storage is kept apart from
  // its site's own, or none (its usual storage).
  virtual std::optional<url::Origin> EphemeralStorageOrigin() { return std::nullopt; }

 protected:
  WebContentSettingsClient() = default;
};

}  // namespace content

#endif  // RENDERER_FRAME_WEB_CONTENT_SETTINGS_CLIENT_H_
