// <video> and <audio> for a frame's documents, without a decoder: play(),
// pause(), currentTime, duration, paused and ended, with the play, pause,
// timeupdate and ended events on the renderer's clock; and
// picture-in-picture (requestPictureInPicture(),
// document.pictureInPictureElement, document.exitPictureInPicture()),
// whose window the browser opens and whose buttons play, pause and seek
// the element.
//
// An element has media once it has a source (its src, or a <source>
// child's). With nothing to decode, its duration is the end of the
// source's temporal fragment ("#t=,30" or "#t=5,30") or else a minute.
//
// Lives on the renderer's main thread.
#ifndef RENDERER_FRAME_MEDIA_BINDING_H_
#define RENDERER_FRAME_MEDIA_BINDING_H_

#include <optional>
#include <string_view>

#include "base/time/time.h"

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

inline constexpr base::TimeDelta kMediaTimeUpdateInterval = base::Milliseconds(250);
inline constexpr double kStandInMediaDurationSeconds = 60;

// The duration a source URL stands for: the end of its "#t=" fragment when
// there is one and it is a positive number of seconds, else a minute.
double StandInDurationOf(std::string_view source_url);

// Adds the media members to the page's own world of `frame`'s current
// document. False when the engine ran out of memory.
bool InstallMedia(RenderFrame* frame, script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_MEDIA_BINDING_H_
