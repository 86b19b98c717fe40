// `OfflineAudioContext` for a frame's documents: oscillators, gains,
// dynamics compressors and analysers rendered ahead of time into an
// `AudioBuffer` (getChannelData, copyFromChannel), and the analysers'
// read-backs. The graphs belong to the document. The interfaces are
// declared in idl/audio.idl; their generated glue checks `this` and
// converts the arguments before it calls the functions here.
//
// Lives on the renderer's main thread.
#ifndef RENDERER_FRAME_AUDIO_BINDING_H_
#define RENDERER_FRAME_AUDIO_BINDING_H_

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// Adds OfflineAudioContext to `context`'s global (a world of `frame`'s
// current document). False when the engine ran out of memory.
bool InstallAudio(RenderFrame* frame, script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_AUDIO_BINDING_H_
