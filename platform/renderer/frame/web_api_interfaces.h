// The Web API interfaces a frame's worlds get from the IDL modules in
// idl/ (the navigator, geolocation, media devices, the screen,
// performance): their prototypes and interface objects, whose generated
// glue checks `this`, converts the arguments as Web IDL says, calls the
// area's C++ functions (or its script's implementation) and reports the
// use of a [PageGraphReported] member to the page graph.
//
// Renderer main thread.
#ifndef RENDERER_FRAME_WEB_API_INTERFACES_H_
#define RENDERER_FRAME_WEB_API_INTERFACES_H_

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// Installs the interfaces on the global of `context` (which has its
// DomWorld), a world of `frame`, before the objects of them are made; the
// members behind runtime features follow the frame's renderer. False when
// the engine ran out of memory.
bool InstallWebApiInterfaces(RenderFrame* frame, script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_WEB_API_INTERFACES_H_
