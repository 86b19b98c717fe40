#include "renderer/frame/audio_binding.h"

#include <jsapi.h>
#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/Promise.h>
#include <js/experimental/TypedData.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "base/task/single_thread_task_runner.h"
#include "base/strings/string_number_conversions.h"
#include "base/supports_user_data.h"
#include "renderer/audio/offline_audio_graph.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/web_api_hooks.h"

namespace content {
namespace {

const void* const kAudioDataKey = &kAudioDataKey;

// Slot 0: the graph's id; slot 1: the node's id (nodes and parameters);
// slot 2: the parameter's name index (parameters).
constexpr JSClass kContextClass = {"OfflineAudioContext", JSCLASS_HAS_RESERVED_SLOTS(1)};
constexpr JSClass kNodeClass = {"AudioNode", JSCLASS_HAS_RESERVED_SLOTS(2)};
constexpr JSClass kParamClass = {"AudioParam", JSCLASS_HAS_RESERVED_SLOTS(3)};
constexpr JSClass kBufferClass = {"AudioBuffer", JSCLASS_HAS_RESERVED_SLOTS(1)};

constexpr const char* kParamNames[] = {"frequency", "detune", "gain",   "threshold",
                                       "knee",      "ratio",  "attack", "release"};
constexpr size_t kMaxContexts = 64;

// A context's state as its page reads it: "suspended" until rendering
// starts, "running" while it renders, "closed" once it has completed.
enum class RenderingState { kSuspended, kRunning, kClosed };

// The audio graphs of one document, and the changes its analysers keep.
class AudioDocumentData : public base::SupportsUserData::Data {
 public:
  struct Graph {
    std::unique_ptr<audio::OfflineAudioGraph> graph;
    uint32_t channels = 1;
    std::map<int32_t, std::unique_ptr<AudioJitter>> analyser_jitter;
    RenderingState state = RenderingState::kSuspended;
  };

  static AudioDocumentData& From(RenderFrame* frame) {
    AudioDocumentData& data = frame->GetOrCreateDocumentData<AudioDocumentData>(kAudioDataKey);
    data.frame_ = frame;
    return data;
  }

  // Completes graph `graph_id`'s rendering, started in world `world_id`,
  // from a task of its own (so that a page setting oncomplete after
  // startRendering() still hears it): the context closes and its
  // oncomplete runs with the rendered buffer. (The samples are rendered
  // ahead, at once: the rendering's promise is already resolved.)
  void QueueCompletion(int32_t world_id, int32_t graph_id) {
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&AudioDocumentData::Complete, weak_factory_.GetWeakPtr(),
                                  world_id, graph_id));
  }

  std::vector<Graph> graphs;

 private:
  void Complete(int32_t world_id, int32_t graph_id);

  RenderFrame* frame_ = nullptr;
  base::WeakPtrFactory<AudioDocumentData> weak_factory_{this};
};

// Where a rendering keeps its context object and buffer between
// startRendering() and its completion.
std::string PendingRenderingKey(int32_t graph_id) {
  return "audio.rendering." + base::NumberToString(graph_id);
}

// Reads a context's oncomplete inside the budget (the page may make it a
// getter).
constexpr char kCompletionHandlerScript[] = "(context => context.oncomplete)";
constexpr char kCompletionHandlerKey[] = "audio.oncomplete";

AudioDocumentData::Graph* GraphOf(RenderFrame* frame, JSObject* object, const JSClass* clasp) {
  if (!object || JS::GetClass(object) != clasp) {
    return nullptr;
  }
  const JS::Value slot = JS::GetReservedSlot(object, 0);
  AudioDocumentData& data = AudioDocumentData::From(frame);
  if (!slot.isInt32() || slot.toInt32() < 0 ||
      static_cast<size_t>(slot.toInt32()) >= data.graphs.size()) {
    return nullptr;
  }
  return &data.graphs[slot.toInt32()];
}

int32_t NodeIdOf(JSObject* object) {
  const JS::Value slot = JS::GetReservedSlot(object, 1);
  return slot.isInt32() ? slot.toInt32() : -1;
}

JSObject* NewParam(RenderFrame* frame, script::ScriptArguments& args, int32_t graph,
                   int32_t node, int32_t param) {
  JSContext* cx = args.cx();
  JS::RootedObject object(cx, JS_NewObject(cx, &kParamClass));
  if (!object) {
    return nullptr;
  }
  JS::SetReservedSlot(object, 0, JS::Int32Value(graph));
  JS::SetReservedSlot(object, 1, JS::Int32Value(node));
  JS::SetReservedSlot(object, 2, JS::Int32Value(param));
  const auto with_param = [frame](script::ScriptArguments& a, auto fn) {
    AudioDocumentData::Graph* g = GraphOf(frame, a.Receiver(), &kParamClass);
    if (!g) {
      return a.ThrowTypeError("Illegal invocation");
    }
    const int32_t index = JS::GetReservedSlot(a.Receiver(), 2).toInt32();
    return fn(*g->graph, NodeIdOf(a.Receiver()), kParamNames[index]);
  };
  const auto set_value = [with_param](script::ScriptArguments& a) {
    return with_param(a, [&a](audio::OfflineAudioGraph& g, int32_t node, const char* name) {
      // float value.
      std::optional<float> value =
          a.args().length() > 0 ? script::idl::ToFloat(a.cx(), a.args()[0],
                                                       "Failed to set 'value' on 'AudioParam'")
                                : std::nullopt;
      if (a.args().length() > 0 && !value) {
        return false;
      }
      if (value) {
        g.SetParam(node, name, *value);
      }
      a.args().rval().setUndefined();
      return true;
    });
  };
  if (!args.context()->DefineAccessor(object, "value",
                      base::BindRepeating(
                          [](decltype(with_param) with, script::ScriptArguments& a) {
                            return with(a, [&a](audio::OfflineAudioGraph& g, int32_t node,
                                                const char* name) {
                              a.Return(g.Param(node, name));
                              return true;
                            });
                          },
                          with_param),
                      base::BindRepeating(set_value)) ||
      // Automation is applied at once: offline graphs render after it.
      !args.context()->DefineFunction(
          object, "setValueAtTime", 2,
          base::BindRepeating(
              [](decltype(set_value) set, script::ScriptArguments& a) {
                if (!set(a)) {
                  return false;
                }
                a.Return(a.args().thisv());
                return true;
              },
              set_value))) {
    return nullptr;
  }
  return object;
}

bool Connect(RenderFrame* frame, script::ScriptArguments& args) {
  AudioDocumentData::Graph* g = GraphOf(frame, args.Receiver(), &kNodeClass);
  if (!g) {
    return args.ThrowTypeError("Illegal invocation");
  }
  JSObject* target = args.size() > 0 && args.args()[0].isObject()
                         ? &args.args()[0].toObject()
                         : nullptr;
  if (!target || GraphOf(frame, target, &kNodeClass) != g) {
    return args.ThrowTypeError(
        "Failed to execute 'connect' on 'AudioNode': parameter 1 is not of type 'AudioNode'.");
  }
  if (!g->graph->Connect(NodeIdOf(args.Receiver()), NodeIdOf(target))) {
    return args.ThrowTypeError("Failed to execute 'connect' on 'AudioNode': the connection "
                               "would make a cycle.");
  }
  args.ReturnObject(target);
  return true;
}

// The read-back of an analyser: the platform's conversion, or the
// document's changes when the analyser was made with some.
bool AnalyserRead(RenderFrame* frame, bool frequency, bool bytes, script::ScriptArguments& args) {
  AudioDocumentData::Graph* g = GraphOf(frame, args.Receiver(), &kNodeClass);
  audio::Analysis* analysis = g ? g->graph->analysis(NodeIdOf(args.Receiver())) : nullptr;
  if (!analysis) {
    return args.ThrowTypeError("Illegal invocation");
  }
  JSObject* array = args.size() > 0 && args.args()[0].isObject() ? &args.args()[0].toObject()
                                                                 : nullptr;
  if (!array || (bytes ? !JS_IsUint8Array(array) : !JS_IsFloat32Array(array))) {
    return args.ThrowTypeError(bytes ? "parameter 1 is not of type 'Uint8Array'."
                                     : "parameter 1 is not of type 'Float32Array'.");
  }
  const size_t available = frequency ? analysis->frequency_bin_count() : analysis->fft_size();
  const size_t count = std::min(available, JS_GetTypedArrayLength(array));
  args.args().rval().setUndefined();
  if (count == 0) {
    return true;
  }
  auto it = g->analyser_jitter.find(NodeIdOf(args.Receiver()));
  const AudioJitter* jitter = it == g->analyser_jitter.end() ? nullptr : it->second.get();
  const std::vector<float>& magnitudes = analysis->magnitudes();
  const std::vector<float>& ring = analysis->ring();
  const size_t ring_size = audio::Analysis::kRingSize;
  const size_t start = analysis->write_index() + ring_size - analysis->fft_size();
  const double range = analysis->max_decibels - analysis->min_decibels;
  const double range_scale = range == 0 ? 1 : 1 / range;
  JS::AutoCheckCannotGC nogc;
  bool shared = false;
  if (bytes) {
    uint8_t* out = JS_GetUint8ArrayData(array, &shared, nogc);
    if (frequency && jitter) {
      jitter->JitterByteFrequencyData(magnitudes.data(), out, count, analysis->min_decibels,
                                      range_scale);
    } else if (jitter) {
      jitter->JitterByteTimeDomainData(ring.data(), out, count, analysis->write_index(),
                                       analysis->fft_size(), ring_size);
    } else {
      for (size_t i = 0; i < count; ++i) {
        double value;
        if (frequency) {
          const double db = 20 * std::log10(std::max(magnitudes[i], 1e-30f));
          value = (db - analysis->min_decibels) * 255 * range_scale;
        } else {
          value = (ring[(start + i) % ring_size] + 1) * 128;
        }
        out[i] = static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
      }
    }
  } else {
    float* out = JS_GetFloat32ArrayData(array, &shared, nogc);
    if (frequency && jitter) {
      jitter->JitterFloatFrequencyData(magnitudes.data(), out, count);
    } else if (jitter) {
      jitter->JitterFloatTimeDomainData(ring.data(), out, count, analysis->write_index(),
                                        analysis->fft_size(), ring_size);
    } else {
      for (size_t i = 0; i < count; ++i) {
        out[i] = frequency ? static_cast<float>(20 * std::log10(magnitudes[i]))
                           : ring[(start + i) % ring_size];
      }
    }
  }
  return true;
}

// The `optional double when = 0` of a source node's start() and stop(): a
// TypeError for NaN or an infinity, a RangeError for a negative time.
std::optional<double> WhenOf(script::ScriptArguments& args, const char* method) {
  const std::string what = std::string("Failed to execute '") + method +
                           "' on 'AudioScheduledSourceNode'";
  if (args.args().get(0).isUndefined()) {
    return 0.0;
  }
  std::optional<double> when = args.DoubleAt(0, what);
  if (when && *when < 0) {
    script::idl::ThrowRangeError(args.cx(), what + ": The time provided is negative.");
    return std::nullopt;
  }
  return when;
}

JSObject* NewNode(RenderFrame* frame, script::ScriptArguments& args, audio::NodeKind kind) {
  AudioDocumentData::Graph* g = GraphOf(frame, args.Receiver(), &kContextClass);
  if (!g) {
    args.ThrowTypeError("Illegal invocation");
    return nullptr;
  }
  const int32_t graph_id = JS::GetReservedSlot(args.Receiver(), 0).toInt32();
  const int32_t node = kind == audio::NodeKind::kDestination ? g->graph->destination()
                                                             : g->graph->AddNode(kind);
  if (node < 0) {
    args.ThrowTypeError("Too many audio nodes.");
    return nullptr;
  }
  JSContext* cx = args.cx();
  JS::RootedObject object(cx, JS_NewObject(cx, &kNodeClass));
  if (!object) {
    return nullptr;
  }
  JS::SetReservedSlot(object, 0, JS::Int32Value(graph_id));
  JS::SetReservedSlot(object, 1, JS::Int32Value(node));
  script::ScriptContext* context = args.context();
  RenderFrame* const f = frame;
  if (!context->DefineFunction(object, "connect", 1, base::BindRepeating(&Connect, f)) ||
      !context->DefineFunction(
          object, "disconnect", 0,
          base::BindRepeating(
              [](RenderFrame* frame, script::ScriptArguments& a) {
                if (AudioDocumentData::Graph* g = GraphOf(frame, a.Receiver(), &kNodeClass)) {
                  g->graph->Disconnect(NodeIdOf(a.Receiver()));
                }
                a.args().rval().setUndefined();
                return true;
              },
              f))) {
    return nullptr;
  }
  const auto add_param = [&](const char* property, int32_t index) {
    JS::RootedObject param(cx, NewParam(frame, args, graph_id, node, index));
    JS::RootedValue value(cx, JS::ObjectOrNullValue(param));
    return param && JS_DefineProperty(cx, object, property, value,
                                      JSPROP_ENUMERATE | JSPROP_READONLY);
  };
  switch (kind) {
    case audio::NodeKind::kOscillator: {
      if (!add_param("frequency", 0) || !add_param("detune", 1) ||
          !context->DefineAccessor(object, "type",
              base::BindRepeating(
                  [](RenderFrame* frame, script::ScriptArguments& a) {
                    AudioDocumentData::Graph* g = GraphOf(frame, a.Receiver(), &kNodeClass);
                    if (!g) {
                      return a.ThrowTypeError("Illegal invocation");
                    }
                    static constexpr const char* kNames[] = {"sine", "square", "sawtooth",
                                                             "triangle"};
                    a.Return(std::string_view(
                        kNames[static_cast<int>(g->graph->waveform(NodeIdOf(a.Receiver())))]));
                    return true;
                  },
                  f),
              base::BindRepeating(
                  [](RenderFrame* frame, script::ScriptArguments& a) {
                    AudioDocumentData::Graph* g = GraphOf(frame, a.Receiver(), &kNodeClass);
                    if (!g) {
                      return a.ThrowTypeError("Illegal invocation");
                    }
                    std::optional<std::string> converted = a.DomStringAt(0);
                    if (!converted) {
                      return false;
                    }
                    const std::string& type = *converted;
                    const std::pair<const char*, audio::Waveform> kTypes[] = {
                        {"sine", audio::Waveform::kSine},
                        {"square", audio::Waveform::kSquare},
                        {"sawtooth", audio::Waveform::kSawtooth},
                        {"triangle", audio::Waveform::kTriangle}};
                    // Other names are ignored, as enumeration setters do.
                    for (const auto& [name, waveform] : kTypes) {
                      if (type == name) {
                        g->graph->SetWaveform(NodeIdOf(a.Receiver()), waveform);
                      }
                    }
                    a.args().rval().setUndefined();
                    return true;
                  },
                  f)) ||
          !context->DefineFunction(
              object, "start", 0,
              base::BindRepeating(
                  [](RenderFrame* frame, script::ScriptArguments& a) {
                    std::optional<double> when = WhenOf(a, "start");
                    if (!when) {
                      return false;
                    }
                    if (AudioDocumentData::Graph* g = GraphOf(frame, a.Receiver(), &kNodeClass)) {
                      g->graph->SetStartStop(NodeIdOf(a.Receiver()), *when, -1);
                    }
                    a.args().rval().setUndefined();
                    return true;
                  },
                  f)) ||
          !context->DefineFunction(
              object, "stop", 0,
              base::BindRepeating(
                  [](RenderFrame* frame, script::ScriptArguments& a) {
                    std::optional<double> when = WhenOf(a, "stop");
                    if (!when) {
                      return false;
                    }
                    if (AudioDocumentData::Graph* g = GraphOf(frame, a.Receiver(), &kNodeClass)) {
                      const int32_t node = NodeIdOf(a.Receiver());
                      // Started nodes only; the start time stays.
                      g->graph->SetStartStop(node, 0, *when);
                    }
                    a.args().rval().setUndefined();
                    return true;
                  },
                  f))) {
        return nullptr;
      }
      break;
    }
    case audio::NodeKind::kGain:
      if (!add_param("gain", 2)) {
        return nullptr;
      }
      break;
    case audio::NodeKind::kCompressor:
      for (int32_t index = 3; index <= 7; ++index) {
        if (!add_param(kParamNames[index], index)) {
          return nullptr;
        }
      }
      if (!context->DefineAccessor(object, "reduction",
                          base::BindRepeating(
                              [](RenderFrame* frame, script::ScriptArguments& a) {
                                AudioDocumentData::Graph* g =
                                    GraphOf(frame, a.Receiver(), &kNodeClass);
                                a.Return(g ? g->graph->Reduction(NodeIdOf(a.Receiver())) : 0.0);
                                return true;
                              },
                              f))) {
        return nullptr;
      }
      break;
    case audio::NodeKind::kAnalyser: {
      // The document's changes as they are now stay with the node.
      if (std::unique_ptr<AudioJitter> jitter = AudioHooks::For(frame).AudioJitterFor(frame)) {
        g->analyser_jitter[node] = std::move(jitter);
      }
      const struct {
        const char* name;
        bool frequency, bytes;
      } reads[] = {{"getFloatFrequencyData", true, false},
                   {"getByteFrequencyData", true, true},
                   {"getFloatTimeDomainData", false, false},
                   {"getByteTimeDomainData", false, true}};
      for (const auto& read : reads) {
        if (!context->DefineFunction(
                object, read.name, 1,
                base::BindRepeating(&AnalyserRead, f, read.frequency, read.bytes))) {
          return nullptr;
        }
      }
      if (!context->DefineAccessor(object, "fftSize",
              base::BindRepeating(
                  [](RenderFrame* frame, script::ScriptArguments& a) {
                    AudioDocumentData::Graph* g = GraphOf(frame, a.Receiver(), &kNodeClass);
                    audio::Analysis* analysis =
                        g ? g->graph->analysis(NodeIdOf(a.Receiver())) : nullptr;
                    a.Return(static_cast<int32_t>(analysis ? analysis->fft_size() : 0));
                    return true;
                  },
                  f),
              base::BindRepeating(
                  [](RenderFrame* frame, script::ScriptArguments& a) {
                    AudioDocumentData::Graph* g = GraphOf(frame, a.Receiver(), &kNodeClass);
                    audio::Analysis* analysis =
                        g ? g->graph->analysis(NodeIdOf(a.Receiver())) : nullptr;
                    // unsigned long fftSize.
                    std::optional<uint32_t> size = a.IntegerAt<uint32_t>(
                        0, script::idl::IntegerConversion::kWrap,
                        "Failed to set the 'fftSize' property on 'AnalyserNode'");
                    if (!size) {
                      return false;
                    }
                    if (!analysis || !analysis->SetFftSize(*size)) {
                      return script::idl::ThrowDomException(
                          a.cx(), script::idl::DomExceptionName::kIndexSizeError,
                          "Failed to set the 'fftSize' property on 'AnalyserNode': The value "
                          "provided is not a power of two from 32 to 32768.");
                    }
                    a.args().rval().setUndefined();
                    return true;
                  },
                  f)) ||
          !context->DefineAccessor(object, "frequencyBinCount",
                          base::BindRepeating(
                              [](RenderFrame* frame, script::ScriptArguments& a) {
                                AudioDocumentData::Graph* g =
                                    GraphOf(frame, a.Receiver(), &kNodeClass);
                                audio::Analysis* analysis =
                                    g ? g->graph->analysis(NodeIdOf(a.Receiver())) : nullptr;
                                a.Return(static_cast<int32_t>(
                                    analysis ? analysis->frequency_bin_count() : 0));
                                return true;
                              },
                              f))) {
        return nullptr;
      }
      break;
    }
    case audio::NodeKind::kBufferSource:
      // It plays no buffer: a page handing it one is told so rather than
      // hearing silence.
      if (!context->DefineAccessor(
              object, "buffer",
              base::BindRepeating([](script::ScriptArguments& a) {
                a.args().rval().setNull();
                return true;
              }),
              base::BindRepeating([](script::ScriptArguments& a) {
                return script::idl::ThrowDomException(
                    a.cx(), script::idl::DomExceptionName::kNotSupportedError,
                    "Failed to set the 'buffer' property on 'AudioBufferSourceNode': playing "
                    "buffers is not supported.");
              }))) {
        return nullptr;
      }
      break;
    case audio::NodeKind::kDestination:
      break;
  }
  // The channel properties every node has; the destination's count is its
  // context's.
  const bool is_destination = kind == audio::NodeKind::kDestination;
  JS::RootedValue channel_count(cx, JS::Int32Value(is_destination ? g->channels : 2));
  JS::RootedString count_mode(cx, JS_NewStringCopyZ(cx, is_destination ? "explicit" : "max"));
  JS::RootedString interpretation(cx, JS_NewStringCopyZ(cx, "speakers"));
  if (!count_mode || !interpretation) {
    return nullptr;
  }
  JS::RootedValue count_mode_value(cx, JS::StringValue(count_mode));
  JS::RootedValue interpretation_value(cx, JS::StringValue(interpretation));
  JS::RootedValue inputs(cx, JS::Int32Value(kind == audio::NodeKind::kOscillator ||
                                                    kind == audio::NodeKind::kBufferSource
                                                ? 0
                                                : 1));
  JS::RootedValue outputs(cx, JS::Int32Value(is_destination ? 0 : 1));
  constexpr unsigned kReadOnly = JSPROP_ENUMERATE | JSPROP_READONLY;
  if (!JS_DefineProperty(cx, object, "channelCount", channel_count, kReadOnly) ||
      !JS_DefineProperty(cx, object, "channelCountMode", count_mode_value, kReadOnly) ||
      !JS_DefineProperty(cx, object, "channelInterpretation", interpretation_value, kReadOnly) ||
      !JS_DefineProperty(cx, object, "numberOfInputs", inputs, kReadOnly) ||
      !JS_DefineProperty(cx, object, "numberOfOutputs", outputs, kReadOnly) ||
      (is_destination &&
       !JS_DefineProperty(cx, object, "maxChannelCount", channel_count, kReadOnly))) {
    return nullptr;
  }
  return object;
}

// The rendered buffer's channel arrays, one per channel, kept where only
// natives reach them: getChannelData hands out the buffer's own storage.
// `channel` is argument `index` (unsigned long, modulo 2^32: 1e10 asks for
// channel 1410065408); an IndexSizeError when the buffer has no such
// channel.
bool ChannelArray(RenderFrame* frame, script::ScriptArguments& args, size_t index,
                  const char* what, JS::MutableHandleObject out) {
  JSContext* cx = args.cx();
  AudioDocumentData::Graph* g = GraphOf(frame, args.Receiver(), &kBufferClass);
  if (!g) {
    return args.ThrowTypeError("Illegal invocation");
  }
  std::optional<uint32_t> channel =
      args.IntegerAt<uint32_t>(index, script::idl::IntegerConversion::kWrap, what);
  if (!channel) {
    return false;
  }
  // The conversion may have run page script: look the graph up again.
  g = GraphOf(frame, args.Receiver(), &kBufferClass);
  if (!g || *channel >= g->channels) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kIndexSizeError,
        std::string(what) + ": The channel index (" + base::NumberToString(*channel) +
            ") exceeds the number of channels.");
  }
  const std::string key = "audio.buffer." +
                          base::NumberToString(JS::GetReservedSlot(args.Receiver(), 0).toInt32()) +
                          "." + base::NumberToString(*channel);
  JS::RootedValue existing(cx);
  if (!args.context()->GetPrivate(key, &existing)) {
    return false;
  }
  if (existing.isObject()) {
    out.set(&existing.toObject());
    return true;
  }
  const std::vector<float>& samples = g->graph->Render();
  JS::RootedObject array(cx, JS_NewFloat32Array(cx, samples.size()));
  if (!array) {
    return false;
  }
  {
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    float* data = JS_GetFloat32ArrayData(array, &shared, nogc);
    if (!samples.empty()) {
      std::memcpy(data, samples.data(), samples.size() * sizeof(float));
    }
  }
  JS::RootedValue value(cx, JS::ObjectValue(*array));
  if (!args.context()->SetPrivate(key, value)) {
    return false;
  }
  out.set(array);
  return true;
}

bool GetChannelData(RenderFrame* frame, script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  JS::RootedObject array(cx);
  if (!ChannelArray(frame, args, 0, "Failed to execute 'getChannelData' on 'AudioBuffer'",
                    &array)) {
    return false;
  }
  const size_t length = JS_GetTypedArrayLength(array);
  if (length > 0) {
    if (std::unique_ptr<AudioJitter> jitter = AudioHooks::For(frame).AudioJitterFor(frame)) {
      JS::AutoCheckCannotGC nogc;
      bool shared = false;
      jitter->JitterChannelSamples(JS_GetFloat32ArrayData(array, &shared, nogc), length);
    }
  }
  args.ReturnObject(array);
  return true;
}

enum class CopyDirection { kFromChannel, kToChannel };

// copyFromChannel(destination, channelNumber, bufferOffset) and
// copyToChannel(source, channelNumber, bufferOffset): Float32Array,
// unsigned long, optional unsigned long. The page's array may be the
// channel's own (getChannelData hands it out), so the copy is a memmove.
bool CopyChannel(RenderFrame* frame, CopyDirection direction, script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  const char* what = direction == CopyDirection::kFromChannel
                         ? "Failed to execute 'copyFromChannel' on 'AudioBuffer'"
                         : "Failed to execute 'copyToChannel' on 'AudioBuffer'";
  if (!args.args().get(0).isObject() || !JS_IsFloat32Array(&args.args()[0].toObject())) {
    return args.ThrowTypeError(std::string(what) +
                               ": parameter 1 is not of type 'Float32Array'.");
  }
  JS::RootedObject page_array(cx, &args.args()[0].toObject());
  JS::RootedObject channel_array(cx);
  if (!ChannelArray(frame, args, 1, what, &channel_array)) {
    return false;
  }
  std::optional<uint32_t> offset =
      args.IntegerAt<uint32_t>(2, script::idl::IntegerConversion::kWrap, what);
  if (!offset) {
    return false;
  }
  args.args().rval().setUndefined();
  // Lengths after every conversion: page script may have detached a
  // buffer (its length is then 0).
  const size_t channel_length = JS_GetTypedArrayLength(channel_array);
  const size_t page_length = JS_GetTypedArrayLength(page_array);
  const size_t count =
      *offset < channel_length ? std::min<size_t>(channel_length - *offset, page_length) : 0;
  if (count == 0) {
    return true;
  }
  std::unique_ptr<AudioJitter> jitter = direction == CopyDirection::kFromChannel
                                            ? AudioHooks::For(frame).AudioJitterFor(frame)
                                            : nullptr;
  JS::AutoCheckCannotGC nogc;
  bool shared = false;
  float* page = JS_GetFloat32ArrayData(page_array, &shared, nogc);
  float* channel = JS_GetFloat32ArrayData(channel_array, &shared, nogc) + *offset;
  if (direction == CopyDirection::kFromChannel) {
    std::memmove(page, channel, count * sizeof(float));
    if (jitter) {
      jitter->JitterChannelSamples(page, count);
    }
  } else {
    std::memmove(channel, page, count * sizeof(float));
  }
  return true;
}

void AudioDocumentData::Complete(int32_t world_id, int32_t graph_id) {
  script::ScriptContext* context =
      world_id == 0 ? frame_->MainWorldContext() : frame_->IsolatedWorldContext(world_id);
  if (!context || graph_id < 0 || static_cast<size_t>(graph_id) >= graphs.size()) {
    return;
  }
  graphs[graph_id].state = RenderingState::kClosed;
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  const std::string key = PendingRenderingKey(graph_id);
  JS::RootedValue pending(cx);
  if (!context->GetPrivate(key, &pending) || !pending.isObject()) {
    return;
  }
  JS::RootedValue none(cx, JS::UndefinedValue());
  (void)context->SetPrivate(key, none);
  JS::RootedObject record(cx, &pending.toObject());
  JS::RootedValue target(cx), buffer(cx);
  if (!JS_GetElement(cx, record, 0, &target) || !JS_GetElement(cx, record, 1, &buffer) ||
      !target.isObject()) {
    JS_ClearPendingException(cx);
    return;
  }
  // The page's oncomplete, with an OfflineAudioCompletionEvent.
  JS::RootedValue lookup(cx), handler(cx);
  if (context->GetPrivate(kCompletionHandlerKey, &lookup) && lookup.isObject()) {
    JS::RootedValue no_receiver(cx, JS::UndefinedValue());
    JS::RootedValueArray<1> lookup_args(cx);
    lookup_args[0].set(target);
    if (!context->Call(lookup, no_receiver, lookup_args, &handler) && handler.isObject() &&
        JS::IsCallable(&handler.toObject())) {
      JS::RootedObject event(cx, JS_NewPlainObject(cx));
      JS::RootedString type(cx, JS_NewStringCopyZ(cx, "complete"));
      JS::RootedValue type_value(cx, JS::StringValue(type));
      if (event && type &&
          JS_DefineProperty(cx, event, "type", type_value, JSPROP_ENUMERATE) &&
          JS_DefineProperty(cx, event, "renderedBuffer", buffer, JSPROP_ENUMERATE) &&
          JS_DefineProperty(cx, event, "target", target, JSPROP_ENUMERATE) &&
          JS_DefineProperty(cx, event, "currentTarget", target, JSPROP_ENUMERATE)) {
        JS::RootedValueArray<1> event_args(cx);
        event_args[0].setObject(*event);
        JS::RootedValue ignored(cx);
        (void)context->Call(handler, target, event_args, &ignored);
      } else {
        JS_ClearPendingException(cx);
      }
    }
  }
}

bool StartRendering(RenderFrame* frame, script::ScriptArguments& args) {
  AudioDocumentData::Graph* g = GraphOf(frame, args.Receiver(), &kContextClass);
  if (!g) {
    return args.ThrowTypeError("Illegal invocation");
  }
  JSContext* cx = args.cx();
  JS::RootedObject promise(cx, args.context()->NewPromise());
  if (!promise) {
    return false;
  }
  // A context renders once: a second call's promise is rejected.
  if (g->state != RenderingState::kSuspended) {
    JS::RootedValue error(cx);
    if (!script::idl::ThrowDomException(
            cx, script::idl::DomExceptionName::kInvalidStateError,
            "Failed to execute 'startRendering' on 'OfflineAudioContext': cannot call "
            "startRendering more than once") &&
        JS_GetPendingException(cx, &error)) {
      JS_ClearPendingException(cx);
      if (!JS::RejectPromise(cx, promise, error)) {
        return false;
      }
    }
    args.ReturnObject(promise);
    return true;
  }
  JS::RootedObject buffer(cx, JS_NewObject(cx, &kBufferClass));
  if (!buffer) {
    return false;
  }
  const int32_t graph_id = JS::GetReservedSlot(args.Receiver(), 0).toInt32();
  JS::SetReservedSlot(buffer, 0, JS::Int32Value(graph_id));
  g->graph->Render();
  JS::RootedValue channels(cx, JS::Int32Value(static_cast<int32_t>(g->channels)));
  JS::RootedValue length(cx, JS::NumberValue(g->graph->length()));
  JS::RootedValue rate(cx, JS::NumberValue(g->graph->sample_rate()));
  JS::RootedValue duration(cx, JS::NumberValue(g->graph->length() / g->graph->sample_rate()));
  RenderFrame* const f = frame;
  if (!JS_DefineProperty(cx, buffer, "numberOfChannels", channels, JSPROP_ENUMERATE) ||
      !JS_DefineProperty(cx, buffer, "length", length, JSPROP_ENUMERATE) ||
      !JS_DefineProperty(cx, buffer, "sampleRate", rate, JSPROP_ENUMERATE) ||
      !JS_DefineProperty(cx, buffer, "duration", duration, JSPROP_ENUMERATE) ||
      !args.context()->DefineFunction(buffer, "getChannelData", 1,
                                      base::BindRepeating(&GetChannelData, f)) ||
      !args.context()->DefineFunction(
          buffer, "copyFromChannel", 2,
          base::BindRepeating(&CopyChannel, f, CopyDirection::kFromChannel)) ||
      !args.context()->DefineFunction(
          buffer, "copyToChannel", 2,
          base::BindRepeating(&CopyChannel, f, CopyDirection::kToChannel))) {
    return false;
  }
  // The samples are ready now: the promise resolves at once, and the
  // complete event comes from a task.
  JS::RootedValueArray<2> pending_items(cx);
  pending_items[0].setObject(*args.Receiver());
  pending_items[1].setObject(*buffer);
  JS::RootedObject pending(cx, JS::NewArrayObject(cx, pending_items));
  JS::RootedValue pending_value(cx, JS::ObjectOrNullValue(pending));
  JS::RootedValue value(cx, JS::ObjectValue(*buffer));
  if (!pending || !args.context()->SetPrivate(PendingRenderingKey(graph_id), pending_value) ||
      !script::ScriptContext::ResolvePromise(cx, promise, value)) {
    return false;
  }
  g->state = RenderingState::kRunning;
  AudioDocumentData::From(frame).QueueCompletion(args.context()->world_id(), graph_id);
  args.ReturnObject(promise);
  return true;
}

bool ConstructContext(RenderFrame* frame, script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  if (!args.args().isConstructing()) {
    return args.ThrowTypeError(
        "Failed to construct 'OfflineAudioContext': Please use the 'new' operator.");
  }
  // (unsigned long numberOfChannels, unsigned long length, float
  // sampleRate), or the dictionary form with the same members.
  constexpr char kWhat[] = "Failed to construct 'OfflineAudioContext'";
  JS::RootedValue channels_value(cx, args.args().get(0));
  JS::RootedValue length_value(cx, args.args().get(1));
  JS::RootedValue rate_value_in(cx, args.args().get(2));
  if (args.size() == 1 && args.args()[0].isObject()) {
    JS::RootedObject options(cx, &args.args()[0].toObject());
    if (!JS_GetProperty(cx, options, "length", &length_value) ||
        !JS_GetProperty(cx, options, "numberOfChannels", &channels_value) ||
        !JS_GetProperty(cx, options, "sampleRate", &rate_value_in)) {
      return false;
    }
    if (channels_value.isUndefined()) {
      channels_value.setInt32(1);
    }
    if (length_value.isUndefined() || rate_value_in.isUndefined()) {
      return args.ThrowTypeError(std::string(kWhat) +
                                 ": The length and sampleRate members are required.");
    }
  }
  using script::idl::IntegerConversion;
  std::optional<uint32_t> channels = script::idl::ToInteger<uint32_t>(
      cx, channels_value, IntegerConversion::kWrap, kWhat);
  std::optional<uint32_t> length =
      channels ? script::idl::ToInteger<uint32_t>(cx, length_value, IntegerConversion::kWrap,
                                                  kWhat)
               : std::nullopt;
  std::optional<float> rate =
      length ? script::idl::ToFloat(cx, rate_value_in, kWhat) : std::nullopt;
  if (!rate) {
    return false;
  }
  if (*channels < 1 || *channels > 32 || *length < 1 ||
      *length > audio::OfflineAudioGraph::kMaxLength || !(*rate >= 3000 && *rate <= 768000)) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kNotSupportedError,
        std::string(kWhat) + ": The number of channels, length or sample rate is out of range.");
  }
  AudioDocumentData& data = AudioDocumentData::From(frame);
  if (data.graphs.size() >= kMaxContexts) {
    return args.ThrowTypeError("Failed to construct 'OfflineAudioContext': Too many contexts.");
  }
  data.graphs.push_back(AudioDocumentData::Graph{
      std::make_unique<audio::OfflineAudioGraph>(*length, *rate),
      *channels,
      {}});
  const int32_t graph_id = static_cast<int32_t>(data.graphs.size() - 1);
  JS::RootedObject object(cx, JS_NewObject(cx, &kContextClass));
  if (!object) {
    return false;
  }
  JS::SetReservedSlot(object, 0, JS::Int32Value(graph_id));
  script::ScriptContext* context = args.context();
  RenderFrame* const f = frame;
  const struct {
    const char* name;
    audio::NodeKind kind;
  } factories[] = {{"createOscillator", audio::NodeKind::kOscillator},
                   {"createGain", audio::NodeKind::kGain},
                   {"createDynamicsCompressor", audio::NodeKind::kCompressor},
                   {"createAnalyser", audio::NodeKind::kAnalyser},
                   {"createBufferSource", audio::NodeKind::kBufferSource}};
  for (const auto& factory : factories) {
    if (!context->DefineFunction(
            object, factory.name, 0,
            base::BindRepeating(
                [](RenderFrame* frame, audio::NodeKind kind, script::ScriptArguments& a) {
                  JSObject* node = NewNode(frame, a, kind);
                  if (!node) {
                    return false;
                  }
                  a.ReturnObject(node);
                  return true;
                },
                f, factory.kind))) {
      return false;
    }
  }
  // The destination node, as a property like the platform's.
  JS::RootedValue receiver(cx, JS::ObjectValue(*object));
  args.args().setThis(receiver);
  JS::RootedObject destination(cx, NewNode(frame, args, audio::NodeKind::kDestination));
  JS::RootedValue destination_value(cx, JS::ObjectOrNullValue(destination));
  JS::RootedValue rate_value(cx, JS::NumberValue(*rate));
  JS::RootedValue zero(cx, JS::Int32Value(0));
  if (!destination ||
      !JS_DefineProperty(cx, object, "destination", destination_value,
                         JSPROP_ENUMERATE | JSPROP_READONLY) ||
      !JS_DefineProperty(cx, object, "sampleRate", rate_value,
                         JSPROP_ENUMERATE | JSPROP_READONLY) ||
      !JS_DefineProperty(cx, object, "currentTime", zero, JSPROP_ENUMERATE | JSPROP_READONLY) ||
      !JS_DefineProperty(cx, object, "length", static_cast<double>(*length),
                         JSPROP_ENUMERATE | JSPROP_READONLY) ||
      !JS_DefineProperty(cx, object, "oncomplete", JS::NullHandleValue, JSPROP_ENUMERATE) ||
      !context->DefineAccessor(
          object, "state",
          base::BindRepeating(
              [](RenderFrame* frame, script::ScriptArguments& a) {
                AudioDocumentData::Graph* g = GraphOf(frame, a.Receiver(), &kContextClass);
                if (!g) {
                  return a.ThrowTypeError("Illegal invocation");
                }
                static constexpr const char* kStates[] = {"suspended", "running", "closed"};
                a.Return(std::string_view(kStates[static_cast<int>(g->state)]));
                return true;
              },
              f)) ||
      !context->DefineFunction(object, "startRendering", 0,
                               base::BindRepeating(&StartRendering, f))) {
    return false;
  }
  args.ReturnObject(object);
  return true;
}

}  // namespace

bool InstallAudio(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject global(cx, context->global());
  JSFunction* constructor = context->NewFunction(
      "OfflineAudioContext", 3, base::BindRepeating(&ConstructContext, frame),
      /*constructor=*/true);
  if (!constructor) {
    JS_ClearPendingException(cx);
    return false;
  }
  JS::RootedObject constructor_object(cx, JS_GetFunctionObject(constructor));
  JS::RootedValue value(cx, JS::ObjectValue(*constructor_object));
  if (!JS_DefineProperty(cx, global, "OfflineAudioContext", value, 0)) {
    JS_ClearPendingException(cx);
    return false;
  }
  // Compiled before any page script runs, so nothing the page replaces
  // reaches it.
  bool kept = false;
  const std::optional<script::ScriptError> error = context->ExecuteWithValue(
      kCompletionHandlerScript, "audio",
      base::BindOnce(
          [](script::ScriptContext* context, bool* kept, JS::HandleValue value) {
            *kept = context->SetPrivate(kCompletionHandlerKey, value);
          },
          context, &kept));
  return !error && kept;
}

}  // namespace content
