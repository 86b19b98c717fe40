// The members of gl::Context only a WebGL 2 context has (its glue is on
// WebGL2RenderingContext alone): queries, samplers, syncs, transform
// feedback, vertex arrays, indexed buffers, uniform blocks, 3D and array
// textures, several draw buffers and instanced draws.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/functional/bind.h"
#include "base/task/single_thread_task_runner.h"
#include "renderer/frame/webgl_context.h"

namespace content::gl {
namespace {

// Checks and carries out WebGL 2 calls on a context, recording refusals with SetError. Bind calls
// fill shared slots such as queries_, samplers_, uniform_buffers_, vertex_array_ and
// transform_feedback_, which later lookups, deletes and draws read. Commands run synchronously, so
// a fence counts as signalled from the start, while a query's result waits for a posted task.
// Blits, 3D uploads and clears of a page's framebuffer are validated but move no pixels. Uniform
// setters funnel into SetUniform or SetMatrixUniform, and the instanced draws into Draw. On a lost
// context calls usually return early without raising an error.
constexpr uint32_t kElementArrayBuffer = 0x8893;
constexpr uint32_t kPixelUnpackBuffer = 0x88EC;
constexpr uint32_t kTransformFeedbackBuffer = 0x8C8E;
constexpr uint32_t kUniformBuffer = 0x8A11;
constexpr uint32_t kTransformFeedback = 0x8E22;
constexpr uint32_t kAnySamplesPassed = 0x8C2F;
constexpr uint32_t kAnySamplesPassedConservative = 0x8D6A;
constexpr uint32_t kPrimitivesWritten = 0x8C88;
constexpr uint32_t kTexture3D = 0x806F;
constexpr uint32_t kTexture2DArray = 0x8C1A;
constexpr uint32_t kTexture2D = 0x0DE1;
constexpr uint32_t kTextureCubeMap = 0x8513;
constexpr uint32_t kRenderbuffer = 0x8D41;
constexpr uint32_t kColorAttachment0 = 0x8CE0;
constexpr uint32_t kBack = 0x0405;
// UniformBlockIndex also returns this for a lost context or an unlinked program, so the value
// alone does not tell why no block was found.
constexpr uint32_t kInvalidIndex = 0xFFFFFFFF;
constexpr uint32_t kInvalidFramebufferOperation = 0x0506;

// A query's result after the task that ended it, unless it began again.
void MakeQueryAvailable(scoped_refptr<Query> query, uint64_t generation) {
  // The generation ties the task to one begin/end pair. If a query ends at generation 1 and begins
  // and ends again before the first task runs, that task carries 1 against 2 and does nothing; the
  // second task carries 2 and sets the flag.
  if (query->generation == generation && !query->active) {
    query->available = true;
  }
}

bool IsQueryTarget(uint32_t target) {
  return target == kAnySamplesPassed || target == kAnySamplesPassedConservative ||
         target == kPrimitivesWritten;
}

// The sized formats a renderbuffer may have in WebGL 2 (colour, depth and
// stencil), and whether they take samples.
struct RenderableFormat {
  uint32_t format;
  // When false, RenderbufferStorageMultisample refuses a sample count above 0 and
  // InternalformatSamples answers with an empty list.
  bool multisample;
};
constexpr RenderableFormat kRenderable[] = {
    {0x8229, true}, {0x822B, true}, {0x8051, true},  {0x8058, true},  {0x8C43, true},
    {0x8056, true}, {0x8057, true}, {0x8D62, true},  {0x8059, true},  {0x8232, false},
    {0x8231, false}, {0x8234, false}, {0x8233, false}, {0x8236, false}, {0x8235, false},
    {0x8238, false}, {0x8237, false}, {0x823A, false}, {0x8239, false}, {0x823C, false},
    {0x823B, false}, {0x8D7C, false}, {0x8D8E, false}, {0x906F, false}, {0x8D76, false},
    {0x8D88, false}, {0x8D82, false}, {0x8D70, false}, {0x81A5, true},  {0x81A6, true},
    {0x8CAC, true}, {0x88F0, true}, {0x8CAD, true},  {0x8D48, true},  {0x84F9, true},
};
// Null means the format is not in the table. The renderbuffer methods turn that into INVALID_ENUM,
// while TexStorage3D goes on to ask SizedFormatKnown.
const RenderableFormat* RenderableFormatOf(uint32_t format) {
  for (const RenderableFormat& entry : kRenderable) {
    if (entry.format == format) {
      return &entry;
    }
  }
  return nullptr;
}

// A delete of null or a deleted object does nothing; another context's is
// INVALID_OPERATION. True when the object is to be deleted.
template <typename T>
bool StartDelete(Context& context, T* object) {
  // These tests come before the ownership test, so a second delete stays silent even when the
  // object belongs to another context.
  if (context.IsContextLost() || !object || object->deleted) {
    return false;
  }
  if (object->context_id() != context.id()) {
    context.SetError(kInvalidOperation);
    return false;
  }
  // This is a mark, not a release: the object lives on while something holds a reference. Callers
  // go on to clear the context's own bindings when this returns true.
  object->deleted = true;
  return true;
}

// Behind the Is* methods. Unlike StartDelete it raises no error, so asking about another context's
// object is simply answered with false.
template <typename T>
bool Alive(const Context& context, const T* object) {
  return !context.IsContextLost() && object && object->context_id() == context.id() &&
         !object->deleted;
}

}  // namespace

// --- Objects ----------------------------------------------------------------

scoped_refptr<Query> Context::CreateQuery() {
  // The id stamped on the object here is what later ownership tests compare with. The creators
  // below follow the same pattern and give null on a lost context.
  return lost_ ? nullptr : base::MakeRefCounted<Query>(id_);
}
scoped_refptr<Sampler> Context::CreateSampler() {
  return lost_ ? nullptr : base::MakeRefCounted<Sampler>(id_);
}
scoped_refptr<TransformFeedback> Context::CreateTransformFeedback() {
  return lost_ ? nullptr : base::MakeRefCounted<TransformFeedback>(id_);
}
scoped_refptr<VertexArray> Context::CreateVertexArray() {
  return lost_ ? nullptr : base::MakeRefCounted<VertexArray>(id_);
}
scoped_refptr<Sync> Context::FenceSync(uint32_t condition, uint32_t flags) {
  if (lost_) {
    return nullptr;
  }
  if (condition != 0x9117) {  // SYNC_GPU_COMMANDS_COMPLETE
    SetError(kInvalidEnum);
    return nullptr;
  }
  if (flags != 0) {
    SetError(kInvalidValue);
    return nullptr;
  }
  // Both arguments have a single accepted value, so the Sync need not remember them and
  // SyncParameter can answer with constants.
  return base::MakeRefCounted<Sync>(id_);
}

void Context::DeleteQuery(Query* query) {
  if (!StartDelete(*this, query)) {
    return;
  }
  // The slot is emptied rather than erased, so queries_ can hold null entries, and the code that
  // reads the map has to allow for them. Emptying it also frees the target for another BeginQuery.
  for (auto& [target, active] : queries_) {
    if (active.get() == query) {
      active = nullptr;
    }
  }
}
void Context::DeleteSampler(Sampler* sampler) {
  if (!StartDelete(*this, sampler)) {
    return;
  }
  // One sampler may be bound to several units, so the loop does not stop at the first match.
  for (scoped_refptr<Sampler>& bound : samplers_) {
    if (bound.get() == sampler) {
      bound = nullptr;
    }
  }
}
void Context::DeleteSync(Sync* sync) {
  // A sync occupies no binding point, so marking it deleted is the whole job and the result has no
  // further use.
  static_cast<void>(StartDelete(*this, sync));
}
void Context::DeleteTransformFeedback(TransformFeedback* feedback) {
  // Written out instead of calling StartDelete, because StartDelete would already have marked the
  // object deleted by the time the active test could refuse it.
  if (lost_ || !feedback || feedback->deleted) {
    return;
  }
  // An active one cannot go.
  if (feedback->context_id() != id_ || feedback->active) {
    SetError(kInvalidOperation);
    return;
  }
  feedback->deleted = true;
  // Falling back to the default object keeps transform_feedback_ non-null, which the begin, end,
  // pause, resume and indexed binding code relies on when it dereferences it without a test.
  if (transform_feedback_.get() == feedback) {
    transform_feedback_ = default_transform_feedback_;
  }
}
void Context::DeleteVertexArray(VertexArray* array) {
  if (!StartDelete(*this, array)) {
    return;
  }
  // As with transform feedback, the default takes over so that vertex_array_ stays usable by the
  // attribute setters, which dereference it directly.
  if (vertex_array_.get() == array) {
    vertex_array_ = default_vertex_array_;
  }
}

bool Context::IsQuery(Query* query) const {
  // BeginQuery is what sets the target, so a query that was created but not yet begun is reported
  // as false.
  return Alive(*this, query) && query->target;
}
bool Context::IsSampler(Sampler* sampler) const {
  return Alive(*this, sampler);
}
bool Context::IsSync(Sync* sync) const {
  return Alive(*this, sync);
}
bool Context::IsTransformFeedback(TransformFeedback* feedback) const {
  // An object becomes a transform feedback in the page's eyes at its first bind, so one fresh from
  // CreateTransformFeedback answers false. IsVertexArray follows the same rule.
  return Alive(*this, feedback) && feedback->bound_once;
}
bool Context::IsVertexArray(VertexArray* array) const {
  return Alive(*this, array) && array->bound_once;
}

bool Context::BindVertexArray(VertexArray* array) {
  if (lost_ || !ValidateOrNull(array)) {
    return false;
  }
  if (array) {
    array->bound_once = true;
  }
  // Null from the page means the context's default array, not an empty binding.
  vertex_array_ = array ? scoped_refptr<VertexArray>(array) : default_vertex_array_;
  return true;
}

bool Context::BindSampler(uint32_t unit, Sampler* sampler) {
  if (lost_ || !ValidateOrNull(sampler)) {
    return false;
  }
  if (unit >= kTextureUnits) {
    SetError(kInvalidValue);
    return false;
  }
  // A null sampler empties the unit. The slot holds a reference, so a bound sampler outlives the
  // page's own handle to it.
  samplers_[unit] = sampler;
  return true;
}

bool Context::BindTransformFeedback(uint32_t target, TransformFeedback* feedback) {
  if (lost_ || !ValidateOrNull(feedback)) {
    return false;
  }
  if (target != kTransformFeedback) {
    SetError(kInvalidEnum);
    return false;
  }
  // A paused object may be swapped out. It keeps its active and paused flags, so binding it again
  // and calling ResumeTransformFeedback continues where it stopped.
  if (transform_feedback_->active && !transform_feedback_->paused) {
    SetError(kInvalidOperation);
    return false;
  }
  if (feedback) {
    feedback->bound_once = true;
  }
  transform_feedback_ = feedback ? scoped_refptr<TransformFeedback>(feedback)
                                 : default_transform_feedback_;
  return true;
}

bool Context::BindBufferRange(uint32_t target, uint32_t index, Buffer* buffer, int64_t offset,
                              int64_t size, bool whole) {
  // Serves both the ranged and the whole-buffer form of the bind: with `whole` set, offset and
  // size are neither checked nor stored. A null buffer clears the binding.
  if (lost_ || !ValidateOrNull(buffer)) {
    return false;
  }
  if (target != kUniformBuffer && target != kTransformFeedbackBuffer) {
    SetError(kInvalidEnum);
    return false;
  }
  const bool uniform = target == kUniformBuffer;
  // The target has to be settled before the index, because the two kinds of binding point have
  // separate limits.
  if (index >= static_cast<uint32_t>(uniform ? kMaxUniformBufferBindings
                                             : kMaxTransformFeedbackBuffers)) {
    SetError(kInvalidValue);
    return false;
  }
  if (!whole && buffer && (offset < 0 || size <= 0)) {
    SetError(kInvalidValue);
    return false;
  }
  // Uniform ranges start at UNIFORM_BUFFER_OFFSET_ALIGNMENT (256) steps,
  // feedback ranges at 4-byte ones.
  if (!whole && buffer && offset % (uniform ? 256 : 4)) {
    // Offset 260 ends here for a uniform buffer (260 % 256 is 4) but passes for transform feedback
    // (260 % 4 is 0).
    SetError(kInvalidValue);
    return false;
  }
  // Pausing does not help here: the active flag stays set while paused, so the buffers of a
  // running transform feedback cannot be exchanged until it ends.
  if (!uniform && transform_feedback_->active) {
    SetError(kInvalidOperation);
    return false;
  }
  // This is the last thing that can refuse the call, so a refusal leaves both the indexed and the
  // generic binding point as they were.
  if (!TakeBufferTarget(target, buffer)) {
    return false;
  }
  // With a buffer set, size 0 stands for the whole buffer. An explicit range cannot be confused
  // with it, since a size of 0 or less was refused above.
  IndexedBuffer binding{buffer, whole ? 0 : offset, whole ? 0 : size};
  (uniform ? uniform_buffers_[index] : transform_feedback_->buffers[index]) = binding;
  // The generic binding point follows.
  buffers_[target] = buffer;
  return true;
}

// Gives a pointer into the context's live binding table, so a later bind to that index changes
// what it shows. An empty optional means an error was recorded; an unbound index still gives a
// pointer, to an entry without a buffer.
std::optional<const IndexedBuffer*> Context::IndexedBinding(uint32_t target, uint32_t index) {
  if (target == kUniformBuffer || target == 0x8A28 || target == 0x8A29 || target == 0x8A2A) {
    if (index >= kMaxUniformBufferBindings) {
      SetError(kInvalidValue);
      return std::nullopt;
    }
    return &uniform_buffers_[index];
  }
  if (target == kTransformFeedbackBuffer || target == 0x8C8F || target == 0x8C84 ||
      target == 0x8C85) {
    if (index >= kMaxTransformFeedbackBuffers) {
      SetError(kInvalidValue);
      return std::nullopt;
    }
    // These bindings belong to the bound transform feedback object and not to the context, so the
    // answer changes with BindTransformFeedback.
    return &transform_feedback_->buffers[index];
  }
  SetError(kInvalidEnum);
  return std::nullopt;
}

// --- Queries ------------------------------------------------------------------

bool Context::BeginQuery(uint32_t target, Query* query) {
  if (lost_ || !Validate(query)) {
    return false;
  }
  if (!IsQueryTarget(target)) {
    SetError(kInvalidEnum);
    return false;
  }
  // One active query per target (the two occlusion ones count as one), a
  // query of one target for life, and never twice active.
  const bool occlusion = target != kPrimitivesWritten;
  // Null entries left by DeleteQuery are skipped. With one occlusion target active, beginning the
  // other fails because both sides of the comparison are true; beginning the primitives query
  // beside it is allowed.
  for (const auto& [other, active] : queries_) {
    if (active && ((other != kPrimitivesWritten) == occlusion || active.get() == query)) {
      SetError(kInvalidOperation);
      return false;
    }
  }
  // A target of 0 means the query has not been used yet. The first successful begin fixes the
  // target, and the delete, end and reset paths here do not clear it.
  if (query->target && query->target != target) {
    SetError(kInvalidOperation);
    return false;
  }
  query->target = target;
  query->active = true;
  query->available = false;
  query->result = 0;
  // Raising the generation disarms a task still queued from an earlier EndQuery, which would
  // otherwise mark this new run's result as available.
  ++query->generation;
  queries_[target] = query;
  return true;
}

void Context::EndQuery(uint32_t target) {
  if (lost_) {
    return;
  }
  if (!IsQueryTarget(target)) {
    SetError(kInvalidEnum);
    return;
  }
  auto found = queries_.find(target);
  // An entry can exist and still be null when the active query was deleted, which counts as no
  // active query.
  if (found == queries_.end() || !found->second) {
    SetError(kInvalidOperation);
    return;
  }
  // The rasteriser has drawn everything by now (no transform feedback is
  // recorded, so no primitive was written), but a result is not available
  // before the page's task returns, as the standard has it.
  Query* query = found->second.get();
  query->active = false;
  queries_.erase(found);
  // Without a task runner on this thread there is no later task to wait for, so the result becomes
  // available at once.
  if (!base::SingleThreadTaskRunner::HasCurrentDefault()) {
    query->available = true;
    return;
  }
  // The bound reference keeps the query alive until the task runs, even if the page drops it. The
  // generation is passed by value, so the task compares against the run that ended here.
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&MakeQueryAvailable, scoped_refptr<Query>(query),
                                query->generation));
}

// The two empty outcomes differ: nullopt means an error was recorded, while an optional holding
// null means that no query is active on the target.
std::optional<Query*> Context::ActiveQuery(uint32_t target, uint32_t pname) {
  if (!IsQueryTarget(target) || pname != 0x8865) {  // CURRENT_QUERY
    SetError(kInvalidEnum);
    return std::nullopt;
  }
  auto found = queries_.find(target);
  return found == queries_.end() ? nullptr : found->second.get();
}

std::optional<Context::Answer> Context::QueryParameter(Query* query, uint32_t pname) {
  if (lost_ || !Validate(query)) {
    return std::nullopt;
  }
  // A query can be asked about after it has ended, not while it runs and not before its first
  // begin, when its target is still 0.
  if (query->active || !query->target) {
    SetError(kInvalidOperation);
    return std::nullopt;
  }
  switch (pname) {
    case 0x8866:  // QUERY_RESULT
      // The stored result is returned whether or not it is marked available yet; a page that must
      // know asks for QUERY_RESULT_AVAILABLE first.
      return Answer{Answer::Kind::kNumber, {static_cast<double>(query->result)}};
    case 0x8867:  // QUERY_RESULT_AVAILABLE
      return Answer{Answer::Kind::kBoolean, {query->available ? 1.0 : 0.0}};
    default:
      SetError(kInvalidEnum);
      return std::nullopt;
  }
}

// --- Samplers and syncs ------------------------------------------------------

bool SetSamplingParameter(SamplingState& state, uint32_t pname, double value, uint32_t* error) {
  // Enums arrive as doubles because integer and float setters share this function. Going through
  // int64_t lets a negative value wrap to something that matches no enum, so -1 becomes
  // 0xFFFFFFFF. NaN and infinities become 0, and fractions are cut off.
  const uint32_t e = std::isfinite(value) ? static_cast<uint32_t>(static_cast<int64_t>(value)) : 0;
  const bool filter = e == 0x2600 || e == 0x2601;
  const bool mip = e >= 0x2700 && e <= 0x2703;
  const bool wrap = e == 0x2901 || e == 0x812F || e == 0x8370;
  switch (pname) {
    // A value that the parameter does not take breaks out to the INVALID_ENUM at the bottom with
    // the state untouched. So 0x2700 is refused for 0x2800, which takes the plain filters, but
    // stored for 0x2801, which takes the mip ones as well.
    case 0x2800: if (!filter) break; state.mag_filter = e; return true;
    case 0x2801: if (!filter && !mip) break; state.min_filter = e; return true;
    case 0x2802: if (!wrap) break; state.wrap_s = e; return true;
    case 0x2803: if (!wrap) break; state.wrap_t = e; return true;
    case 0x8072: if (!wrap) break; state.wrap_r = e; return true;
    // The two LOD limits use `value` itself, not `e`, so fractions and negative numbers are kept.
    case 0x813A: state.min_lod = static_cast<float>(value); return true;
    case 0x813B: state.max_lod = static_cast<float>(value); return true;
    case 0x884C:  // TEXTURE_COMPARE_MODE: NONE or COMPARE_REF_TO_TEXTURE
      if (e != 0 && e != 0x884E) break;
      state.compare_mode = e;
      return true;
    case 0x884D:
      if (e < 0x0200 || e > 0x0207) break;
      state.compare_func = e;
      return true;
    default:
      *error = kInvalidEnum;
      return false;
  }
  *error = kInvalidEnum;
  return false;
}

// The reading side of SetSamplingParameter: a parameter added to one switch needs its case in the
// other. It records no error itself and leaves that to the caller. A double holds the 32-bit enums
// exactly.
std::optional<double> SamplingParameter(const SamplingState& state, uint32_t pname) {
  switch (pname) {
    case 0x2800: return state.mag_filter;
    case 0x2801: return state.min_filter;
    case 0x2802: return state.wrap_s;
    case 0x2803: return state.wrap_t;
    case 0x8072: return state.wrap_r;
    case 0x813A: return state.min_lod;
    case 0x813B: return state.max_lod;
    case 0x884C: return state.compare_mode;
    case 0x884D: return state.compare_func;
    default: return std::nullopt;
  }
}

// The setter works on a plain SamplingState and has no context to report to, so its error comes
// back through a variable and is recorded here.
void Context::SamplerParameteri(Sampler* sampler, uint32_t pname, int32_t param) {
  if (lost_ || !Validate(sampler)) {
    return;
  }
  uint32_t error = kNoError;
  if (!SetSamplingParameter(sampler->sampling, pname, param, &error)) {
    SetError(error);
  }
}
void Context::SamplerParameterf(Sampler* sampler, uint32_t pname, float param) {
  if (lost_ || !Validate(sampler)) {
    return;
  }
  uint32_t error = kNoError;
  if (!SetSamplingParameter(sampler->sampling, pname, param, &error)) {
    SetError(error);
  }
}
std::optional<Context::Answer> Context::GetSamplerParameter(Sampler* sampler, uint32_t pname) {
  if (lost_ || !Validate(sampler)) {
    return std::nullopt;
  }
  std::optional<double> value = SamplingParameter(sampler->sampling, pname);
  if (!value) {
    SetError(kInvalidEnum);
    return std::nullopt;
  }
  return Answer{Answer::Kind::kNumber, {*value}};
}

// Does not block. On a valid sync, flags of 0 or 1 with timeout 0 give ALREADY_SIGNALED; the
// refusals give WAIT_FAILED, with INVALID_VALUE recorded for a bad flag or a timeout above 0.
uint32_t Context::ClientWaitSync(Sync* sync, uint32_t flags, uint64_t timeout) {
  if (lost_) {
    return 0x911D;  // WAIT_FAILED
  }
  if (!Validate(sync)) {
    return 0x911D;
  }
  // SYNC_FLUSH_COMMANDS_BIT only, and no wait past MAX_CLIENT_WAIT_TIMEOUT_WEBGL (0).
  if ((flags & ~1u) || timeout > 0) {
    SetError(kInvalidValue);
    return 0x911D;
  }
  // Every command has run by the time a page asks.
  return 0x911A;  // ALREADY_SIGNALED
}
// There is nothing to wait for, so the call consists of its argument checks.
void Context::WaitSync(Sync* sync, uint32_t flags, int64_t timeout) {
  if (lost_ || !Validate(sync)) {
    return;
  }
  if (flags != 0 || timeout != -1) {  // TIMEOUT_IGNORED only
    SetError(kInvalidValue);
  }
}
// The answers are constants because FenceSync accepts one condition and no flags, and a fence is
// signalled as soon as it exists.
std::optional<Context::Answer> Context::SyncParameter(Sync* sync, uint32_t pname) {
  if (lost_ || !Validate(sync)) {
    return std::nullopt;
  }
  switch (pname) {
    case 0x9112: return Answer{Answer::Kind::kNumber, {0x9116}};  // OBJECT_TYPE: SYNC_FENCE
    case 0x9114: return Answer{Answer::Kind::kNumber, {0x9119}};  // SYNC_STATUS: SIGNALED
    case 0x9113: return Answer{Answer::Kind::kNumber, {0x9117}};  // SYNC_CONDITION
    case 0x9115: return Answer{Answer::Kind::kNumber, {0}};       // SYNC_FLAGS
    default:
      SetError(kInvalidEnum);
      return std::nullopt;
  }
}

// --- Transform feedback ---------------------------------------------------------

void Context::BeginTransformFeedback(uint32_t primitive_mode) {
  if (lost_) {
    return;
  }
  if (primitive_mode != 0 && primitive_mode != 1 && primitive_mode != 4) {
    SetError(kInvalidEnum);
    return;
  }
  TransformFeedback* feedback = transform_feedback_.get();
  Program* program = program_.get();
  // The linked list of varyings is tested, so names given to TransformFeedbackVaryings do not
  // count until they appear in the linked state.
  if (feedback->active || !program || program->linked_feedback_varyings.empty()) {
    SetError(kInvalidOperation);
    return;
  }
  // Each varying (separate) or the one buffer (interleaved) needs a buffer.
  const size_t needed = program->linked_feedback_mode == 0x8C8D
                            ? program->linked_feedback_varyings.size()
                            : 1;
  // Three separate varyings need buffers at indices 0, 1 and 2, while interleaved output needs
  // index 0 alone. The second condition keeps the loop inside the fixed set of binding points.
  for (size_t i = 0; i < needed && i < feedback->buffers.size(); ++i) {
    if (!feedback->buffers[i].buffer) {
      SetError(kInvalidOperation);
      return;
    }
  }
  feedback->active = true;
  feedback->paused = false;
  feedback->primitive_mode = primitive_mode;
  // The program is noted on the feedback object until EndTransformFeedback sets it back to null.
  feedback->program = program;
}
void Context::EndTransformFeedback() {
  if (lost_) {
    return;
  }
  // Paused is not tested, so a paused transform feedback can be ended without being resumed first.
  if (!transform_feedback_->active) {
    SetError(kInvalidOperation);
    return;
  }
  transform_feedback_->active = false;
  transform_feedback_->paused = false;
  transform_feedback_->program = nullptr;
}
void Context::PauseTransformFeedback() {
  if (lost_) {
    return;
  }
  // Pause and resume mirror each other: pausing needs active and not paused, resuming needs active
  // and paused. Calling either twice in a row is therefore INVALID_OPERATION.
  if (!transform_feedback_->active || transform_feedback_->paused) {
    SetError(kInvalidOperation);
    return;
  }
  transform_feedback_->paused = true;
}
void Context::ResumeTransformFeedback() {
  if (lost_) {
    return;
  }
  if (!transform_feedback_->active || !transform_feedback_->paused) {
    SetError(kInvalidOperation);
    return;
  }
  transform_feedback_->paused = false;
}
void Context::TransformFeedbackVaryings(Program* program, const std::vector<std::string>& varyings,
                                        uint32_t buffer_mode) {
  if (lost_ || !Validate(program)) {
    return;
  }
  if (buffer_mode != 0x8C8C && buffer_mode != 0x8C8D) {
    SetError(kInvalidEnum);
    return;
  }
  // In separate mode each varying takes a binding point of its own, so their number is capped;
  // interleaved varyings share one buffer and are not capped here.
  if (buffer_mode == 0x8C8D && varyings.size() > kMaxTransformFeedbackBuffers) {
    SetError(kInvalidValue);
    return;
  }
  // This replaces the requested list and mode. The linked_ fields that BeginTransformFeedback and
  // TransformFeedbackVarying read are left alone.
  program->feedback_varyings = varyings;
  program->feedback_mode = buffer_mode;
}
const Declaration* Context::TransformFeedbackVarying(Program* program, uint32_t index) {
  if (lost_ || !Validate(program)) {
    return nullptr;
  }
  if (!program->linked || index >= program->linked_feedback_varyings.size()) {
    // One test covers two failures: an unlinked program is INVALID_OPERATION, and an index past
    // the end of a linked one is INVALID_VALUE.
    SetError(program->linked ? kInvalidValue : kInvalidOperation);
    return nullptr;
  }
  // Points into the program's own list, so it must not be kept past a change to that list.
  return &program->linked_feedback_varyings[index];
}

// --- Buffers --------------------------------------------------------------------

bool Context::HasPixelBuffer(uint32_t target) const {
  return webgl2() && bound_buffer(target) != nullptr;
}

bool Context::CheckPixelBuffer(uint32_t target, int64_t offset) {
  Buffer* buffer = bound_buffer(target);
  // An offset equal to the buffer's size passes: for 16 bytes, 16 is accepted and 17 is not. Just
  // the start is checked, so the length of the transfer is the caller's concern.
  if (!buffer || offset < 0 || static_cast<uint64_t>(offset) > buffer->bytes().size()) {
    SetError(!buffer ? kInvalidOperation : kInvalidValue);
    return false;
  }
  return true;
}

void Context::CopyBufferSubData(uint32_t read_target, uint32_t write_target, int64_t read_offset,
                                int64_t write_offset, int64_t size) {
  if (lost_) {
    return;
  }
  if (!IsBufferTarget(read_target) || !IsBufferTarget(write_target)) {
    SetError(kInvalidEnum);
    return;
  }
  if (read_offset < 0 || write_offset < 0 || size < 0) {
    SetError(kInvalidValue);
    return;
  }
  Buffer* from = bound_buffer(read_target);
  Buffer* to = bound_buffer(write_target);
  if (!from || !to) {
    SetError(kInvalidOperation);
    return;
  }
  // An index buffer copies only to and from index buffers.
  if ((from->target == kElementArrayBuffer) != (to->target == kElementArrayBuffer)) {
    SetError(kInvalidOperation);
    return;
  }
  // The signs were checked above, so the conversions keep the values, and the sum of two numbers
  // below 2^63 cannot wrap in 64 bits.
  const uint64_t r = static_cast<uint64_t>(read_offset), w = static_cast<uint64_t>(write_offset),
                 n = static_cast<uint64_t>(size);
  if (r + n > from->bytes().size() || w + n > to->bytes().size()) {
    SetError(kInvalidValue);
    return;
  }
  // Copying within one buffer is allowed when the half-open ranges do not meet. With r = 0 and n =
  // 4, w = 4 is fine because 4 < 4 fails, while w = 3 overlaps.
  if (from == to && r < w + n && w < r + n) {
    SetError(kInvalidValue);
    return;
  }
  // A copy of nothing passes the same checks but skips memmove, as an empty buffer's data pointer
  // may be null.
  if (n) {
    std::memmove(to->data() + w, from->bytes().data() + r, n);
  }
}

void Context::GetBufferSubData(uint32_t target, int64_t offset, uint8_t* out, size_t size) {
  if (lost_) {
    return;
  }
  if (!IsBufferTarget(target)) {
    SetError(kInvalidEnum);
    return;
  }
  if (offset < 0) {
    SetError(kInvalidValue);
    return;
  }
  Buffer* buffer = bound_buffer(target);
  // The target matters as well as the buffer: reading through the transform feedback target is
  // refused while the bound feedback is active, paused or not.
  if (!buffer || (target == kTransformFeedbackBuffer && transform_feedback_->active)) {
    SetError(kInvalidOperation);
    return;
  }
  if (static_cast<uint64_t>(offset) + size > buffer->bytes().size()) {
    SetError(kInvalidValue);
    return;
  }
  // The caller's `out` must have room for `size` bytes. On the error paths it is left unwritten,
  // so it holds whatever the caller put there.
  if (size) {
    std::memcpy(out, buffer->bytes().data() + offset, size);
  }
}

// --- Framebuffers and renderbuffers ------------------------------------------------

uint32_t Context::draw_buffer(int i) const {
  // There is no range check on this path, so `i` must be a valid index into the framebuffer's draw
  // buffer array. The canvas has one slot, and higher indices read as NONE.
  if (framebuffer_) {
    return framebuffer_->draw_buffers[i];
  }
  return i == 0 ? default_draw_buffer_ : 0;
}
uint32_t Context::read_buffer() const {
  // WebGL 1 has no separate read binding, so the one framebuffer serves for reading there.
  Framebuffer* read = webgl2() ? read_framebuffer_.get() : framebuffer_.get();
  return read ? read->read_buffer : default_read_buffer_;
}

void Context::BlitFramebuffer(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                              int32_t, uint32_t mask, uint32_t filter) {
  // The rectangles have no names because no path reads them. On a live context the call ends in an
  // error whichever way the checks go, and pixels are not copied.
  if (lost_) {
    return;
  }
  if (mask & ~(0x4000u | 0x0100u | 0x0400u)) {
    SetError(kInvalidValue);
    return;
  }
  if (filter != 0x2600 && filter != 0x2601) {
    SetError(kInvalidEnum);
    return;
  }
  if (filter == 0x2601 && (mask & (0x0100 | 0x0400))) {
    SetError(kInvalidOperation);
    return;
  }
  // The canvas onto itself is one image; a framebuffer of the page's is
  // nothing the rasteriser draws (FRAMEBUFFER_UNSUPPORTED).
  if (!read_framebuffer_ && !framebuffer_) {
    SetError(kInvalidOperation);
    return;
  }
  SetError(kInvalidFramebufferOperation);
}

bool Context::FramebufferTextureLayer(uint32_t target, uint32_t attachment, Texture* texture,
                                      int32_t level, int32_t layer) {
  if (lost_ || !ValidateOrNull(texture)) {
    return false;
  }
  if (!ValidFramebufferTarget(target) || !ValidAttachment(attachment)) {
    SetError(kInvalidEnum);
    return false;
  }
  Framebuffer* framebuffer = FramebufferFor(target).get();
  if (!framebuffer) {
    SetError(kInvalidOperation);
    return false;
  }
  // A null texture detaches what is there. Level and layer are not looked at in this case, so odd
  // values for them raise no error.
  if (!texture) {
    framebuffer->attachments.erase(attachment);
    return true;
  }
  if (texture->target != kTexture3D && texture->target != kTexture2DArray) {
    SetError(kInvalidOperation);
    return false;
  }
  // The third dimension has a limit of its own for each kind: depth for a 3D texture, number of
  // layers for an array texture.
  const int32_t max_layer =
      texture->target == kTexture3D ? kMax3DTextureSize : kMaxArrayTextureLayers;
  // Layers count from 0, so max_layer itself is already too high. Levels stop at 13 because 2^13
  // is 8192, the size limit used elsewhere here for 2D sides.
  if (level < 0 || layer < 0 || layer >= max_layer || level > 13) {
    SetError(kInvalidValue);
    return false;
  }
  framebuffer->attachments[attachment] = {texture, level, texture->target, layer};
  return true;
}

void Context::InvalidateFramebuffer(uint32_t target, const std::vector<uint32_t>& attachments) {
  // The lost test is left to the callee. The size is the canvas's even when another framebuffer is
  // bound, which does no harm as the callee looks just at its sign.
  InvalidateSubFramebuffer(target, attachments, 0, 0, width_, height_);
}

void Context::InvalidateSubFramebuffer(uint32_t target, const std::vector<uint32_t>& attachments,
                                       int32_t, int32_t, int32_t width, int32_t height) {
  if (lost_) {
    return;
  }
  if (!ValidFramebufferTarget(target)) {
    SetError(kInvalidEnum);
    return;
  }
  // The names accepted depend on what is bound: the canvas's COLOR is refused on a page's
  // framebuffer unless ValidAttachment takes it, and attachment points are refused on the canvas.
  const bool own = FramebufferFor(target) != nullptr;
  for (uint32_t attachment : attachments) {
    // COLOR, DEPTH, STENCIL name the canvas's; attachment points a page's.
    const bool ok = own ? ValidAttachment(attachment)
                        : attachment == 0x1800 || attachment == 0x1801 || attachment == 0x1802;
    if (!ok) {
      SetError(kInvalidEnum);
      return;
    }
  }
  if (width < 0 || height < 0) {
    SetError(kInvalidValue);
  }
  // The contents stay: invalidating is a hint.
}

void Context::ReadBuffer(uint32_t src) {
  if (lost_) {
    return;
  }
  Framebuffer* read = read_framebuffer_.get();
  // Sixteen attachment names are recognised as enums, whatever number can be used. A value outside
  // them is INVALID_ENUM; a recognised name that does not fit the bound framebuffer becomes
  // INVALID_OPERATION further down.
  if (src != 0 && src != kBack &&
      (src < kColorAttachment0 || src >= kColorAttachment0 + 16)) {
    SetError(kInvalidEnum);
    return;
  }
  if (!read) {
    if (src != 0 && src != kBack) {
      SetError(kInvalidOperation);
      return;
    }
    default_read_buffer_ = src;
    return;
  }
  // BACK exists on the canvas alone, and attachments beyond kMaxDrawBuffers cannot be read from.
  // NONE (0) passes and is stored.
  if (src == kBack || src >= kColorAttachment0 + kMaxDrawBuffers) {
    SetError(kInvalidOperation);
    return;
  }
  read->read_buffer = src;
}

void Context::DrawBuffers(const std::vector<uint32_t>& buffers) {
  if (lost_) {
    return;
  }
  if (!framebuffer_) {
    // The canvas: one buffer, BACK or NONE.
    if (buffers.size() != 1 || (buffers[0] != kBack && buffers[0] != 0)) {
      // More entries than could fit in any case is INVALID_VALUE; a list that is merely wrong for
      // the canvas, such as an empty one or COLOR_ATTACHMENT0, is INVALID_OPERATION.
      SetError(buffers.size() > kMaxDrawBuffers ? kInvalidValue : kInvalidOperation);
      return;
    }
    default_draw_buffer_ = buffers[0];
    return;
  }
  if (buffers.size() > kMaxDrawBuffers) {
    SetError(kInvalidValue);
    return;
  }
  // Collected apart so that a bad entry leaves the framebuffer's list unchanged. Entries the page
  // did not give stay 0, so an empty list turns the outputs off.
  std::array<uint32_t, kMaxDrawBuffers> chosen = {0, 0, 0, 0};
  for (size_t i = 0; i < buffers.size(); ++i) {
    // The i-th is COLOR_ATTACHMENTi or NONE.
    if (buffers[i] != 0 && buffers[i] != kColorAttachment0 + i) {
      SetError(buffers[i] == kBack || (buffers[i] >= kColorAttachment0 &&
                                       buffers[i] < kColorAttachment0 + 16)
                   ? kInvalidOperation
                   : kInvalidEnum);
      return;
    }
    // Position and attachment must agree: {NONE, 0x8CE1} is accepted, as index 1 names attachment
    // 1, but {0x8CE1} was refused above because index 0 may name just 0x8CE0.
    chosen[i] = buffers[i];
  }
  framebuffer_->draw_buffers = chosen;
}

std::optional<std::vector<double>> Context::InternalformatSamples(uint32_t target,
                                                                  uint32_t internal_format,
                                                                  uint32_t pname) {
  if (target != kRenderbuffer) {
    SetError(kInvalidEnum);
    return std::nullopt;
  }
  const RenderableFormat* format = RenderableFormatOf(internal_format);
  if (!format || pname != 0x80A9) {  // SAMPLES
    SetError(kInvalidEnum);
    return std::nullopt;
  }
  // An empty list says that the format is valid but takes no samples; nullopt is kept for errors.
  if (!format->multisample) {
    return std::vector<double>{};
  }
  return std::vector<double>{kMaxSamples};
}

void Context::RenderbufferStorageMultisample(uint32_t target, int32_t samples,
                                             uint32_t internal_format, int32_t width,
                                             int32_t height) {
  if (lost_) {
    return;
  }
  const RenderableFormat* format = RenderableFormatOf(internal_format);
  if (target != kRenderbuffer || !format) {
    SetError(kInvalidEnum);
    return;
  }
  if (samples < 0 || width < 0 || height < 0 || width > 8192 || height > 8192) {
    SetError(kInvalidValue);
    return;
  }
  // Zero samples are accepted for each format in the table; a format marked as not multisampled
  // fails from 1 upwards.
  if (samples > kMaxSamples || (samples > 0 && !format->multisample)) {
    SetError(kInvalidOperation);
    return;
  }
  if (!renderbuffer_) {
    SetError(kInvalidOperation);
    return;
  }
  // No storage is allocated here: the renderbuffer records its size, sample count and format.
  renderbuffer_->width = width;
  renderbuffer_->height = height;
  renderbuffer_->samples = samples;
  renderbuffer_->format = internal_format;
}

// --- 3D and array textures -----------------------------------------------------------

void Context::TexStorage2D(uint32_t target, int32_t levels, uint32_t internal_format,
                           int32_t width, int32_t height) {
  if (lost_) {
    return;
  }
  if (target != kTexture2D && target != kTextureCubeMap) {
    SetError(kInvalidEnum);
    return;
  }
  // A 2D or cube texture is stored as depth 1. The target was checked first because TexStorage3D
  // accepts whatever target TextureSlot knows, and would not turn away the 3D ones.
  TexStorage3D(target, levels, internal_format, width, height, 1);
}

void Context::TexStorage3D(uint32_t target, int32_t levels, uint32_t internal_format,
                           int32_t width, int32_t height, int32_t depth) {
  if (lost_) {
    return;
  }
  const int slot = TextureSlot(target);
  if (slot < 0) {
    SetError(kInvalidEnum);
    return;
  }
  // A sized format only (the unsized ones are texImage's).
  if (!RenderableFormatOf(internal_format) && !SizedFormatKnown(internal_format)) {
    SetError(kInvalidEnum);
    return;
  }
  if (levels < 1 || width < 1 || height < 1 || depth < 1) {
    SetError(kInvalidValue);
    return;
  }
  // Depth counts for a 3D texture, whose depth shrinks from level to level. An array's layers do
  // not shrink, so they are left out and have their own limit below.
  const int32_t largest = std::max({width, height, target == kTexture3D ? depth : 1});
  const int32_t limit = target == kTexture3D ? kMax3DTextureSize : 8192;
  if (largest > limit || (target == kTexture2DArray && depth > kMaxArrayTextureLayers) ||
      (target == kTextureCubeMap && width != height)) {
    SetError(kInvalidValue);
    return;
  }
  // A full mip chain halves the largest side down to 1. For 256 by 64, log2 of 256 is 8, so 9
  // levels are allowed and 10 are INVALID_OPERATION.
  if (levels > static_cast<int32_t>(std::floor(std::log2(largest))) + 1) {
    SetError(kInvalidOperation);
    return;
  }
  Texture* texture = bound_texture(static_cast<int>(active_texture_), target);
  if (!texture || texture->immutable) {
    SetError(kInvalidOperation);
    return;
  }
  // From here on a second TexStorage call and TexImage3D are refused for this texture, which is
  // why the flag is set after the checks have passed.
  texture->immutable = true;
  texture->immutable_levels = levels;
  texture->width = width;
  texture->height = height;
  texture->depth = depth;
  texture->internal_format = internal_format;
  // Pixels from an earlier image are dropped first, since they would not match the new size.
  static_cast<void>(texture->SetRgba({}));
  // An RGBA8 2D texture keeps its (zeroed) pixels for texSubImage2D to fill.
  if (target == kTexture2D && (internal_format == 0x8058 || internal_format == 0x8051)) {
    // Four bytes per pixel, so the largest allowed texture, 8192 by 8192, takes 256 MiB. This is
    // why a refusal is reported as out of memory.
    if (!texture->SetRgba(std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0))) {
      SetError(kOutOfMemory);
    }
  }
}

void Context::TexImage3D(uint32_t target, int32_t level, int32_t internal_format, int32_t width,
                         int32_t height, int32_t depth, int32_t border, uint32_t format,
                         uint32_t type, std::optional<size_t> bytes, bool view_type_matches) {
  if (lost_) {
    return;
  }
  if (target != kTexture3D && target != kTexture2DArray) {
    SetError(kInvalidEnum);
    return;
  }
  const int bytes_per_pixel = CheckImageFormat(internal_format, format, type);
  // Zero bytes per pixel means the format was refused. No error is recorded here, so that is left
  // to CheckImageFormat.
  if (!bytes_per_pixel) {
    return;
  }
  // Depth formats are not 3D textures'.
  if (target == kTexture3D && (format == 0x1902 || format == 0x84F9)) {
    SetError(kInvalidOperation);
    return;
  }
  const int32_t limit = target == kTexture3D ? kMax3DTextureSize : 8192;
  if (level < 0 || level > 13 || width < 0 || height < 0 || depth < 0 || border != 0 ||
      width > limit || height > limit ||
      depth > (target == kTexture3D ? kMax3DTextureSize : kMaxArrayTextureLayers)) {
    SetError(kInvalidValue);
    return;
  }
  Texture* texture = bound_texture(static_cast<int>(active_texture_), target);
  if (!texture || texture->immutable) {
    SetError(kInvalidOperation);
    return;
  }
  // Without a value the page gives a size but no data, and the size checks below have nothing to
  // compare.
  if (bytes) {
    if (HasPixelBuffer(kPixelUnpackBuffer)) {
      SetError(kInvalidOperation);
      return;
    }
    // Each image's rows aligned, the last row of the last image unpadded.
    const uint64_t row = static_cast<uint64_t>(width) * bytes_per_pixel;
    // Rounds the row up to the unpack alignment. With 3 pixels of 3 bytes and alignment 4, the row
    // is 9 and the stride 12; a height and depth of 2 then need 12 * 3 + 9 = 45 bytes.
    const uint64_t stride = (row + unpack_alignment_ - 1) / unpack_alignment_ * unpack_alignment_;
    const uint64_t needed =
        depth == 0 || height == 0 || width == 0
            ? 0
            : stride * (static_cast<uint64_t>(height) * static_cast<uint64_t>(depth) - 1) + row;
    if (!view_type_matches || needed > *bytes) {
      SetError(kInvalidOperation);
      return;
    }
  }
  // Kept as its size: the rasteriser samples no 3D textures.
  if (level == 0) {
    // Level 0 sets the size that TexSubImage3D and CopyTexSubImage3D check against. Other levels
    // are validated and then leave no trace.
    texture->width = width;
    texture->height = height;
    texture->depth = depth;
    texture->internal_format = static_cast<uint32_t>(internal_format);
  }
}

void Context::TexSubImage3D(uint32_t target, int32_t level, int32_t xoffset, int32_t yoffset,
                            int32_t zoffset, int32_t width, int32_t height, int32_t depth,
                            uint32_t format, uint32_t type, std::optional<size_t> bytes,
                            bool view_type_matches) {
  if (lost_) {
    return;
  }
  if (target != kTexture3D && target != kTexture2DArray) {
    SetError(kInvalidEnum);
    return;
  }
  // Zero stands for a combination of format and type that is not known, and here, unlike in
  // TexImage3D, the error is recorded at this point.
  const int bytes_per_pixel = BytesPerPixel2Of(format, type);
  if (!bytes_per_pixel) {
    SetError(kInvalidEnum);
    return;
  }
  Texture* texture = bound_texture(static_cast<int>(active_texture_), target);
  if (!texture) {
    SetError(kInvalidOperation);
    return;
  }
  // The sums are made in 64 bits because an offset near the int32_t maximum plus a width would
  // overflow before it could be compared.
  if (level < 0 || xoffset < 0 || yoffset < 0 || zoffset < 0 || width < 0 || height < 0 ||
      depth < 0 || int64_t{xoffset} + width > texture->width ||
      int64_t{yoffset} + height > texture->height || int64_t{zoffset} + depth > texture->depth) {
    SetError(kInvalidValue);
    return;
  }
  // An update needs data, whereas TexImage3D accepts a call without any.
  if (!bytes) {
    SetError(kInvalidValue);
    return;
  }
  const uint64_t row = static_cast<uint64_t>(width) * bytes_per_pixel;
  const uint64_t stride = (row + unpack_alignment_ - 1) / unpack_alignment_ * unpack_alignment_;
  // The empty case is split off because height * depth - 1 would wrap to a huge number at 0. An
  // empty update therefore needs 0 bytes.
  const uint64_t needed = width == 0 || height == 0 || depth == 0
                              ? 0
                              : stride * (static_cast<uint64_t>(height) * depth - 1) + row;
  if (HasPixelBuffer(kPixelUnpackBuffer) || !view_type_matches || needed > *bytes) {
    SetError(kInvalidOperation);
  }
}

void Context::CopyTexSubImage3D(uint32_t target, int32_t level, int32_t xoffset, int32_t yoffset,
                                int32_t zoffset, int32_t, int32_t, int32_t width,
                                int32_t height) {
  if (lost_) {
    return;
  }
  if (target != kTexture3D && target != kTexture2DArray) {
    SetError(kInvalidEnum);
    return;
  }
  Texture* texture = bound_texture(static_cast<int>(active_texture_), target);
  if (!texture) {
    SetError(kInvalidOperation);
    return;
  }
  // The copy covers a single layer, so zoffset must itself name an existing one; there is no depth
  // to add. Once the checks pass, the texture stays as it was.
  if (level < 0 || xoffset < 0 || yoffset < 0 || zoffset < 0 || width < 0 || height < 0 ||
      int64_t{xoffset} + width > texture->width ||
      int64_t{yoffset} + height > texture->height || zoffset >= texture->depth) {
    SetError(kInvalidValue);
  }
}

// --- Programs and uniforms ----------------------------------------------------------

int32_t Context::GetFragDataLocation(Program* program, const std::string& name) {
  if (lost_ || !Validate(program)) {
    return -1;
  }
  if (!program->linked) {
    SetError(kInvalidOperation);
    return -1;
  }
  for (const auto& [output, location] : program->output_locations) {
    if (output == name) {
      return location;
    }
  }
  // A name that is not an output is an ordinary answer and records no error, unlike the unlinked
  // program above, although both return -1.
  return -1;
}

uint32_t Context::UniformBlockIndex(Program* program, const std::string& name) {
  if (lost_ || !Validate(program)) {
    return kInvalidIndex;
  }
  if (!program->linked) {
    SetError(kInvalidOperation);
    return kInvalidIndex;
  }
  for (size_t i = 0; i < program->blocks.size(); ++i) {
    if (program->blocks[i].block.name == name) {
      // The index is the block's position in the program's list, and it is what UniformBlockAt and
      // UniformBlockBinding expect back.
      return static_cast<uint32_t>(i);
    }
  }
  return kInvalidIndex;
}

const Program::Block* Context::UniformBlockAt(Program* program, uint32_t index) {
  if (lost_ || !Validate(program)) {
    return nullptr;
  }
  if (!program->linked) {
    SetError(kInvalidOperation);
    return nullptr;
  }
  if (index >= program->blocks.size()) {
    SetError(kInvalidValue);
    return nullptr;
  }
  // Borrowed from the program's list, so it is not to be kept once that list may change.
  return &program->blocks[index];
}

void Context::UniformBlockBinding(Program* program, uint32_t index, uint32_t binding) {
  if (lost_ || !Validate(program)) {
    return;
  }
  if (!program->linked) {
    SetError(kInvalidOperation);
    return;
  }
  // The binding is held to the same limit as the index in BindBufferRange, so a block can refer
  // just to a uniform binding point that exists.
  if (index >= program->blocks.size() || binding >= kMaxUniformBufferBindings) {
    SetError(kInvalidValue);
    return;
  }
  program->blocks[index].binding = binding;
}

namespace {

// The number of values a list's part from `offset` holds (`length`, or 0:
// to its end); nothing past the list's end.
std::optional<size_t> PartLength(size_t size, uint64_t offset, uint32_t length) {
  // The offset is tested first, so size - offset cannot wrap. For 10 values and offset 4, length 6
  // fits and length 7 does not.
  if (offset > size || (length && length > size - offset)) {
    return std::nullopt;
  }
  // With 10 values and offset 4, length 0 gives 6. An offset of exactly 10 is allowed and gives 0.
  return length ? length : size - static_cast<size_t>(offset);
}

}  // namespace

// The shared end of the uniform array setters. Values travel as double, which holds float, int32_t
// and uint32_t exactly, so one path serves the three types.
void Context::SetUniformArray(UniformLocation* location, int components, bool integer,
                              const std::vector<double>& values, uint64_t offset,
                              uint32_t length) {
  if (lost_) {
    return;
  }
  const std::optional<size_t> count = PartLength(values.size(), offset, length);
  if (!count) {
    // A bad part is reported when there is a location to set; with a null location the call stays
    // silent.
    if (location) {
      SetError(kInvalidValue);
    }
    return;
  }
  SetUniform(location, components, integer, values.data() + offset, *count);
}

void Context::SetUniformMatrix(UniformLocation* location, int columns, int rows, bool transpose,
                               const std::vector<float>& values, uint64_t offset,
                               uint32_t length) {
  if (lost_) {
    return;
  }
  const std::optional<size_t> part = PartLength(values.size(), offset, length);
  if (!part) {
    if (location) {
      SetError(kInvalidValue);
    }
    return;
  }
  const size_t count = *part;
  const size_t n = static_cast<size_t>(columns) * rows;
  // A copy is made even without a transpose, since SetMatrixUniform is given doubles and the
  // page's values are floats.
  std::vector<double> ordered(values.begin() + static_cast<ptrdiff_t>(offset),
                              values.begin() + static_cast<ptrdiff_t>(offset + count));
  // An incomplete last matrix is passed on in its given order, because the loop below would read
  // beyond the end of the part.
  if (transpose && count % n == 0) {
    // Kept column by column, as GL keeps them.
    for (size_t m = 0; m < count; m += n) {
      for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
          // For 2 columns and 3 rows the page's row-by-row a b, c d, e f becomes a c e, b d f. The
          // target steps by rows within a column, the source by columns within a row.
          ordered[m + c * rows + r] = values[offset + m + r * columns + c];
        }
      }
    }
  }
  SetMatrixUniform(location, columns, rows, ordered);
}

// Pasting `n` onto UNIFORM_UI_VALUES_ picks the list of components. Offset 0 and length 0 then
// select the whole of it in PartLength.
#define UNIFORM_UI_N(name, n, ...)                                    \
  void Context::name(UniformLocation* location, __VA_ARGS__) {        \
    const std::vector<double> values = {UNIFORM_UI_VALUES_##n};       \
    SetUniformArray(location, n, true, values, 0, 0);                 \
  }
// These lists name x, y, z and w directly, so the parameters in the uses below must carry exactly
// those names. Each longer list extends the shorter one.
#define UNIFORM_UI_VALUES_1 static_cast<double>(x)
#define UNIFORM_UI_VALUES_2 UNIFORM_UI_VALUES_1, static_cast<double>(y)
#define UNIFORM_UI_VALUES_3 UNIFORM_UI_VALUES_2, static_cast<double>(z)
#define UNIFORM_UI_VALUES_4 UNIFORM_UI_VALUES_3, static_cast<double>(w)
UNIFORM_UI_N(Uniform1ui, 1, uint32_t x)
UNIFORM_UI_N(Uniform2ui, 2, uint32_t x, uint32_t y)
UNIFORM_UI_N(Uniform3ui, 3, uint32_t x, uint32_t y, uint32_t z)
UNIFORM_UI_N(Uniform4ui, 4, uint32_t x, uint32_t y, uint32_t z, uint32_t w)
#undef UNIFORM_UI_N
#undef UNIFORM_UI_VALUES_1
#undef UNIFORM_UI_VALUES_2
#undef UNIFORM_UI_VALUES_3
#undef UNIFORM_UI_VALUES_4

#define UNIFORM_VECTOR_AT(name, element, n, integer)                                     \
  void Context::name(UniformLocation* location, const std::vector<element>& v,           \
                     uint64_t offset, uint32_t length) {                                  \
    SetUniformArray(location, n, integer, std::vector<double>(v.begin(), v.end()), offset, \
                    length);                                                              \
  }
UNIFORM_VECTOR_AT(Uniform1uiv, uint32_t, 1, true)
UNIFORM_VECTOR_AT(Uniform2uiv, uint32_t, 2, true)
UNIFORM_VECTOR_AT(Uniform3uiv, uint32_t, 3, true)
UNIFORM_VECTOR_AT(Uniform4uiv, uint32_t, 4, true)
UNIFORM_VECTOR_AT(Uniform1fvAt, float, 1, false)
UNIFORM_VECTOR_AT(Uniform2fvAt, float, 2, false)
UNIFORM_VECTOR_AT(Uniform3fvAt, float, 3, false)
UNIFORM_VECTOR_AT(Uniform4fvAt, float, 4, false)
UNIFORM_VECTOR_AT(Uniform1ivAt, int32_t, 1, true)
UNIFORM_VECTOR_AT(Uniform2ivAt, int32_t, 2, true)
UNIFORM_VECTOR_AT(Uniform3ivAt, int32_t, 3, true)
UNIFORM_VECTOR_AT(Uniform4ivAt, int32_t, 4, true)
#undef UNIFORM_VECTOR_AT

#define UNIFORM_MATRIX_AT(name, columns, rows)                                             \
  void Context::name(UniformLocation* location, bool transpose, const std::vector<float>& v, \
                     uint64_t offset, uint32_t length) {                                    \
    SetUniformMatrix(location, columns, rows, transpose, v, offset, length);                \
  }
UNIFORM_MATRIX_AT(UniformMatrix2fvAt, 2, 2)
UNIFORM_MATRIX_AT(UniformMatrix3fvAt, 3, 3)
UNIFORM_MATRIX_AT(UniformMatrix4fvAt, 4, 4)
UNIFORM_MATRIX_AT(UniformMatrix2x3fv, 2, 3)
UNIFORM_MATRIX_AT(UniformMatrix3x2fv, 3, 2)
UNIFORM_MATRIX_AT(UniformMatrix2x4fv, 2, 4)
UNIFORM_MATRIX_AT(UniformMatrix4x2fv, 4, 2)
UNIFORM_MATRIX_AT(UniformMatrix3x4fv, 3, 4)
UNIFORM_MATRIX_AT(UniformMatrix4x3fv, 4, 3)
#undef UNIFORM_MATRIX_AT

// --- Vertex attributes and draws -------------------------------------------------------

void Context::VertexAttribI4i(uint32_t index, int32_t x, int32_t y, int32_t z, int32_t w) {
  // The components are handed on as floats, which hold integers exactly up to 16777216 in
  // magnitude.
  const float values[] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                          static_cast<float>(w)};
  SetVertexAttrib(index, values, 4);
}
void Context::VertexAttribI4iv(uint32_t index, const std::vector<int32_t>& values) {
  if (!lost_ && values.size() < 4) {
    SetError(kInvalidValue);
    return;
  }
  VertexAttribI4i(index, values[0], values[1], values[2], values[3]);
}
void Context::VertexAttribI4ui(uint32_t index, uint32_t x, uint32_t y, uint32_t z, uint32_t w) {
  const float values[] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                          static_cast<float>(w)};
  SetVertexAttrib(index, values, 4);
}
void Context::VertexAttribI4uiv(uint32_t index, const std::vector<uint32_t>& values) {
  if (!lost_ && values.size() < 4) {
    SetError(kInvalidValue);
    return;
  }
  VertexAttribI4ui(index, values[0], values[1], values[2], values[3]);
}

bool Context::VertexAttribIPointer(uint32_t index, int32_t size, uint32_t type, int32_t stride,
                                   int64_t offset) {
  if (lost_) {
    return false;
  }
  // Integer types only.
  if (type != 0x1400 && type != 0x1401 && type != 0x1402 && type != 0x1403 && type != 0x1404 &&
      type != 0x1405) {
    // A bad index or size takes precedence over a bad type: with a non-integer type, size 4 gives
    // INVALID_ENUM but size 5 gives INVALID_VALUE.
    if (index < kMaxVertexAttribs && size >= 1 && size <= 4) {
      SetError(kInvalidEnum);
    } else {
      SetError(kInvalidValue);
    }
    return false;
  }
  if (!VertexAttribPointer(index, size, type, false, stride, offset)) {
    return false;
  }
  // Set after VertexAttribPointer has accepted the call, so a refused one does not change how the
  // attribute is read.
  vertex_array_->attribs[index].integer = true;
  return true;
}

void Context::VertexAttribDivisor(uint32_t index, uint32_t divisor) {
  if (lost_) {
    return;
  }
  if (index >= kMaxVertexAttribs) {
    SetError(kInvalidValue);
    return;
  }
  // Kept in the bound vertex array, so the divisor comes and goes with BindVertexArray.
  vertex_array_->attribs[index].divisor = divisor;
}

std::optional<std::string> Context::DrawArraysInstanced(uint32_t mode, int32_t first,
                                                        int32_t count, int32_t instances) {
  if (lost_) {
    return std::nullopt;
  }
  if (instances < 0) {
    SetError(kInvalidValue);
    return std::nullopt;
  }
  if (mode > 6) {
    SetError(kInvalidEnum);
    return std::nullopt;
  }
  if (first < 0 || count < 0) {
    SetError(kInvalidValue);
    return std::nullopt;
  }
  // Multiplied in 64 bits: 100000 vertices by 100000 instances is 10^10, which an int32_t cannot
  // hold and which could slip under the limit after overflowing.
  if (int64_t{count} * instances > kMaxDrawVertices) {
    SetError(kInvalidOperation);
    return "drawArraysInstanced: more vertices than the rasteriser draws at once";
  }
  std::vector<uint32_t> indices(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    // An array draw is turned into an indexed one so that Draw has a single input form: first 5
    // and count 3 give 5, 6, 7. The unsigned sum of two non-negative int32_t values cannot wrap.
    indices[i] = static_cast<uint32_t>(first) + static_cast<uint32_t>(i);
  }
  // Zero instances is a valid call that draws nothing, so it returns after the checks without a
  // message.
  return instances == 0 ? std::nullopt : Draw(mode, indices, instances);
}

std::optional<std::string> Context::DrawElementsInstanced(uint32_t mode, int32_t count,
                                                          uint32_t type, int64_t offset,
                                                          int32_t instances) {
  if (lost_) {
    return std::nullopt;
  }
  if (instances < 0) {
    SetError(kInvalidValue);
    return std::nullopt;
  }
  if (mode > 6) {
    SetError(kInvalidEnum);
    return std::nullopt;
  }
  std::optional<std::vector<uint32_t>> indices = ReadIndices(count, type, offset);
  // No error is recorded here when the indices cannot be read; that is left to ReadIndices.
  if (!indices) {
    return std::nullopt;
  }
  if (int64_t{count} * instances > kMaxDrawVertices) {
    SetError(kInvalidOperation);
    return "drawElementsInstanced: more vertices than the rasteriser draws at once";
  }
  return instances == 0 ? std::nullopt : Draw(mode, *indices, instances);
}

std::optional<std::string> Context::DrawRangeElements(uint32_t mode, uint32_t start,
                                                      uint32_t end, int32_t count, uint32_t type,
                                                      int64_t offset) {
  if (lost_) {
    return std::nullopt;
  }
  // The order of the two bounds is the one thing checked about the range; an index outside it is
  // not refused here.
  if (end < start) {
    SetError(kInvalidValue);
    return std::nullopt;
  }
  // The range is a promise about the indices; the draw reads them anyway.
  return DrawElements(mode, count, type, offset);
}

void Context::ClearBufferfv(uint32_t buffer, int32_t drawbuffer, const std::vector<float>& values,
                            uint64_t offset) {
  if (lost_) {
    return;
  }
  const size_t needed = buffer == 0x1800 ? 4 : 1;  // COLOR: four, DEPTH: one
  if (buffer != 0x1800 && buffer != 0x1801) {
    SetError(kInvalidEnum);
    return;
  }
  // The order of the tests matters: values.size() - offset is reached after the offset is known to
  // fit, so it cannot wrap. For COLOR, 6 values with offset 3 leave 3 where 4 are needed, which is
  // INVALID_VALUE.
  if (drawbuffer < 0 || (buffer == 0x1800 ? drawbuffer >= kMaxDrawBuffers : drawbuffer != 0) ||
      offset > values.size() || values.size() - offset < needed) {
    SetError(kInvalidValue);
    return;
  }
  // Depth, a page's framebuffer, draw buffers past the first and a canvas set to NONE are accepted
  // without effect or error.
  if (buffer != 0x1800 || framebuffer_ || drawbuffer != 0 || default_draw_buffer_ == 0) {
    return;
  }
  // The canvas's colour, as clear() with these values.
  float saved[4];
  // Clear takes its colour from clear_color_, so the page's own clear colour is put aside and
  // restored afterwards; otherwise its next clear() would use the values of this call.
  std::copy(std::begin(clear_color_), std::end(clear_color_), saved);
  ClearColor(values[offset], values[offset + 1], values[offset + 2], values[offset + 3]);
  Clear(0x4000);
  std::copy(std::begin(saved), std::end(saved), clear_color_);
}

void Context::ClearBufferiv(uint32_t buffer, int32_t drawbuffer, const std::vector<int32_t>& values,
                            uint64_t offset) {
  if (lost_) {
    return;
  }
  if (buffer != 0x1800 && buffer != 0x1802) {
    SetError(kInvalidEnum);
    return;
  }
  const size_t needed = buffer == 0x1800 ? 4 : 1;
  // Same tests as in ClearBufferfv, with STENCIL in the place of DEPTH as the buffer that takes
  // one value and draw buffer 0.
  if (drawbuffer < 0 || (buffer == 0x1800 ? drawbuffer >= kMaxDrawBuffers : drawbuffer != 0) ||
      offset > values.size() || values.size() - offset < needed) {
    SetError(kInvalidValue);
    return;
  }
  // The canvas's colour buffer is not of integers.
  if (buffer == 0x1800 && !framebuffer_) {
    SetError(kInvalidOperation);
  }
}

void Context::ClearBufferuiv(uint32_t buffer, int32_t drawbuffer,
                             const std::vector<uint32_t>& values, uint64_t offset) {
  if (lost_) {
    return;
  }
  if (buffer != 0x1800) {
    SetError(kInvalidEnum);
    return;
  }
  if (drawbuffer < 0 || drawbuffer >= kMaxDrawBuffers || offset > values.size() ||
      values.size() - offset < 4) {
    SetError(kInvalidValue);
    return;
  }
  // A page's framebuffer passes without being written to, as in ClearBufferiv.
  if (!framebuffer_) {
    SetError(kInvalidOperation);
  }
}

// The depth and stencil values have no names because nothing is cleared: the call checks its
// arguments and ends.
void Context::ClearBufferfi(uint32_t buffer, int32_t drawbuffer, float, int32_t) {
  if (lost_) {
    return;
  }
  if (buffer != 0x84F9) {  // DEPTH_STENCIL
    SetError(kInvalidEnum);
    return;
  }
  if (drawbuffer != 0) {
    SetError(kInvalidValue);
  }
}

}  // namespace content::gl
