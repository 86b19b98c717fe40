/*
 * Runs one WebGL 1 or 2 context in software: entry points check their arguments, record the first
 * GL error and store state, and Draw later reads that state to run the shaders and write RGBA
 * bytes into the drawing buffer. Objects carry the id of the context that made them, which
 * Validate compares before use. A shader goes through CompileShader and then LinkProgram, which
 * puts the code, locations and uniform storage into the program that UseProgram makes current.
 * Texture uploads end in StoreImage, whose texels Sample reads back. While the context is lost,
 * creating, binding and drawing return early; RestoreContext takes a new id, so older objects no
 * longer validate.
 */
#include "renderer/frame/webgl_context.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace content::gl {
namespace {

// GL enums the state checks name.
constexpr uint32_t kArrayBuffer = 0x8892;
constexpr uint32_t kElementArrayBuffer = 0x8893;
constexpr uint32_t kStaticDraw = 0x88E4;
constexpr uint32_t kStreamDraw = 0x88E0;
constexpr uint32_t kDynamicDraw = 0x88E8;
constexpr uint32_t kTexture2D = 0x0DE1;
constexpr uint32_t kTextureCubeMap = 0x8513;
constexpr uint32_t kCubeMapPositiveX = 0x8515;
constexpr uint32_t kCubeMapNegativeZ = 0x851A;
constexpr uint32_t kTexture0 = 0x84C0;
constexpr uint32_t kFramebuffer = 0x8D40;
constexpr uint32_t kRenderbuffer = 0x8D41;
constexpr uint32_t kVertexShader = 0x8B31;
constexpr uint32_t kFragmentShader = 0x8B30;
constexpr uint32_t kColorBufferBit = 0x4000;
constexpr uint32_t kDepthBufferBit = 0x0100;
constexpr uint32_t kStencilBufferBit = 0x0400;
constexpr uint32_t kScissorTest = 0x0C11;
constexpr uint32_t kDither = 0x0BD0;
constexpr uint32_t kRgba = 0x1908;
constexpr uint32_t kRgb = 0x1907;
constexpr uint32_t kAlpha = 0x1906;
constexpr uint32_t kLuminance = 0x1909;
constexpr uint32_t kLuminanceAlpha = 0x190A;
constexpr uint32_t kUnsignedByte = 0x1401;
constexpr uint32_t kByte = 0x1400;
constexpr uint32_t kShort = 0x1402;
constexpr uint32_t kUnsignedShort = 0x1403;
constexpr uint32_t kUnsignedInt = 0x1405;
constexpr uint32_t kFloat = 0x1406;
constexpr uint32_t kUnsignedShort565 = 0x8363;
constexpr uint32_t kUnsignedShort4444 = 0x8033;
constexpr uint32_t kUnsignedShort5551 = 0x8034;
constexpr uint32_t kFramebufferComplete = 0x8CD5;
constexpr uint32_t kFramebufferUnsupported = 0x8CDD;
constexpr uint32_t kFramebufferIncompleteMissingAttachment = 0x8CD7;
constexpr uint32_t kColorAttachment0 = 0x8CE0;
constexpr uint32_t kDepthAttachment = 0x8D00;
constexpr uint32_t kStencilAttachment = 0x8D20;
constexpr uint32_t kDepthStencilAttachment = 0x821A;
constexpr uint32_t kMaxTextureSize = 8192;

// The capabilities accepted in both versions. Enable, Disable and IsEnabled answer INVALID_ENUM
// for a value outside these lists, and StateParameter uses the same lists, through IsCap, to
// answer a capability's name with its flag.
constexpr uint32_t kCaps[] = {0x0BE2, 0x0B44, 0x0B71, kDither, 0x8037, 0x809E,
                              0x80A0, kScissorTest, 0x0B90};
// WebGL 2's: RASTERIZER_DISCARD, PRIMITIVE_RESTART_FIXED_INDEX.
constexpr uint32_t kCaps2[] = {0x8C89, 0x8D69};

uint64_t NextContextId() {
  // Ids are never reused, so a freed context's objects match no new one.
  static std::atomic<uint64_t> next{1};
  // The atomic post-increment gives distinct ids even to contexts made on different threads. The
  // first id is 1.
  return next++;
}

bool IsCap(uint32_t cap, bool webgl2) {
  return std::find(std::begin(kCaps), std::end(kCaps), cap) != std::end(kCaps) ||
         (webgl2 && std::find(std::begin(kCaps2), std::end(kCaps2), cap) != std::end(kCaps2));
}

bool IsBlendEquation(uint32_t mode, bool webgl2) {
  // WebGL 2 adds MIN and MAX.
  return mode == 0x8006 || mode == 0x800A || mode == 0x800B ||
         (webgl2 && (mode == 0x8007 || mode == 0x8008));
}
// The accepted factors are 0, 1 and two closed ranges. The second range holds the constant colour
// and constant alpha factors that BlendFuncSeparate must tell apart.
bool IsBlendFactor(uint32_t factor) {
  return factor <= 1 || (factor >= 0x0300 && factor <= 0x0308) ||
         (factor >= 0x8001 && factor <= 0x8004);
}
bool IsComparison(uint32_t func) {
  return func >= 0x0200 && func <= 0x0207;
}
bool IsFace(uint32_t face) {
  return face == 0x0404 || face == 0x0405 || face == 0x0408;
}
bool IsStencilOp(uint32_t op) {
  return op == 0 || (op >= 0x1E00 && op <= 0x1E03) || op == 0x150A || op == 0x8507 ||
         op == 0x8508;
}

// Bytes per pixel of a texture or read format and type; 0 for an invalid
// pairing.
int BytesPerPixel(uint32_t format, uint32_t type) {
  int components = 0;
  switch (format) {
    case kAlpha: case kLuminance: components = 1; break;
    case kLuminanceAlpha: components = 2; break;
    case kRgb: components = 3; break;
    case kRgba: components = 4; break;
    default: return 0;
  }
  switch (type) {
    case kUnsignedByte: return components;
    // A packed type holds the whole pixel in one 16-bit unit, so the size is 2 whatever the number
    // of components, and it fits a single format: RGB with 565 gives 2, RGBA with 565 gives 0.
    case kUnsignedShort565: return format == kRgb ? 2 : 0;
    case kUnsignedShort4444:
    case kUnsignedShort5551: return format == kRgba ? 2 : 0;
    default: return 0;
  }
}

// The bytes `width` x `height` pixels take with rows aligned to
// `alignment`, the last row unpadded; nothing past any buffer's size.
std::optional<uint64_t> ImageBytes(int32_t width, int32_t height, int bytes_per_pixel,
                                   int32_t alignment) {
  // An empty image needs no bytes. Without this return a height of 0 would make `height - 1`
  // negative, and its conversion to unsigned a huge count of rows.
  if (width <= 0 || height <= 0) {
    return 0;
  }
  const uint64_t row = static_cast<uint64_t>(width) * bytes_per_pixel;
  // Rounds the row up to the alignment. For 3 x 2 pixels of 3 bytes at alignment 4, a row is 9
  // bytes and the stride 12, so the total is 12 + 9 = 21: the last row carries no padding.
  const uint64_t stride = (row + alignment - 1) / alignment * alignment;
  const uint64_t total = stride * static_cast<uint64_t>(height - 1) + row;
  return total;
}

// The binding point of an image target (TEXTURE_2D, or a cube map's
// face): nothing for another target.
std::optional<uint32_t> BindingOfImageTarget(uint32_t target) {
  if (target == kTexture2D) {
    return kTexture2D;
  }
  // Relies on the six cube faces having consecutive enum values; each of them maps to the one cube
  // map binding.
  if (target >= kCubeMapPositiveX && target <= kCubeMapNegativeZ) {
    return kTextureCubeMap;
  }
  return std::nullopt;
}

bool IsSamplerType(uint32_t type) {
  return type == 0x8B5E || type == 0x8B60 || type == 0x8B5F || type == 0x8B62 ||
         (type >= 0x8DC1 && type <= 0x8DD7);
}

uint8_t ToByte(double c) {
  c = std::isnan(c) ? 0 : std::clamp(c, 0.0, 1.0);
  return static_cast<uint8_t>(std::lround(c * 255));
}

}  // namespace

// --- Objects --------------------------------------------------------------

bool Texture::SetRgba(std::vector<uint8_t> rgba) {
  // The check is on growth alone: a texture holding 64 bytes that takes 256 asks the shared budget
  // for 192 more. Shrinking passes even when the budget is full. The subtraction on the right
  // cannot wrap while `used` stays within kMaxTextureBytes, which this check maintains. A refusal
  // changes neither the texels nor the budget.
  if (rgba.size() > rgba_.size() && rgba.size() - rgba_.size() > kMaxTextureBytes - budget_->used) {
    return false;
  }
  budget_->used = budget_->used - rgba_.size() + rgba.size();
  rgba_ = std::move(rgba);
  return true;
}

// Gives the texels' bytes back to the budget shared by the context's textures. A deleted texture
// that is still referenced somewhere goes on counting until its last reference goes.
Texture::~Texture() {
  budget_->used -= rgba_.size();
}

bool Buffer::Resize(size_t size) {
  // Same rule as for textures, with the buffers' own limit: just the growth is charged, and a
  // refusal leaves the old bytes and the budget as they were.
  if (size > bytes_.size() && size - bytes_.size() > kMaxBufferBytes - budget_->used) {
    return false;
  }
  budget_->used = budget_->used - bytes_.size() + size;
  // The old contents are dropped and the new store is zeros, which is what BufferData without data
  // leaves the page. shrink_to_fit then asks for spare capacity back, so that memory follows the
  // counted size when a large buffer becomes small.
  bytes_.assign(size, 0);
  bytes_.shrink_to_fit();
  return true;
}

// Returns the bytes to the budget when the last reference goes, not when the page deletes the
// buffer.
Buffer::~Buffer() {
  budget_->used -= bytes_.size();
}

Context::Context(Version version, int width, int height)
    : version_(version),
      id_(NextContextId()),
      width_(std::clamp(width, 0, kMaxDrawingBufferSize)),
      height_(std::clamp(height, 0, kMaxDrawingBufferSize)) {
  // Four bytes a pixel, transparent black. Row 0 is GL's bottom row, since WritePixel and
  // ReadPixels use y as the row index directly. The size was clamped in the initialisers, so a
  // negative width gives an empty buffer.
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  // The viewport and the scissor box start as the whole drawing buffer; their x and y are the
  // first two entries.
  viewport_[2] = scissor_[2] = width_;
  viewport_[3] = scissor_[3] = height_;
  // Dithering is the one capability GL starts enabled. The others have no entry in the map, and
  // readers take a missing entry as off.
  enabled_[kDither] = true;
  // The value a shader attribute has while its array is disabled; VertexAttrib calls replace it.
  for (auto& value : attrib_values_) {
    value = {0, 0, 0, 1};
  }
  // A vertex array is bound from the start, so the other methods dereference vertex_array_ without
  // a null check. The next statement does the same for transform feedback. Both take id_, which
  // the initialiser list has already set.
  default_vertex_array_ = vertex_array_ = base::MakeRefCounted<VertexArray>(id_);
  default_transform_feedback_ = transform_feedback_ =
      base::MakeRefCounted<TransformFeedback>(id_);
}

Context::~Context() = default;

// The first error stays until GetError reads it, and later ones are dropped. A method that calls a
// failing helper may therefore set its own error afterwards without hiding the helper's.
void Context::SetError(uint32_t error) {
  if (error_ == kNoError) {
    error_ = error;
  }
}

// `object` must not be null; callers that accept null go through ValidateOrNull. An object of
// another context is INVALID_OPERATION, and a deleted one of this context is INVALID_VALUE. The id
// is compared first, so a foreign object gives the same error whether or not it was deleted.
bool Context::Validate(const Object* object) {
  if (object->context_id() != id_) {
    SetError(kInvalidOperation);
    return false;
  }
  if (object->deleted) {
    SetError(kInvalidValue);
    return false;
  }
  return true;
}

// Null while the context is lost, with no error recorded. Buffers share one budget, as textures
// share another, so the limits hold for the context as a whole and not per object.
scoped_refptr<Buffer> Context::CreateBuffer() {
  return lost_ ? nullptr : base::MakeRefCounted<Buffer>(id_, budget_);
}
scoped_refptr<Framebuffer> Context::CreateFramebuffer() {
  return lost_ ? nullptr : base::MakeRefCounted<Framebuffer>(id_);
}
scoped_refptr<Program> Context::CreateProgram() {
  return lost_ ? nullptr : base::MakeRefCounted<Program>(id_);
}
scoped_refptr<Renderbuffer> Context::CreateRenderbuffer() {
  return lost_ ? nullptr : base::MakeRefCounted<Renderbuffer>(id_);
}
scoped_refptr<Shader> Context::CreateShader(uint32_t type) {
  if (lost_) {
    return nullptr;
  }
  if (type != kVertexShader && type != kFragmentShader) {
    SetError(kInvalidEnum);
    // Unlike the other creators, this one may also return null on a live context: the stage is
    // fixed at creation and an unknown one makes no object.
    return nullptr;
  }
  return base::MakeRefCounted<Shader>(id_, type);
}
scoped_refptr<Texture> Context::CreateTexture() {
  return lost_ ? nullptr : base::MakeRefCounted<Texture>(id_, texture_budget_);
}

// A delete of null or of a deleted object does nothing; another
// context's is INVALID_OPERATION.
#define DELETE_CHECKS(object)                                 \
  if (lost_ || !object || object->deleted) {                  \
    return;                                                   \
  }                                                           \
  if (object->context_id() != id_) {                          \
    SetError(kInvalidOperation);                              \
    return;                                                   \
  }                                                           \
  object->deleted = true

// Deleting sets the flag and undoes the bindings named below. The bytes live on while something
// still refers to the buffer, for instance a vertex array that is not bound now.
void Context::DeleteBuffer(Buffer* buffer) {
  DELETE_CHECKS(buffer);
  if (array_buffer_.get() == buffer) {
    array_buffer_ = nullptr;
  }
  // Unbound from the context's targets and the bound vertex array (other
  // vertex arrays keep it, as GL has it).
  if (vertex_array_->element_array_buffer.get() == buffer) {
    vertex_array_->element_array_buffer = nullptr;
  }
  for (VertexAttribArray& attrib : vertex_array_->attribs) {
    if (attrib.buffer.get() == buffer) {
      attrib.buffer = nullptr;
    }
  }
  // The map entry stays, with a null reference. bound_buffer answers null for such an entry just
  // as for a missing one.
  for (auto& [target, bound] : buffers_) {
    if (bound.get() == buffer) {
      bound = nullptr;
    }
  }
  // An indexed binding is reset as a whole, so the range it named goes with the buffer.
  for (IndexedBuffer& binding : uniform_buffers_) {
    if (binding.buffer.get() == buffer) {
      binding = IndexedBuffer();
    }
  }
  for (IndexedBuffer& binding : transform_feedback_->buffers) {
    if (binding.buffer.get() == buffer) {
      binding = IndexedBuffer();
    }
  }
}
// With the binding gone, drawing goes to the canvas again, because a null framebuffer_ stands for
// the canvas's own buffer in Draw, Clear and ReadPixels.
void Context::DeleteFramebuffer(Framebuffer* framebuffer) {
  DELETE_CHECKS(framebuffer);
  if (framebuffer_.get() == framebuffer) {
    framebuffer_ = nullptr;
  }
  if (read_framebuffer_.get() == framebuffer) {
    read_framebuffer_ = nullptr;
  }
}
void Context::DeleteProgram(Program* program) {
  DELETE_CHECKS(program);
  // The current program stays in use until another is.
}
void Context::DeleteRenderbuffer(Renderbuffer* renderbuffer) {
  DELETE_CHECKS(renderbuffer);
  if (renderbuffer_.get() == renderbuffer) {
    renderbuffer_ = nullptr;
  }
  // Detaches the renderbuffer from the framebuffers bound now; one that is not bound keeps its
  // attachment and so keeps the object alive. When both names hold the same framebuffer, the
  // second pass finds nothing left to erase.
  for (Framebuffer* bound : {framebuffer_.get(), read_framebuffer_.get()}) {
    if (bound) {
      std::erase_if(bound->attachments,
                    [&](const auto& entry) { return entry.second.object.get() == renderbuffer; });
    }
  }
}
// Sets the flag and nothing else. A program the shader is attached to keeps its reference, so
// LinkProgram can still use the compiled result.
void Context::DeleteShader(Shader* shader) {
  DELETE_CHECKS(shader);
}
void Context::DeleteTexture(Texture* texture) {
  DELETE_CHECKS(texture);
  // The texture is unbound from every unit and target, not just from the active unit, because it
  // may be bound in several places at once.
  for (scoped_refptr<Texture>& bound : textures_) {
    if (bound.get() == texture) {
      bound = nullptr;
    }
  }
  for (Framebuffer* bound : {framebuffer_.get(), read_framebuffer_.get()}) {
    if (bound) {
      std::erase_if(bound->attachments,
                    [&](const auto& entry) { return entry.second.object.get() == texture; });
    }
  }
}
#undef DELETE_CHECKS

// isX: false for null, deleted, another context's or never bound (for
// buffers, textures, renderbuffers and framebuffers), and while lost.
bool Context::IsBuffer(Buffer* buffer) const {
  // `target` is 0 until the first successful bind, so it also records whether the buffer was ever
  // bound. Textures use their target the same way; framebuffers and renderbuffers have bound_once
  // for it.
  return !lost_ && buffer && buffer->context_id() == id_ && !buffer->deleted && buffer->target;
}
bool Context::IsFramebuffer(Framebuffer* framebuffer) const {
  return !lost_ && framebuffer && framebuffer->context_id() == id_ && !framebuffer->deleted &&
         framebuffer->bound_once;
}
bool Context::IsProgram(Program* program) const {
  return !lost_ && program && program->context_id() == id_ && !program->deleted;
}
bool Context::IsRenderbuffer(Renderbuffer* renderbuffer) const {
  return !lost_ && renderbuffer && renderbuffer->context_id() == id_ && !renderbuffer->deleted &&
         renderbuffer->bound_once;
}
bool Context::IsShader(Shader* shader) const {
  return !lost_ && shader && shader->context_id() == id_ && !shader->deleted;
}
bool Context::IsTexture(Texture* texture) const {
  return !lost_ && texture && texture->context_id() == id_ && !texture->deleted && texture->target;
}

bool Context::IsBufferTarget(uint32_t target) const {
  if (target == kArrayBuffer || target == kElementArrayBuffer) {
    return true;
  }
  // COPY_READ, COPY_WRITE, PIXEL_PACK, PIXEL_UNPACK, TRANSFORM_FEEDBACK and
  // UNIFORM buffers.
  return webgl2() && (target == 0x8F36 || target == 0x8F37 || target == 0x88EB ||
                      target == 0x88EC || target == 0x8C8E || target == 0x8A11);
}

// Decides whether `buffer` may be bound to `target` and, on its first bind, fixes its kind. The
// caller must have checked that `target` is a buffer target. Null unbinds and fits every target.
bool Context::TakeBufferTarget(uint32_t target, Buffer* buffer) {
  if (!buffer) {
    return true;
  }
  // A buffer is an index buffer or a buffer of other data for life (WebGL
  // 1: of its first target); the copy targets take either.
  const bool copy = target == 0x8F36 || target == 0x8F37;
  if (!webgl2()) {
    if (buffer->target && buffer->target != target) {
      SetError(kInvalidOperation);
      return false;
    }
  } else if (buffer->target && !copy &&
             (buffer->target == kElementArrayBuffer) != (target == kElementArrayBuffer)) {
    SetError(kInvalidOperation);
    return false;
  }
  // A buffer first seen at a copy target becomes one of other data, so binding it to
  // ELEMENT_ARRAY_BUFFER later is refused. An index buffer may still be bound to a copy target and
  // keeps its kind.
  if (!buffer->target) {
    buffer->target = copy ? kArrayBuffer : target;
  }
  return true;
}

// The order matters: object, target, then kind. TakeBufferTarget marks the buffer, so it must not
// run for a target that is about to be refused. False means that nothing was bound.
bool Context::BindBuffer(uint32_t target, Buffer* buffer) {
  if (lost_ || !ValidateOrNull(buffer)) {
    return false;
  }
  if (!IsBufferTarget(target)) {
    SetError(kInvalidEnum);
    return false;
  }
  if (!TakeBufferTarget(target, buffer)) {
    return false;
  }
  if (target == kArrayBuffer) {
    array_buffer_ = buffer;
  } else if (target == kElementArrayBuffer) {
    // The index buffer binding belongs to the bound vertex array and changes with it. The other
    // bindings belong to the context.
    vertex_array_->element_array_buffer = buffer;
  } else {
    buffers_[target] = buffer;
  }
  return true;
}

// Reports no error: an unknown target and an empty one both answer null. BoundBufferFor is the
// form that tells them apart for the page.
Buffer* Context::bound_buffer(uint32_t target) const {
  if (target == kArrayBuffer) {
    return array_buffer_.get();
  }
  if (target == kElementArrayBuffer) {
    return vertex_array_->element_array_buffer.get();
  }
  auto found = buffers_.find(target);
  return found == buffers_.end() ? nullptr : found->second.get();
}

namespace {

// Binds a framebuffer or renderbuffer to its one target.
template <typename T>
bool BindToTarget(Context& context, uint32_t target, uint32_t expected, T* object,
                  scoped_refptr<T>& slot) {
  if (context.IsContextLost() || !context.ValidateOrNull(object)) {
    return false;
  }
  if (target != expected) {
    context.SetError(kInvalidEnum);
    return false;
  }
  // Set before the slot changes and never cleared here, so the object passes its is... query even
  // after it is unbound.
  if (object) {
    object->bound_once = true;
  }
  slot = object;
  return true;
}

}  // namespace

bool Context::ValidFramebufferTarget(uint32_t target) const {
  return target == kFramebuffer || (webgl2() && (target == 0x8CA8 || target == 0x8CA9));
}

// Expects a target ValidFramebufferTarget has accepted, since any value other than 0x8CA8 gets the
// drawing framebuffer. The result is a reference to the slot itself, and the slot may hold null.
scoped_refptr<Framebuffer>& Context::FramebufferFor(uint32_t target) {
  return target == 0x8CA8 ? read_framebuffer_ : framebuffer_;
}

bool Context::BindFramebuffer(uint32_t target, Framebuffer* framebuffer) {
  if (lost_ || !ValidateOrNull(framebuffer)) {
    return false;
  }
  if (!ValidFramebufferTarget(target)) {
    SetError(kInvalidEnum);
    return false;
  }
  if (framebuffer) {
    framebuffer->bound_once = true;
  }
  // FRAMEBUFFER binds both (WebGL 1 has only the one).
  if (target != 0x8CA8) {
    framebuffer_ = framebuffer;
  }
  // The version test keeps read_framebuffer_ null in WebGL 1, where a single binding serves both
  // uses.
  if (target != 0x8CA9 && webgl2()) {
    read_framebuffer_ = framebuffer;
  }
  return true;
}

bool Context::BindRenderbuffer(uint32_t target, Renderbuffer* renderbuffer) {
  return BindToTarget(*this, target, kRenderbuffer, renderbuffer, renderbuffer_);
}

bool Context::ValidTextureTarget(uint32_t target) const {
  return TextureSlot(target) >= 0;
}

// The place of a target among a unit's four binding slots, or -1 when this version has no such
// target. The 2D slot must stay 0, because Sample reads `unit * 4` directly.
int Context::TextureSlot(uint32_t target) const {
  switch (target) {
    case kTexture2D: return 0;
    case kTextureCubeMap: return 1;
    case 0x806F: return webgl2() ? 2 : -1;  // TEXTURE_3D
    case 0x8C1A: return webgl2() ? 3 : -1;  // TEXTURE_2D_ARRAY
    default: return -1;
  }
}

bool Context::BindTexture(uint32_t target, Texture* texture) {
  if (lost_ || !ValidateOrNull(texture)) {
    return false;
  }
  if (!ValidTextureTarget(target)) {
    SetError(kInvalidEnum);
    return false;
  }
  // A texture keeps the target of its first bind for life. Binding it to another is refused before
  // anything changes.
  if (texture && texture->target && texture->target != target) {
    SetError(kInvalidOperation);
    return false;
  }
  if (texture) {
    texture->target = target;
  }
  // The bindings lie in one array, four to a unit. A cube map bound while unit 2 is active goes to
  // 2 * 4 + 1 = 9.
  textures_[active_texture_ * 4 + TextureSlot(target)] = texture;
  return true;
}

// Only the target is checked. `unit` must be in range already, which holds for active_texture_
// because ActiveTexture refuses values past kTextureUnits.
Texture* Context::bound_texture(int unit, uint32_t target) const {
  const int slot = TextureSlot(target);
  return slot < 0 ? nullptr : textures_[unit * 4 + slot].get();
}

bool Context::UseProgram(Program* program) {
  if (lost_ || !ValidateOrNull(program)) {
    return false;
  }
  // A program must have linked to become current. Null is accepted and leaves no current program,
  // which Draw answers with INVALID_OPERATION.
  if (program && !program->linked) {
    SetError(kInvalidOperation);
    return false;
  }
  program_ = program;
  return true;
}

bool Context::AttachShader(Program* program, Shader* shader) {
  if (lost_ || !Validate(program) || !Validate(shader)) {
    return false;
  }
  // One shader per stage: the slot must be empty, so attaching the same shader twice fails as
  // well. To replace a shader, the page detaches the old one first.
  scoped_refptr<Shader>& slot = shader->type == kVertexShader ? program->vertex : program->fragment;
  if (slot) {
    SetError(kInvalidOperation);
    return false;
  }
  slot = shader;
  // Counts the programs that hold the shader; DetachShader takes one off again.
  ++shader->attached;
  return true;
}

bool Context::DetachShader(Program* program, Shader* shader) {
  if (lost_ || !Validate(program) || !Validate(shader)) {
    return false;
  }
  scoped_refptr<Shader>& slot = shader->type == kVertexShader ? program->vertex : program->fragment;
  // Covers an empty slot and one that holds a different shader of the same stage. In both cases
  // the count is left alone.
  if (slot.get() != shader) {
    SetError(kInvalidOperation);
    return false;
  }
  slot = nullptr;
  --shader->attached;
  return true;
}

bool Context::FramebufferRenderbuffer(uint32_t target, uint32_t attachment,
                                      uint32_t renderbuffer_target, Renderbuffer* renderbuffer) {
  if (lost_ || !ValidateOrNull(renderbuffer)) {
    return false;
  }
  if (!ValidFramebufferTarget(target) || renderbuffer_target != kRenderbuffer ||
      !ValidAttachment(attachment)) {
    SetError(kInvalidEnum);
    return false;
  }
  // No framebuffer bound means the canvas's own buffer, whose attachments the page cannot change.
  Framebuffer* framebuffer = FramebufferFor(target).get();
  if (!framebuffer) {
    SetError(kInvalidOperation);
    return false;
  }
  if (!renderbuffer) {
    framebuffer->attachments.erase(attachment);
  } else {
    // The assignment replaces whatever was attached at this point before, a texture included. The
    // zeros are the level, image target and layer, which a renderbuffer does not have.
    framebuffer->attachments[attachment] = {renderbuffer, 0, 0, 0};
  }
  return true;
}

bool Context::FramebufferTexture2D(uint32_t target, uint32_t attachment, uint32_t texture_target,
                                   Texture* texture, int32_t level) {
  if (lost_ || !ValidateOrNull(texture)) {
    return false;
  }
  const bool face = texture_target >= kCubeMapPositiveX && texture_target <= kCubeMapNegativeZ;
  if (!ValidFramebufferTarget(target) || (texture_target != kTexture2D && !face) ||
      !ValidAttachment(attachment)) {
    SetError(kInvalidEnum);
    return false;
  }
  // WebGL 1 attaches level 0 only; WebGL 2 any level a texture may have.
  if (level < 0 || (level != 0 && !webgl2()) || level > 13) {
    SetError(kInvalidValue);
    return false;
  }
  Framebuffer* framebuffer = FramebufferFor(target).get();
  if (!framebuffer) {
    SetError(kInvalidOperation);
    return false;
  }
  // A texture that was never bound has no target yet and passes. Otherwise a face needs a cube map
  // and TEXTURE_2D a 2D texture.
  if (texture && texture->target && texture->target != (face ? kTextureCubeMap : kTexture2D)) {
    SetError(kInvalidOperation);
    return false;
  }
  if (!texture) {
    framebuffer->attachments.erase(attachment);
  } else {
    // The image target is kept along with the level, so that an attachment records which face of a
    // cube map it is.
    framebuffer->attachments[attachment] = {texture, level, texture_target, 0};
  }
  return true;
}

bool Context::ValidAttachment(uint32_t attachment) const {
  if (attachment == kColorAttachment0 || attachment == kDepthAttachment ||
      attachment == kStencilAttachment || attachment == kDepthStencilAttachment) {
    return true;
  }
  // Attachment 0 was accepted above for both versions. WebGL 2 adds the numbers up to
  // kMaxDrawBuffers - 1.
  return webgl2() && attachment > kColorAttachment0 &&
         attachment < kColorAttachment0 + kMaxDrawBuffers;
}

// Describes one attribute array in the bound vertex array. The arguments are checked here; whether
// the buffer is long enough is checked in Draw, since the buffer may be resized in between.
bool Context::VertexAttribPointer(uint32_t index, int32_t size, uint32_t type, bool normalized,
                                  int32_t stride, int64_t offset) {
  if (lost_) {
    return false;
  }
  if (index >= kMaxVertexAttribs || size < 1 || size > 4 || stride < 0 || stride > 255 ||
      offset < 0) {
    SetError(kInvalidValue);
    return false;
  }
  int bytes = 0;
  switch (type) {
    case kByte: case kUnsignedByte: bytes = 1; break;
    case kShort: case kUnsignedShort: bytes = 2; break;
    case kFloat: bytes = 4; break;
    case 0x1404: case kUnsignedInt: case 0x140B: case 0x8D9F: case 0x8368:
      // WebGL 2's INT, UNSIGNED_INT, HALF_FLOAT and the packed 2_10_10_10s.
      if (!webgl2()) {
        SetError(kInvalidEnum);
        return false;
      }
      // The packed types put four components into one 4-byte word, so 4 is the size of the whole
      // attribute there, and a component count other than 4 has no meaning.
      bytes = type == 0x140B ? 2 : 4;
      if ((type == 0x8D9F || type == 0x8368) && size != 4) {
        SetError(kInvalidOperation);
        return false;
      }
      break;
    default:
      SetError(kInvalidEnum);
      return false;
  }
  // WebGL: offsets and strides are multiples of the type's size, and an
  // array comes from a buffer.
  if (offset % bytes || stride % bytes || !array_buffer_) {
    SetError(kInvalidOperation);
    return false;
  }
  // Takes the buffer bound to ARRAY_BUFFER now, so a later BindBuffer does not change the array.
  // `enabled` and the divisor are left as they were. With FLOAT, an offset of 6 never gets here,
  // because 6 % 4 is 2.
  VertexAttribArray& attrib = vertex_array_->attribs[index];
  attrib.buffer = array_buffer_;
  attrib.size = size;
  attrib.type = type;
  attrib.normalized = normalized;
  attrib.integer = false;
  attrib.stride = stride;
  attrib.offset = offset;
  return true;
}

// --- Shaders and programs ---------------------------------------------------

void Context::ShaderSource(Shader* shader, const std::string& source) {
  if (lost_ || !Validate(shader)) {
    return;
  }
  // The text alone changes. The last compile's result and log stay in force until CompileShader
  // runs again.
  shader->source = source;
}

void Context::CompileShader(Shader* shader) {
  if (lost_ || !Validate(shader)) {
    return;
  }
  // Each compile makes a new result and does not alter the old one. Programs linked earlier share
  // the old result through their own pointers and go on drawing with it until they are linked
  // again.
  shader->compiled = std::make_shared<const CompiledShader>(
      CompileShaderSource(shader->type, shader->source, webgl2() ? 300 : 100));
}

// Rebuilds what the program exposes from the two shaders' current results. The order is: judge the
// pair, wipe the last link, check feedback names, take the code, then assign attribute locations,
// collect uniforms and blocks, and record outputs. A failure sets `linked` to false and `log` to
// the reason, with no GL error.
void Context::LinkProgram(Program* program) {
  if (lost_ || !Validate(program)) {
    return;
  }
  // Counted for failed links too. UniformAt compares it with the count a location was made under,
  // so locations from an earlier link stop working now.
  ++program->link_count;
  const CompiledShader* vertex = program->vertex ? program->vertex->compiled.get() : nullptr;
  const CompiledShader* fragment =
      program->fragment ? program->fragment->compiled.get() : nullptr;
  // A shader may be attached but not yet compiled, or may have failed to compile. Its `compiled`
  // pointer is null in the first case, and the flag inside the result is false in the second.
  program->linked = vertex && fragment && vertex->compiled && fragment->compiled;
  program->log = program->linked ? "" : "error: a compiled vertex and fragment shader are needed\n";
  if (program->linked && vertex->version != fragment->version) {
    program->linked = false;
    program->log = "error: the shaders are of two GLSL versions\n";
  }
  // The previous link's results go before it is known whether this one succeeds, so a failed link
  // leaves no old attributes, uniforms or code behind.
  program->attributes.clear();
  program->attribute_locations.clear();
  program->uniforms.clear();
  program->blocks.clear();
  program->uniform_block_of.clear();
  program->uniform_layout.clear();
  program->output_locations.clear();
  program->linked_feedback_varyings.clear();
  program->vertex_code = nullptr;
  program->fragment_code = nullptr;
  // The varyings transform feedback records must be the vertex shader's.
  if (program->linked) {
    for (const std::string& name : program->feedback_varyings) {
      const auto found = std::find_if(vertex->varyings.begin(), vertex->varyings.end(),
                                      [&](const Declaration& d) { return d.name == name; });
      // gl_Position is built in and not listed among the varyings, so it is accepted by name and
      // gets a Declaration made on the spot, with array size 1 and no location.
      if (found == vertex->varyings.end() && name != "gl_Position") {
        program->linked = false;
        program->log = "error: no varying '" + name + "' to record\n";
        break;
      }
      program->linked_feedback_varyings.push_back(
          found == vertex->varyings.end() ? Declaration{name, 0x8B52, 1, -1} : *found);
    }
    // Copied at link time: a mode or list of varyings set later waits for the next link.
    program->linked_feedback_mode = program->feedback_mode;
  }
  if (!program->linked) {
    program->linked_feedback_varyings.clear();
    return;
  }
  // The program shares the compiled results themselves, so detaching, recompiling or deleting the
  // shaders afterwards does not disturb drawing.
  program->vertex_code = program->vertex->compiled;
  program->fragment_code = program->fragment->compiled;
  program->attributes = vertex->attributes;
  // The shader's layout locations first, then the bound ones, then the
  // lowest free ones in declaration order.
  std::vector<bool> taken(kMaxVertexAttribs, false);
  // kMaxVertexAttribs, one past the last valid location, marks an attribute that has none yet; the
  // two later passes look for that mark. With a layout of 0 on one attribute, a bound 2 on another
  // and nothing on a third, the third gets 1.
  program->attribute_locations.assign(program->attributes.size(), kMaxVertexAttribs);
  for (size_t i = 0; i < program->attributes.size(); ++i) {
    const int32_t fixed = program->attributes[i].location;
    if (fixed >= 0) {
      // The range test comes first, because `taken` has kMaxVertexAttribs entries and `fixed`
      // indexes it.
      if (fixed >= kMaxVertexAttribs || taken[fixed]) {
        program->linked = false;
        program->log = "error: attribute locations past the limit or taken twice\n";
        program->attributes.clear();
        program->attribute_locations.clear();
        return;
      }
      program->attribute_locations[i] = static_cast<uint32_t>(fixed);
      taken[fixed] = true;
    }
  }
  for (size_t i = 0; i < program->attributes.size(); ++i) {
    if (program->attribute_locations[i] != kMaxVertexAttribs) {
      continue;
    }
    auto bound = program->bound_attribute_locations.find(program->attributes[i].name);
    // A location bound by BindAttribLocation is honoured only when no earlier attribute took it;
    // otherwise the attribute is left for the next pass. The stored value was checked against the
    // limit when it was bound.
    if (bound != program->bound_attribute_locations.end() && !taken[bound->second]) {
      program->attribute_locations[i] = bound->second;
      taken[bound->second] = true;
    }
  }
  for (size_t i = 0; i < program->attributes.size(); ++i) {
    if (program->attribute_locations[i] != kMaxVertexAttribs) {
      continue;
    }
    for (uint32_t location = 0; location < kMaxVertexAttribs; ++location) {
      if (!taken[location]) {
        program->attribute_locations[i] = location;
        taken[location] = true;
        break;
      }
    }
  }
  for (const std::vector<Declaration>* list : {&vertex->uniforms, &fragment->uniforms}) {
    for (const Declaration& declaration : *list) {
      // A uniform declared in both shaders is one uniform with one value. The vertex shader's list
      // is read first, so its declaration is the one kept.
      const bool seen = std::any_of(program->uniforms.begin(), program->uniforms.end(),
                                    [&](const Program::Uniform& u) {
                                      return u.declaration.name == declaration.name;
                                    });
      if (seen) {
        continue;
      }
      const int components = UniformComponentsOf(declaration.type);
      // Values start as zeros and are laid out element after element: a vec3 array of 4 gets 3 * 4
      // = 12 numbers. SetUniform relies on this layout.
      program->uniforms.push_back(
          {declaration, std::vector<double>(static_cast<size_t>(components) *
                                                declaration.array_size,
                                            0.0)});
      // uniform_block_of and uniform_layout run parallel to `uniforms` and must grow with it. -1
      // marks a uniform of the default block.
      program->uniform_block_of.push_back(-1);
      program->uniform_layout.push_back({});
    }
  }
  // The uniform blocks of both shaders (one of a name), their members
  // after the default block's uniforms.
  for (const CompiledShader* stage : {vertex, fragment}) {
    for (const UniformBlock& block : stage->blocks) {
      auto found = std::find_if(program->blocks.begin(), program->blocks.end(),
                                [&](const Program::Block& b) { return b.block.name == block.name; });
      if (found == program->blocks.end()) {
        Program::Block made;
        made.block = block;
        // The block's index is taken before it is appended, so it equals the place it is about to
        // get.
        const int32_t index = static_cast<int32_t>(program->blocks.size());
        for (size_t m = 0; m < block.members.size(); ++m) {
          made.uniform_indices.push_back(static_cast<uint32_t>(program->uniforms.size()));
          // A member gets a uniform index, so it can be listed, but no values of its own.
          // FindUniform gives members no location, and Draw passes over them because their value
          // list is empty.
          program->uniforms.push_back({block.members[m], {}});
          program->uniform_block_of.push_back(index);
          program->uniform_layout.push_back(block.layouts[m]);
        }
        program->blocks.push_back(std::move(made));
        // Appending may move the vector's storage and leave `found` dangling, so it is set again
        // before the stage flag below is written through it.
        found = program->blocks.end() - 1;
      }
      (stage == vertex ? found->in_vertex : found->in_fragment) = true;
    }
  }
  // The fragment outputs' locations: their layout's, or 0 for a lone one.
  for (const Declaration& output : fragment->outputs) {
    // Several outputs without a layout get -1, because nothing tells their order; the list keeps
    // one entry per output.
    program->output_locations.emplace_back(
        output.name, output.location >= 0 ? output.location
                                          : (fragment->outputs.size() == 1 ? 0 : -1));
  }
}

void Context::ValidateProgram(Program* program) {
  if (lost_) {
    return;
  }
  // Checks the program object and no more: null aside, a foreign or deleted program records its
  // error. The result is dropped because there is nothing to do afterwards.
  static_cast<void>(Validate(program));
}

void Context::BindAttribLocation(Program* program, uint32_t index, const std::string& name) {
  if (lost_ || !Validate(program)) {
    return;
  }
  if (index >= kMaxVertexAttribs || name.size() > 256) {
    SetError(kInvalidValue);
    return;
  }
  // These prefixes are reserved for the implementation. GetAttribLocation and FindUniform also
  // know the two webgl ones, but there they just find nothing.
  if (name.starts_with("webgl_") || name.starts_with("_webgl_") || name.starts_with("gl_")) {
    SetError(kInvalidOperation);
    return;
  }
  // Remembered by name and used at the next link; the locations of the present link stay as they
  // are. The name need not belong to an existing attribute, and a second call for a name replaces
  // the first.
  program->bound_attribute_locations[name] = index;
}

int32_t Context::GetAttribLocation(Program* program, const std::string& name) {
  if (lost_ || !Validate(program)) {
    return -1;
  }
  // The name must be printable ASCII of at most 256 characters, or the error is INVALID_VALUE.
  // This comes before the link check, so a bad name gives that error on an unlinked program too.
  if (name.size() > 256 ||
      !std::all_of(name.begin(), name.end(), [](char c) { return c >= ' ' && c <= '~'; })) {
    SetError(kInvalidValue);
    return -1;
  }
  // An unlinked program is an error. A reserved name on a linked program is not: it answers -1 as
  // any unknown name does.
  if (name.starts_with("webgl_") || name.starts_with("_webgl_") || !program->linked) {
    if (!program->linked) {
      SetError(kInvalidOperation);
    }
    return -1;
  }
  for (size_t i = 0; i < program->attributes.size(); ++i) {
    if (program->attributes[i].name == name) {
      return static_cast<int32_t>(program->attribute_locations[i]);
    }
  }
  return -1;
}

// Nothing, as opposed to an empty log, means that the context is lost or the program did not
// validate. The two shader getters below follow the same rule.
std::optional<std::string> Context::GetProgramInfoLog(Program* program) {
  if (lost_ || !Validate(program)) {
    return std::nullopt;
  }
  return program->log;
}
std::optional<std::string> Context::GetShaderInfoLog(Shader* shader) {
  if (lost_ || !Validate(shader)) {
    return std::nullopt;
  }
  // A shader that was never compiled has no result to ask, and its log is empty.
  return shader->compiled ? shader->compiled->log : std::string();
}
std::optional<std::string> Context::GetShaderSource(Shader* shader) {
  if (lost_ || !Validate(shader)) {
    return std::nullopt;
  }
  return shader->source;
}

// Resolves a uniform's name to its index in the program and an array element. Nothing with no
// error means the name matches no uniform that can be set; a lost context, an invalid program, an
// overlong name or an unlinked program also give nothing.
std::optional<std::pair<int, int>> Context::FindUniform(Program* program,
                                                        const std::string& name) {
  if (lost_ || !Validate(program)) {
    return std::nullopt;
  }
  if (name.size() > 256) {
    SetError(kInvalidValue);
    return std::nullopt;
  }
  if (!program->linked) {
    SetError(kInvalidOperation);
    return std::nullopt;
  }
  if (name.starts_with("webgl_") || name.starts_with("_webgl_")) {
    return std::nullopt;
  }
  std::string base = name;
  int element = 0;
  // Splits "lights[3]" into the base "lights" and the element 3. A name without a bracket means
  // element 0. "lights[]" fails the length test below, which asks for at least one character
  // between the brackets.
  if (!name.empty() && name.back() == ']') {
    const size_t open = name.rfind('[');
    if (open == std::string::npos || open + 2 > name.size() - 1) {
      return std::nullopt;
    }
    const std::string digits = name.substr(open + 1, name.size() - open - 2);
    // Limiting the index to six digits keeps std::stoi from overflowing and throwing. The digit
    // test also refuses signs and spaces, which stoi would accept.
    if (digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    element = std::stoi(digits);
    base = name.substr(0, open);
  }
  for (size_t i = 0; i < program->uniforms.size(); ++i) {
    const Declaration& declaration = program->uniforms[i].declaration;
    if (program->uniform_block_of[i] >= 0) {
      continue;  // a block's member has no location
    }
    // The element must lie inside the declared array: for an array of 4, element 3 is found and
    // element 4 is not, with no error.
    if (declaration.name == base && element < declaration.array_size &&
        (element == 0 || declaration.array_size > 1)) {
      return std::make_pair(static_cast<int>(i), element);
    }
  }
  return std::nullopt;
}

// Finds the storage behind a location. A null location is silently nothing, as WebGL wants for
// uniforms the shader does not have. With `for_current_program` the location's program must also
// be the one in use. The pointer is good until the program's next link, which clears the list.
Program::Uniform* Context::UniformAt(UniformLocation* location, bool for_current_program) {
  if (!location) {
    return nullptr;
  }
  if (location->context_id() != id_) {
    SetError(kInvalidOperation);
    return nullptr;
  }
  Program* program = location->program.get();
  // `link_count` catches a program that was linked again after the location was made: its uniform
  // indices may now mean other uniforms, or lie past the end of the list.
  if ((for_current_program && program != program_.get()) ||
      location->link_count != program->link_count || !program->linked) {
    SetError(kInvalidOperation);
    return nullptr;
  }
  return &program->uniforms[location->uniform];
}

void Context::SetMatrixUniform(UniformLocation* location, int columns, int rows,
                               const std::vector<double>& values) {
  if (lost_) {
    return;
  }
  // Looked up here just for the type; SetUniform below looks it up again and does the writing.
  Program::Uniform* uniform = UniformAt(location, /*for_current_program=*/true);
  if (!uniform) {
    return;
  }
  // The matrix call of the uniform's own shape only.
  constexpr uint32_t kShapes[3][3] = {{0x8B5A, 0x8B65, 0x8B66},   // mat2, mat2x3, mat2x4
                                      {0x8B67, 0x8B5B, 0x8B68},   // mat3x2, mat3, mat3x4
                                      {0x8B69, 0x8B6A, 0x8B5C}};  // mat4x2, mat4x3, mat4
  // The range test must come first, since columns - 2 and rows - 2 index the 3 x 3 table. A call
  // for 4 columns and 2 rows reads kShapes[2][0].
  if (columns < 2 || columns > 4 || rows < 2 || rows > 4 ||
      uniform->declaration.type != kShapes[columns - 2][rows - 2]) {
    SetError(kInvalidOperation);
    return;
  }
  // `values` must already be column by column and free of transposition. A 4 x 2 matrix counts as
  // 8 components, and more than one matrix may be passed for an array.
  SetUniform(location, columns * rows, false, values.data(), values.size());
}

// The common end of the uniform calls. `components` is the size of one element and `count` the
// number of values in total, so an array call passes a multiple of `components`. Nothing is
// written unless every check passes.
void Context::SetUniform(UniformLocation* location, int components, bool integer,
                         const double* values, size_t count) {
  if (lost_) {
    return;
  }
  Program::Uniform* uniform = UniformAt(location, /*for_current_program=*/true);
  if (!uniform) {
    return;
  }
  const uint32_t type = uniform->declaration.type;
  const bool is_sampler = IsSamplerType(type);
  // Booleans take float and integer calls alike, so they are kept apart from the integer types in
  // the check of kinds below.
  const bool is_bool = type >= 0x8B56 && type <= 0x8B59;
  const bool is_int = type == 0x1404 || (type >= 0x8B53 && type <= 0x8B55) || type == 0x1405 ||
                      (type >= 0x8DC6 && type <= 0x8DC8);
  const int own = UniformComponentsOf(type);
  // The call's kind must be the uniform's: uniform1i for samplers, ints
  // and booleans; floats (or booleans) for floats.
  const bool kind_ok = own == components && (is_bool || (integer ? is_int || is_sampler
                                                                     : !is_int && !is_sampler));
  if (!kind_ok || count == 0 || count % components) {
    // The length decides the error: a count that is no multiple of the element size is
    // INVALID_VALUE, even if the kind is wrong as well. A count of 0 or a wrong kind alone is
    // INVALID_OPERATION.
    SetError(count % components ? kInvalidValue : kInvalidOperation);
    return;
  }
  // More than one element for a uniform that is no array is an error, while too many elements for
  // an array are cut off below.
  if (count > static_cast<size_t>(components) && uniform->declaration.array_size == 1) {
    SetError(kInvalidOperation);
    return;
  }
  // Writing starts at the location's element. For element 2 of a vec3 array of 4, the start is 6
  // and 6 of its 12 numbers remain, so 9 values passed in write the first 6 and the rest are
  // ignored.
  const size_t start = static_cast<size_t>(location->element) * components;
  const size_t n = std::min(count, uniform->values.size() - start);
  for (size_t i = 0; i < n; ++i) {
    // Booleans are stored as 0 or 1, whatever nonzero value came in. Other values stay doubles,
    // which hold each float and 32-bit integer exactly.
    uniform->values[start + i] = is_bool ? (values[i] != 0 ? 1 : 0) : values[i];
  }
}

// Defines a scalar call as a small array handed to SetUniform. The count is pasted onto
// UNIFORM_VALUES_, and those macros name x, y, z and w literally, so the parameters in the lines
// below must have these names.
#define UNIFORM_N(name, type, n, integer, ...)                         \
  void Context::name(UniformLocation* location, __VA_ARGS__) {         \
    const double values[] = {UNIFORM_VALUES_##n};                      \
    SetUniform(location, n, integer, values, n);                       \
  }
#define UNIFORM_VALUES_1 static_cast<double>(x)
#define UNIFORM_VALUES_2 static_cast<double>(x), static_cast<double>(y)
#define UNIFORM_VALUES_3 UNIFORM_VALUES_2, static_cast<double>(z)
#define UNIFORM_VALUES_4 UNIFORM_VALUES_3, static_cast<double>(w)
UNIFORM_N(Uniform1f, float, 1, false, float x)
UNIFORM_N(Uniform2f, float, 2, false, float x, float y)
UNIFORM_N(Uniform3f, float, 3, false, float x, float y, float z)
UNIFORM_N(Uniform4f, float, 4, false, float x, float y, float z, float w)
UNIFORM_N(Uniform1i, int32_t, 1, true, int32_t x)
UNIFORM_N(Uniform2i, int32_t, 2, true, int32_t x, int32_t y)
UNIFORM_N(Uniform3i, int32_t, 3, true, int32_t x, int32_t y, int32_t z)
UNIFORM_N(Uniform4i, int32_t, 4, true, int32_t x, int32_t y, int32_t z, int32_t w)
#undef UNIFORM_N
#undef UNIFORM_VALUES_1
#undef UNIFORM_VALUES_2
#undef UNIFORM_VALUES_3
#undef UNIFORM_VALUES_4

#define UNIFORM_V(name, element, n, integer)                                  \
  void Context::name(UniformLocation* location, const std::vector<element>& v) { \
    const std::vector<double> values(v.begin(), v.end());                     \
    SetUniform(location, n, integer, values.data(), values.size());           \
  }
UNIFORM_V(Uniform1fv, float, 1, false)
UNIFORM_V(Uniform2fv, float, 2, false)
UNIFORM_V(Uniform3fv, float, 3, false)
UNIFORM_V(Uniform4fv, float, 4, false)
UNIFORM_V(Uniform1iv, int32_t, 1, true)
UNIFORM_V(Uniform2iv, int32_t, 2, true)
UNIFORM_V(Uniform3iv, int32_t, 3, true)
UNIFORM_V(Uniform4iv, int32_t, 4, true)
#undef UNIFORM_V

#define UNIFORM_MATRIX(name, n)                                                         \
  void Context::name(UniformLocation* location, bool transpose, const std::vector<float>& v) { \
    if (transpose && !webgl2()) {                                                       \
      /* WebGL 1 has no transposed matrices. */                                         \
      if (!lost_ && location) {                                                         \
        SetError(kInvalidValue);                                                        \
      }                                                                                 \
      return;                                                                           \
    }                                                                                   \
    SetUniformMatrix(location, n, n, transpose, v, 0, 0);                               \
  }
UNIFORM_MATRIX(UniformMatrix2fv, 2)
UNIFORM_MATRIX(UniformMatrix3fv, 3)
UNIFORM_MATRIX(UniformMatrix4fv, 4)
#undef UNIFORM_MATRIX

void Context::SetVertexAttrib(uint32_t index, const float* values, size_t count) {
  if (lost_) {
    return;
  }
  if (index >= kMaxVertexAttribs) {
    SetError(kInvalidValue);
    return;
  }
  // Components not given keep their defaults, so VertexAttrib2f with 5 and 6 stores (5, 6, 0, 1).
  // Draw reads this value while the attribute's array is disabled.
  std::array<float, 4> value = {0, 0, 0, 1};
  for (size_t i = 0; i < count && i < 4; ++i) {
    value[i] = values[i];
  }
  attrib_values_[index] = value;
}
void Context::VertexAttrib1f(uint32_t index, float x) {
  const float v[] = {x};
  SetVertexAttrib(index, v, 1);
}
void Context::VertexAttrib2f(uint32_t index, float x, float y) {
  const float v[] = {x, y};
  SetVertexAttrib(index, v, 2);
}
void Context::VertexAttrib3f(uint32_t index, float x, float y, float z) {
  const float v[] = {x, y, z};
  SetVertexAttrib(index, v, 3);
}
void Context::VertexAttrib4f(uint32_t index, float x, float y, float z, float w) {
  const float v[] = {x, y, z, w};
  SetVertexAttrib(index, v, 4);
}
// A list shorter than the call's size is an error; a longer one is accepted and its tail ignored.
// While the context is lost, a short list goes on to SetVertexAttrib, which returns before it
// reads the values.
#define VERTEX_ATTRIB_V(name, n)                                         \
  void Context::name(uint32_t index, const std::vector<float>& values) { \
    if (!lost_ && values.size() < n) {                                   \
      SetError(kInvalidValue);                                           \
      return;                                                            \
    }                                                                    \
    SetVertexAttrib(index, values.data(), n);                            \
  }
VERTEX_ATTRIB_V(VertexAttrib1fv, 1)
VERTEX_ATTRIB_V(VertexAttrib2fv, 2)
VERTEX_ATTRIB_V(VertexAttrib3fv, 3)
VERTEX_ATTRIB_V(VertexAttrib4fv, 4)
#undef VERTEX_ATTRIB_V

void Context::EnableVertexAttribArray(uint32_t index) {
  if (lost_) {
    return;
  }
  if (index >= kMaxVertexAttribs) {
    SetError(kInvalidValue);
    return;
  }
  // Enabling an array that has no buffer is allowed here. Draw refuses it if the current program
  // reads the attribute.
  vertex_array_->attribs[index].enabled = true;
}
void Context::DisableVertexAttribArray(uint32_t index) {
  if (lost_) {
    return;
  }
  if (index >= kMaxVertexAttribs) {
    SetError(kInvalidValue);
    return;
  }
  vertex_array_->attribs[index].enabled = false;
}
int64_t Context::GetVertexAttribOffset(uint32_t index, uint32_t pname) {
  if (lost_) {
    return 0;
  }
  if (index >= kMaxVertexAttribs) {
    SetError(kInvalidValue);
    return 0;
  }
  if (pname != 0x8645) {  // VERTEX_ATTRIB_ARRAY_POINTER
    SetError(kInvalidEnum);
    return 0;
  }
  // The offset last given to VertexAttribPointer in the bound vertex array, whether or not the
  // array is enabled.
  return vertex_array_->attribs[index].offset;
}

// --- Buffers and textures ---------------------------------------------------

Buffer* Context::BoundBufferFor(uint32_t target) {
  // An unknown target and a valid one with nothing bound are different errors. The caller gets
  // null for both and returns without adding one.
  if (!IsBufferTarget(target)) {
    SetError(kInvalidEnum);
    return nullptr;
  }
  Buffer* buffer = bound_buffer(target);
  if (!buffer) {
    SetError(kInvalidOperation);
  }
  return buffer;
}

void Context::BufferData(uint32_t target, int64_t size, const uint8_t* data, uint32_t usage) {
  if (lost_) {
    return;
  }
  if (usage != kStaticDraw && usage != kStreamDraw && usage != kDynamicDraw) {
    SetError(kInvalidEnum);
    return;
  }
  if (size < 0) {
    SetError(kInvalidValue);
    return;
  }
  Buffer* buffer = BoundBufferFor(target);
  if (!buffer) {
    return;
  }
  // The limit is compared in 64 bits before the size is narrowed to size_t. Resize then checks the
  // budget shared with the other buffers. On failure the buffer keeps its old contents and usage.
  if (static_cast<uint64_t>(size) > kMaxBufferBytes ||
      !buffer->Resize(static_cast<size_t>(size))) {
    SetError(kOutOfMemory);
    return;
  }
  // Without data the store stays the zeros Resize wrote. The size test avoids a copy of nothing,
  // for which the pointers may be null.
  if (data && size) {
    std::memcpy(buffer->data(), data, static_cast<size_t>(size));
  }
  buffer->usage = usage;
}

void Context::BufferSubData(uint32_t target, int64_t offset, const uint8_t* data, size_t size) {
  if (lost_) {
    return;
  }
  if (offset < 0) {
    SetError(kInvalidValue);
    return;
  }
  Buffer* buffer = BoundBufferFor(target);
  if (!buffer) {
    return;
  }
  // Written as a subtraction after the offset check, so no sum can overflow. In a buffer of 100
  // bytes, offset 96 leaves 4, and a write of 8 is refused as a whole.
  if (static_cast<uint64_t>(offset) > buffer->bytes().size() ||
      size > buffer->bytes().size() - static_cast<size_t>(offset)) {
    SetError(kInvalidValue);
    return;
  }
  // An offset equal to the buffer's size is valid for an empty write, and then there is nothing to
  // copy.
  if (size) {
    std::memcpy(buffer->data() + offset, data, size);
  }
}

void Context::TexParameteri(uint32_t target, uint32_t pname, int32_t param) {
  // The integer goes through double without loss, so both public forms share one path.
  TexParameter(target, pname, param);
}

void Context::TexParameterf(uint32_t target, uint32_t pname, float param) {
  TexParameter(target, pname, param);
}

// Levels are kept on the texture itself, and the other parameters in its sampling state, which a
// sampler object may stand in for during Sample.
void Context::TexParameter(uint32_t target, uint32_t pname, double param) {
  if (lost_) {
    return;
  }
  if (!ValidTextureTarget(target)) {
    SetError(kInvalidEnum);
    return;
  }
  Texture* texture = bound_texture(static_cast<int>(active_texture_), target);
  if (!texture) {
    SetError(kInvalidOperation);
    return;
  }
  // WebGL 2's levels, and its sampling parameters past WebGL 1's four.
  if (webgl2() && (pname == 0x813C || pname == 0x813D)) {  // BASE_LEVEL, MAX_LEVEL
    if (!std::isfinite(param) || param < 0) {
      SetError(kInvalidValue);
      return;
    }
    // Capped at a million before the conversion, because turning a double beyond the range of
    // int32_t into one is undefined.
    const int32_t level = static_cast<int32_t>(std::min(param, 1e6));
    (pname == 0x813C ? texture->base_level : texture->max_level) = level;
    return;
  }
  const bool webgl1_pname = pname >= 0x2800 && pname <= 0x2803;
  // SetSamplingParameter may name its own error. If it fails without naming one, or the parameter
  // is not WebGL 1's in a WebGL 1 context, the error is INVALID_ENUM.
  uint32_t error = kNoError;
  if ((!webgl1_pname && !webgl2()) || !SetSamplingParameter(texture->sampling, pname, param,
                                                             &error)) {
    SetError(error == kNoError ? kInvalidEnum : error);
  }
}

std::optional<double> Context::GetTexParameter(uint32_t target, uint32_t pname) {
  if (!ValidTextureTarget(target)) {
    SetError(kInvalidEnum);
    return std::nullopt;
  }
  Texture* texture = bound_texture(static_cast<int>(active_texture_), target);
  if (!texture) {
    SetError(kInvalidOperation);
    return std::nullopt;
  }
  const bool webgl1_pname = pname >= 0x2800 && pname <= 0x2803;
  // These answers belong to the texture and not to its sampling state. A name not handled here
  // falls through to SamplingParameter.
  if (webgl2() && !webgl1_pname) {
    switch (pname) {
      case 0x813C: return texture->base_level;
      case 0x813D: return texture->max_level;
      case 0x912F: return texture->immutable ? 1 : 0;  // TEXTURE_IMMUTABLE_FORMAT
      case 0x82DF: return texture->immutable_levels;    // TEXTURE_IMMUTABLE_LEVELS
      default: break;
    }
  }
  std::optional<double> value =
      webgl1_pname || webgl2() ? SamplingParameter(texture->sampling, pname) : std::nullopt;
  if (!value) {
    SetError(kInvalidEnum);
  }
  return value;
}

namespace {

// A sized internal format of WebGL 2: its format and the types it takes.
struct SizedFormat {
  uint32_t internal_format;
  uint32_t format;
  // Places not filled are 0. That never matches a request, since CheckImageFormat refuses type 0
  // before it searches this list.
  uint32_t types[3];
};
constexpr uint32_t kHalfFloat = 0x140B;
constexpr SizedFormat kSizedFormats[] = {
    {0x8229, 0x1903, {kUnsignedByte}},                    // R8 RED
    {0x8F94, 0x1903, {kByte}},                            // R8_SNORM
    {0x822D, 0x1903, {kHalfFloat, kFloat}},               // R16F
    {0x822E, 0x1903, {kFloat}},                           // R32F
    {0x8232, 0x8D94, {kUnsignedByte}},                    // R8UI RED_INTEGER
    {0x8231, 0x8D94, {kByte}},                            // R8I
    {0x8234, 0x8D94, {kUnsignedShort}},                   // R16UI
    {0x8233, 0x8D94, {kShort}},                           // R16I
    {0x8236, 0x8D94, {kUnsignedInt}},                     // R32UI
    {0x8235, 0x8D94, {0x1404}},                           // R32I
    {0x822B, 0x8227, {kUnsignedByte}},                    // RG8 RG
    {0x8F95, 0x8227, {kByte}},                            // RG8_SNORM
    {0x822F, 0x8227, {kHalfFloat, kFloat}},               // RG16F
    {0x8230, 0x8227, {kFloat}},                           // RG32F
    {0x8238, 0x8228, {kUnsignedByte}},                    // RG8UI RG_INTEGER
    {0x8237, 0x8228, {kByte}},                            // RG8I
    {0x823A, 0x8228, {kUnsignedShort}},                   // RG16UI
    {0x8239, 0x8228, {kShort}},                           // RG16I
    {0x823C, 0x8228, {kUnsignedInt}},                     // RG32UI
    {0x823B, 0x8228, {0x1404}},                           // RG32I
    {0x8051, kRgb, {kUnsignedByte}},                      // RGB8
    {0x8C41, kRgb, {kUnsignedByte}},                      // SRGB8
    {0x8D62, kRgb, {kUnsignedByte, kUnsignedShort565}},   // RGB565
    {0x8F96, kRgb, {kByte}},                              // RGB8_SNORM
    {0x8C3A, kRgb, {0x8C3B, kHalfFloat, kFloat}},         // R11F_G11F_B10F
    {0x8C3D, kRgb, {0x8C3E, kHalfFloat, kFloat}},         // RGB9_E5
    {0x881B, kRgb, {kHalfFloat, kFloat}},                 // RGB16F
    {0x8815, kRgb, {kFloat}},                             // RGB32F
    {0x8D7D, 0x8D98, {kUnsignedByte}},                    // RGB8UI RGB_INTEGER
    {0x8D8F, 0x8D98, {kByte}},                            // RGB8I
    {0x8D77, 0x8D98, {kUnsignedShort}},                   // RGB16UI
    {0x8D89, 0x8D98, {kShort}},                           // RGB16I
    {0x8D71, 0x8D98, {kUnsignedInt}},                     // RGB32UI
    {0x8D83, 0x8D98, {0x1404}},                           // RGB32I
    {0x8058, kRgba, {kUnsignedByte}},                     // RGBA8
    {0x8C43, kRgba, {kUnsignedByte}},                     // SRGB8_ALPHA8
    {0x8F97, kRgba, {kByte}},                             // RGBA8_SNORM
    {0x8057, kRgba, {kUnsignedByte, kUnsignedShort5551, 0x8368}},  // RGB5_A1
    {0x8056, kRgba, {kUnsignedByte, kUnsignedShort4444}},          // RGBA4
    {0x8059, kRgba, {0x8368}},                            // RGB10_A2
    {0x881A, kRgba, {kHalfFloat, kFloat}},                // RGBA16F
    {0x8814, kRgba, {kFloat}},                            // RGBA32F
    {0x8D7C, 0x8D99, {kUnsignedByte}},                    // RGBA8UI RGBA_INTEGER
    {0x8D8E, 0x8D99, {kByte}},                            // RGBA8I
    {0x906F, 0x8D99, {0x8368}},                           // RGB10_A2UI
    {0x8D76, 0x8D99, {kUnsignedShort}},                   // RGBA16UI
    {0x8D88, 0x8D99, {kShort}},                           // RGBA16I
    {0x8D82, 0x8D99, {0x1404}},                           // RGBA32I
    {0x8D70, 0x8D99, {kUnsignedInt}},                     // RGBA32UI
    {0x81A5, 0x1902, {kUnsignedShort, kUnsignedInt}},     // DEPTH_COMPONENT16
    {0x81A6, 0x1902, {kUnsignedInt}},                     // DEPTH_COMPONENT24
    {0x8CAC, 0x1902, {kFloat}},                           // DEPTH_COMPONENT32F
    {0x88F0, 0x84F9, {0x84FA}},                           // DEPTH24_STENCIL8 DEPTH_STENCIL
    {0x8CAD, 0x84F9, {0x8DAD}},                           // DEPTH32F_STENCIL8
};

const SizedFormat* SizedFormatOf(uint32_t internal_format) {
  // A plain search is enough for a table this short. The internal formats in it are distinct, so
  // the first match is the only one.
  for (const SizedFormat& entry : kSizedFormats) {
    if (entry.internal_format == internal_format) {
      return &entry;
    }
  }
  return nullptr;
}

// The components of a pixel format; 0 for none.
int ComponentsOfFormat(uint32_t format) {
  // Integer and normalised formats of the same channels count the same. DEPTH_STENCIL counts as 2
  // although its types are packed, so its sizes come from the type in BytesPerPixel2.
  switch (format) {
    case kAlpha: case kLuminance: case 0x1903: case 0x8D94: case 0x1902: return 1;
    case kLuminanceAlpha: case 0x8227: case 0x8228: case 0x84F9: return 2;
    case kRgb: case 0x8D98: return 3;
    case kRgba: case 0x8D99: return 4;
    default: return 0;
  }
}

// The bytes a pixel of `format` and `type` takes in WebGL 2 (0: not a
// known type).
int BytesPerPixel2(uint32_t format, uint32_t type) {
  switch (type) {
    // Packed types have a fixed size that does not depend on `format`, so a result above 0 does
    // not prove that the format is known. CheckImageFormat asks ComponentsOfFormat separately for
    // that reason.
    case kUnsignedShort565: case kUnsignedShort4444: case kUnsignedShort5551: return 2;
    case 0x8368: case 0x8C3B: case 0x8C3E: case 0x84FA: return 4;
    case 0x8DAD: return 8;
    case kByte: case kUnsignedByte: return ComponentsOfFormat(format);
    // The size of one component times their number: RG with HALF_FLOAT takes 2 * 2 = 4 bytes, and
    // an unknown format gives 0.
    case kShort: case kUnsignedShort: case kHalfFloat: return 2 * ComponentsOfFormat(format);
    case 0x1404: case kUnsignedInt: case kFloat: return 4 * ComponentsOfFormat(format);
    default: return 0;
  }
}

bool IsUnsizedFormat(uint32_t format) {
  return format == kRgba || format == kRgb || format == kAlpha || format == kLuminance ||
         format == kLuminanceAlpha;
}

}  // namespace

bool SizedFormatKnown(uint32_t internal_format) {
  return SizedFormatOf(internal_format) != nullptr;
}
int BytesPerPixel2Of(uint32_t format, uint32_t type) {
  return BytesPerPixel2(format, type);
}

// Checks the three format arguments of an upload together. The result is the bytes a pixel takes,
// or 0 after an error was recorded, so callers test for 0 and just return.
int Context::CheckImageFormat(int32_t internal_format, uint32_t format, uint32_t type) {
  if (!webgl2()) {
    const int bytes_per_pixel = BytesPerPixel(format, type);
    if (!bytes_per_pixel) {
      SetError(kInvalidEnum);
      return 0;
    }
    // WebGL 1 has no sized formats and converts nothing, so the internal format must repeat the
    // pixel format.
    if (static_cast<uint32_t>(internal_format) != format) {
      SetError(kInvalidOperation);
      return 0;
    }
    return bytes_per_pixel;
  }
  const uint32_t internal = static_cast<uint32_t>(internal_format);
  const int bytes_per_pixel = BytesPerPixel2(format, type);
  if (!bytes_per_pixel || !ComponentsOfFormat(format)) {
    SetError(kInvalidEnum);
    return 0;
  }
  if (IsUnsizedFormat(internal)) {
    // An unsized format takes its own format with the WebGL 1 types.
    if (internal != format || !BytesPerPixel(format, type)) {
      SetError(kInvalidOperation);
      return 0;
    }
    return bytes_per_pixel;
  }
  const SizedFormat* sized = SizedFormatOf(internal);
  if (!sized) {
    SetError(kInvalidEnum);
    return 0;
  }
  // The table's row fixes the format and the types allowed with it. RGBA8 with RGBA and
  // UNSIGNED_BYTE gives 4 bytes; RGBA8 with RGB is INVALID_OPERATION, because each value is known
  // but they do not go together.
  if (sized->format != format ||
      std::find(std::begin(sized->types), std::end(sized->types), type) ==
          std::end(sized->types)) {
    SetError(kInvalidOperation);
    return 0;
  }
  return bytes_per_pixel;
}

// Converts uploaded pixels to the RGBA bytes Sample reads. `whole` replaces the level, while a
// part is written over what is there. It checks neither the rectangle nor the length of the
// source, so the callers must have done both.
void Context::StoreImage(Texture* texture, uint32_t target, int32_t level, int32_t xoffset,
                         int32_t yoffset, int32_t width, int32_t height, uint32_t format,
                         uint32_t type, const PixelSource& source, bool whole) {
  const int components = ComponentsOfFormat(format);
  // Kept are byte images at level 0 of a 2D texture, in formats that are neither depth nor integer
  // formats. Other uploads are accepted without an error, but leave no texels.
  const bool keepable = target == kTexture2D && level == 0 && type == kUnsignedByte &&
                        format != 0x1902 && format != 0x84F9 && format != 0x8D94 &&
                        format != 0x8228 && format != 0x8D98 && format != 0x8D99;
  if (!keepable) {
    // Pixels the rasteriser does not keep: level 0 of a 2D texture is
    // nothing it may sample now.
    if (target == kTexture2D && level == 0 && !texture->rgba().empty()) {
      // Dropping the old texels makes Sample return false for this texture, where keeping them
      // would show an image the page has replaced.
      static_cast<void>(texture->SetRgba({}));
    }
    return;
  }
  if (whole) {
    if (!texture->SetRgba(std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0))) {
      SetError(kOutOfMemory);
      return;
    }
  } else if (texture->rgba().empty()) {
    // A part cannot be laid over a level whose other texels are unknown, so nothing is stored and
    // the level stays unreadable to Sample.
    return;
  }
  // A null upload defines the image without data; the zeros stored just above are its contents.
  if (!source.present) {
    return;
  }
  // The source's rows: an image's are RGBA top first, an array's are GL's
  // (the first row first), aligned by UNPACK_ALIGNMENT.
  const int source_components = source.from_image ? 4 : components;
  const uint64_t row_bytes = static_cast<uint64_t>(width) * source_components;
  // Rows of an image follow one another without padding. Rows of an array are padded as in
  // ImageBytes, so a row of three RGB pixels at alignment 4 is 9 bytes long but the next begins at
  // 12.
  const uint64_t stride =
      source.from_image ? row_bytes
                        : (row_bytes + unpack_alignment_ - 1) / unpack_alignment_ * unpack_alignment_;
  uint8_t* out = texture->mutable_rgba();
  for (int32_t row = 0; row < height; ++row) {
    // With the flip set, the rows are read from the far end: in an image 4 high, row 0 comes from
    // source row 3. The destination order does not change.
    const int32_t from_row = unpack_flip_y_ ? height - 1 - row : row;
    const uint8_t* in = source.data + stride * static_cast<uint64_t>(from_row);
    for (int32_t col = 0; col < width; ++col) {
      const uint8_t* p = in + static_cast<uint64_t>(col) * source_components;
      // Channels the format lacks read as 0 for colours and opaque for alpha, so an RGB texel gets
      // alpha 255 and an ALPHA texel gets black.
      uint8_t rgba[4] = {0, 0, 0, 255};
      if (source.from_image) {
        // The image's colour in the format's channels.
        switch (format) {
          case kAlpha: rgba[3] = p[3]; break;
          case kLuminance: rgba[0] = rgba[1] = rgba[2] = p[0]; break;
          case kLuminanceAlpha: rgba[0] = rgba[1] = rgba[2] = p[0]; rgba[3] = p[3]; break;
          case 0x1903: rgba[0] = p[0]; break;
          case 0x8227: rgba[0] = p[0]; rgba[1] = p[1]; break;
          case kRgb: std::memcpy(rgba, p, 3); break;
          default: std::memcpy(rgba, p, 4); break;
        }
      } else {
        switch (format) {
          case kAlpha: rgba[3] = p[0]; break;
          case kLuminance: rgba[0] = rgba[1] = rgba[2] = p[0]; break;
          case kLuminanceAlpha: rgba[0] = rgba[1] = rgba[2] = p[0]; rgba[3] = p[1]; break;
          case 0x1903: rgba[0] = p[0]; break;
          case 0x8227: rgba[0] = p[0]; rgba[1] = p[1]; break;
          case kRgb: std::memcpy(rgba, p, 3); break;
          default: std::memcpy(rgba, p, 4); break;
        }
      }
      // Scales the colours by alpha and rounds to nearest: 200 at alpha 128 gives (25600 + 127) /
      // 255 = 100. It runs after the channels are sorted, so it sees the format's alpha, which is
      // 255 for RGB and leaves those colours as they were.
      if (unpack_premultiply_alpha_) {
        for (int k = 0; k < 3; ++k) {
          rgba[k] = static_cast<uint8_t>((rgba[k] * rgba[3] + 127) / 255);
        }
      }
      // The position is in texels of the whole level, so a part keeps the level's own row length.
      // The factors are widened before multiplying.
      const size_t at = (static_cast<size_t>(yoffset + row) * texture->width +
                         static_cast<size_t>(xoffset + col)) * 4;
      std::memcpy(out + at, rgba, 4);
    }
  }
}

void Context::TexImage2D(uint32_t target, int32_t level, int32_t internal_format, int32_t width,
                         int32_t height, int32_t border, uint32_t format, uint32_t type,
                         std::optional<size_t> bytes, bool view_type_matches) {
  PixelSource source;
  // No size means that the page passed null for the pixels, which is valid here and skips the
  // checks on length.
  source.present = bytes.has_value();
  source.size = bytes.value_or(0);
  source.view_type_matches = view_type_matches;
  // Only the size is known: the pixels are not kept.
  source.sized_only = true;
  TexImage2DFrom(target, level, internal_format, width, height, border, format, type, source);
}

void Context::TexImage2DFrom(uint32_t target, int32_t level, int32_t internal_format,
                             int32_t width, int32_t height, int32_t border, uint32_t format,
                             uint32_t type, const PixelSource& source) {
  if (lost_) {
    return;
  }
  const std::optional<uint32_t> binding = BindingOfImageTarget(target);
  if (!binding) {
    SetError(kInvalidEnum);
    return;
  }
  const bool face = *binding == kTextureCubeMap;
  // An INVALID_ENUM for the format thus takes precedence over a bad size, and both over a missing
  // texture.
  const int bytes_per_pixel = CheckImageFormat(internal_format, format, type);
  if (!bytes_per_pixel) {
    return;
  }
  // A cube map's face must be square. The level and both sides have upper limits, so the products
  // in ImageBytes stay far inside 64 bits.
  if (level < 0 || level > 13 || width < 0 || height < 0 || border != 0 ||
      static_cast<uint32_t>(std::max(width, height)) > kMaxTextureSize ||
      (face && width != height)) {
    SetError(kInvalidValue);
    return;
  }
  Texture* texture = bound_texture(static_cast<int>(active_texture_), *binding);
  if (!texture) {
    SetError(kInvalidOperation);
    return;
  }
  // Storage of an immutable texture is fixed for good, so defining a level anew is refused; only
  // parts of it may be written.
  if (texture->immutable) {
    SetError(kInvalidOperation);
    return;
  }
  if (source.present && !source.from_image) {
    if (HasPixelBuffer(0x88EC)) {
      SetError(kInvalidOperation);
      return;
    }
    // The source must be at least as long as the rows with their padding, and its view must be of
    // the kind that the type calls for. A longer source is fine and its tail is not read.
    const std::optional<uint64_t> needed =
        ImageBytes(width, height, bytes_per_pixel, unpack_alignment_);
    if (!source.view_type_matches || !needed || *needed > source.size) {
      SetError(kInvalidOperation);
      return;
    }
  }
  // Level 0 defines the texture's size, which Sample and the sub-image calls measure against. It
  // also clears `mipmaps`, so a mipmapping filter samples black until GenerateMipmap is called
  // again.
  if (level == 0) {
    texture->width = width;
    texture->height = height;
    texture->depth = 1;
    texture->internal_format = static_cast<uint32_t>(internal_format);
    texture->mipmaps = false;
  }
  // The checks are done and the size recorded, but there are no bytes to keep. The old texels are
  // dropped so that they are not taken for the new image's.
  if (source.sized_only) {
    if (*binding == kTexture2D && level == 0) {
      static_cast<void>(texture->SetRgba({}));
    }
    return;
  }
  StoreImage(texture, target, level, 0, 0, width, height, format, type, source, /*whole=*/true);
}

void Context::TexSubImage2D(uint32_t target, int32_t level, int32_t xoffset, int32_t yoffset,
                            int32_t width, int32_t height, uint32_t format, uint32_t type,
                            std::optional<size_t> bytes, bool view_type_matches) {
  PixelSource source;
  source.present = bytes.has_value();
  source.size = bytes.value_or(0);
  source.view_type_matches = view_type_matches;
  source.sized_only = true;
  TexSubImage2DFrom(target, level, xoffset, yoffset, width, height, format, type, source);
}

void Context::TexSubImage2DFrom(uint32_t target, int32_t level, int32_t xoffset, int32_t yoffset,
                                int32_t width, int32_t height, uint32_t format, uint32_t type,
                                const PixelSource& source) {
  if (lost_) {
    return;
  }
  const std::optional<uint32_t> binding = BindingOfImageTarget(target);
  if (!binding) {
    SetError(kInvalidEnum);
    return;
  }
  const int bytes_per_pixel =
      webgl2() ? BytesPerPixel2(format, type) : BytesPerPixel(format, type);
  if (!bytes_per_pixel) {
    SetError(kInvalidEnum);
    return;
  }
  Texture* texture = bound_texture(static_cast<int>(active_texture_), *binding);
  if (!texture) {
    SetError(kInvalidOperation);
    return;
  }
  // The sums are made in 64 bits, since an offset and a size near the 32-bit limit would otherwise
  // overflow and pass for small. A part that reaches exactly to the edge is valid.
  if (level < 0 || xoffset < 0 || yoffset < 0 || width < 0 || height < 0 ||
      int64_t{xoffset} + width > texture->width || int64_t{yoffset} + height > texture->height) {
    SetError(kInvalidValue);
    return;
  }
  // Null pixels are an error here, whereas for a whole image they mean an empty one.
  if (!source.present) {
    SetError(kInvalidValue);
    return;
  }
  if (!source.from_image) {
    if (HasPixelBuffer(0x88EC)) {
      SetError(kInvalidOperation);
      return;
    }
    const std::optional<uint64_t> needed =
        ImageBytes(width, height, bytes_per_pixel, unpack_alignment_);
    if (!source.view_type_matches || !needed || *needed > source.size) {
      SetError(kInvalidOperation);
      return;
    }
  }
  // The new part's contents are not known, so the level as a whole can no longer be sampled
  // truthfully and its texels are dropped.
  if (source.sized_only) {
    if (*binding == kTexture2D && level == 0) {
      static_cast<void>(texture->SetRgba({}));
    }
    return;
  }
  StoreImage(texture, target, level, xoffset, yoffset, width, height, format, type, source,
             /*whole=*/false);
}

void Context::CompressedTexImage2D(uint32_t) {
  // No compressed format is supported (COMPRESSED_TEXTURE_FORMATS is
  // empty).
  if (!lost_) {
    SetError(kInvalidEnum);
  }
}

void Context::CopyTexImage2D(uint32_t target, int32_t level, uint32_t internal_format, int32_t,
                             int32_t, int32_t width, int32_t height, int32_t border) {
  if (lost_) {
    return;
  }
  const std::optional<uint32_t> binding = BindingOfImageTarget(target);
  if (!binding) {
    SetError(kInvalidEnum);
    return;
  }
  if (internal_format != kRgba && internal_format != kRgb && internal_format != kAlpha &&
      internal_format != kLuminance && internal_format != kLuminanceAlpha) {
    SetError(kInvalidEnum);
    return;
  }
  if (level < 0 || width < 0 || height < 0 || border != 0) {
    SetError(kInvalidValue);
    return;
  }
  Texture* texture = bound_texture(static_cast<int>(active_texture_), *binding);
  if (!texture) {
    SetError(kInvalidOperation);
    return;
  }
  // The new size is recorded as TexImage2DFrom does it, and the texels go. Sample then returns
  // false for the texture, and does not answer with the old picture.
  if (level == 0) {
    texture->width = width;
    texture->height = height;
    // The copied pixels are not kept: nothing to sample.
    static_cast<void>(texture->SetRgba({}));
  }
}

void Context::CopyTexSubImage2D(uint32_t target, int32_t level, int32_t xoffset, int32_t yoffset,
                                int32_t, int32_t, int32_t width, int32_t height) {
  if (lost_) {
    return;
  }
  const std::optional<uint32_t> binding = BindingOfImageTarget(target);
  if (!binding) {
    SetError(kInvalidEnum);
    return;
  }
  Texture* texture = bound_texture(static_cast<int>(active_texture_), *binding);
  if (!texture) {
    SetError(kInvalidOperation);
    return;
  }
  if (level < 0 || xoffset < 0 || yoffset < 0 || width < 0 || height < 0 ||
      int64_t{xoffset} + width > texture->width || int64_t{yoffset} + height > texture->height) {
    SetError(kInvalidValue);
    return;
  }
  // One changed part whose pixels are not kept spoils the level, so the texels of the whole level
  // are dropped.
  if (level == 0) {
    static_cast<void>(texture->SetRgba({}));
  }
}

void Context::GenerateMipmap(uint32_t target) {
  if (lost_) {
    return;
  }
  if (!ValidTextureTarget(target)) {
    SetError(kInvalidEnum);
    return;
  }
  Texture* texture = bound_texture(static_cast<int>(active_texture_), target);
  if (!texture) {
    SetError(kInvalidOperation);
    return;
  }
  // No smaller levels are computed. The flag keeps Sample from taking the texture for incomplete
  // under a mipmapping filter; it then returns false where it would have answered black.
  texture->mipmaps = true;
}

namespace {

// A power of two has a single bit set: 8 & 7 is 0, while 6 & 5 is 4. Zero would pass the bit test
// and is excluded first.
bool IsPowerOfTwo(int n) {
  return n > 0 && (n & (n - 1)) == 0;
}

// A texel index for coordinate `i` of a `size`-long axis, as `wrap` says.
int64_t WrapTexel(int64_t i, int size, uint32_t wrap) {
  switch (wrap) {
    case 0x2901: {  // REPEAT
      // The remainder takes the sign of `i` in C++, so it is lifted back into range: for a size of
      // 4, index -1 gives -1 and then 3.
      const int64_t m = i % size;
      return m < 0 ? m + size : m;
    }
    case 0x8370: {  // MIRRORED_REPEAT
      // A period is the axis forwards and then backwards. For a size of 4 the period is 8: index 5
      // mirrors to 8 - 1 - 5 = 2, and index -1 becomes 7 and then 0.
      const int64_t period = int64_t{2} * size;
      int64_t m = i % period;
      if (m < 0) {
        m += period;
      }
      return m < size ? m : period - 1 - m;
    }
    default:  // CLAMP_TO_EDGE
      return std::clamp<int64_t>(i, 0, size - 1);
  }
}

}  // namespace

// Reads a texel of the 2D texture at `unit` into `rgba`, in 0..1. True covers real colours and the
// opaque black GL gives for an incomplete texture. False means that the colour cannot be known
// here, so the caller must not use `rgba`.
bool Context::Sample(int unit, double s, double t, double rgba[4]) const {
  if (unit < 0 || unit >= kTextureUnits) {
    return false;
  }
  const auto black = [&] {
    rgba[0] = rgba[1] = rgba[2] = 0;
    rgba[3] = 1;
    return true;
  };
  const Texture* texture = textures_[unit * 4].get();
  if (!texture || texture->width == 0 || texture->height == 0) {
    return black();
  }
  // A sampler object bound to the unit overrides the texture's own parameters as a whole.
  const SamplingState& sampling =
      samplers_[unit] ? samplers_[unit]->sampling : texture->sampling;
  // The two plain filters are 0x2600 and 0x2601; any other minifying filter reads smaller levels.
  // Without mipmaps the texture is incomplete under such a filter and reads as black.
  const bool mipmapped = sampling.min_filter != 0x2600 && sampling.min_filter != 0x2601;
  if (mipmapped && !texture->mipmaps) {
    return black();
  }
  // In WebGL 1 a texture with a side that is no power of two is complete only without mipmapping
  // and with both axes clamped to the edge. WebGL 2 has no such limit.
  if (!webgl2() && (!IsPowerOfTwo(texture->width) || !IsPowerOfTwo(texture->height)) &&
      (mipmapped || sampling.wrap_s != 0x812F || sampling.wrap_t != 0x812F)) {
    return black();
  }
  // Cases with a colour this code cannot give: smaller levels, texels that were not kept, or
  // coordinates that are not finite. Differing filters count too, since `s` and `t` alone do not
  // tell whether the texture is being enlarged or reduced.
  if (mipmapped || sampling.min_filter != sampling.mag_filter || texture->rgba().empty() ||
      !std::isfinite(s) || !std::isfinite(t)) {
    return false;
  }
  const int w = texture->width, h = texture->height;
  const std::vector<uint8_t>& texels = texture->rgba();
  // Wraps both indices before reading, so callers may ask for a texel past the edge. The size the
  // texels were stored for must match `w` and `h`.
  const auto texel = [&](int64_t x, int64_t y, int k) {
    x = WrapTexel(x, w, sampling.wrap_s);
    y = WrapTexel(y, h, sampling.wrap_t);
    return texels[(static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4 + k] / 255.0;
  };
  // Coordinates far outside repeat the same texels: keep them in range.
  const double u = std::clamp(s, -1e6, 1e6) * w;
  const double v = std::clamp(t, -1e6, 1e6) * h;
  if (sampling.mag_filter == 0x2600) {  // NEAREST
    // Texel x covers the coordinates from x up to x + 1, so the floor picks it. With a width of 4,
    // s = 0.6 gives 2.4 and texel 2.
    const int64_t x = static_cast<int64_t>(std::floor(u));
    const int64_t y = static_cast<int64_t>(std::floor(v));
    for (int k = 0; k < 4; ++k) {
      rgba[k] = texel(x, y, k);
    }
    return true;
  }
  // LINEAR: the four texels around, by their centres.
  const double fx = u - 0.5, fy = v - 0.5;
  const int64_t x0 = static_cast<int64_t>(std::floor(fx));
  const int64_t y0 = static_cast<int64_t>(std::floor(fy));
  const double ax = fx - x0, ay = fy - y0;
  for (int k = 0; k < 4; ++k) {
    rgba[k] = (texel(x0, y0, k) * (1 - ax) + texel(x0 + 1, y0, k) * ax) * (1 - ay) +
              (texel(x0, y0 + 1, k) * (1 - ax) + texel(x0 + 1, y0 + 1, k) * ax) * ay;
  }
  return true;
}

void Context::RenderbufferStorage(uint32_t target, uint32_t internal_format, int32_t width,
                                  int32_t height) {
  if (lost_) {
    return;
  }
  // The sized colour, depth and stencil formats a renderbuffer may have; another value is
  // INVALID_ENUM, in the same check as the target.
  const bool format_ok = internal_format == 0x8056 || internal_format == 0x8057 ||
                         internal_format == 0x8D62 || internal_format == 0x81A5 ||
                         internal_format == 0x8D48 || internal_format == 0x84F9;
  if (target != kRenderbuffer || !format_ok) {
    SetError(kInvalidEnum);
    return;
  }
  if (width < 0 || height < 0 || width > 8192 || height > 8192) {
    SetError(kInvalidValue);
    return;
  }
  if (!renderbuffer_) {
    SetError(kInvalidOperation);
    return;
  }
  // Only the size and format are recorded. No pixels are allocated, since drawing goes to the
  // canvas's buffer alone.
  renderbuffer_->width = width;
  renderbuffer_->height = height;
  renderbuffer_->format = internal_format;
}

// Without a bound framebuffer the answer concerns the canvas's buffer, which is complete. A bound
// one is at best unsupported, which tells the page in advance that Draw will refuse it.
uint32_t Context::CheckFramebufferStatus(uint32_t target) {
  if (lost_) {
    return kFramebufferUnsupported;
  }
  if (target != kFramebuffer) {
    SetError(kInvalidEnum);
    return 0;
  }
  if (!framebuffer_) {
    return kFramebufferComplete;
  }
  if (framebuffer_->attachments.empty()) {
    return kFramebufferIncompleteMissingAttachment;
  }
  // The rasteriser draws into the canvas's buffer only.
  return kFramebufferUnsupported;
}

// --- State ------------------------------------------------------------------

void Context::ActiveTexture(uint32_t texture) {
  if (lost_) {
    return;
  }
  // Checked before subtracting, so active_texture_ is a plain unit number below kTextureUnits.
  // Other methods index the bindings with it unchecked.
  if (texture < kTexture0 || texture >= kTexture0 + kTextureUnits) {
    SetError(kInvalidEnum);
    return;
  }
  active_texture_ = texture - kTexture0;
}
void Context::BlendColor(float red, float green, float blue, float alpha) {
  if (lost_) {
    return;
  }
  const float color[4] = {red, green, blue, alpha};
  for (int i = 0; i < 4; ++i) {
    // NaN is replaced by hand because std::clamp would pass it through. The same pattern recurs in
    // the other setters limited to 0..1.
    blend_color_[i] = std::isnan(color[i]) ? 0 : std::clamp(color[i], 0.0f, 1.0f);
  }
}
void Context::BlendEquation(uint32_t mode) {
  BlendEquationSeparate(mode, mode);
}
void Context::BlendEquationSeparate(uint32_t mode_rgb, uint32_t mode_alpha) {
  if (lost_) {
    return;
  }
  // Both modes are checked before either is stored, so a call that fails leaves the old pair
  // whole.
  if (!IsBlendEquation(mode_rgb, webgl2()) || !IsBlendEquation(mode_alpha, webgl2())) {
    SetError(kInvalidEnum);
    return;
  }
  blend_equation_[0] = mode_rgb;
  blend_equation_[1] = mode_alpha;
}
void Context::BlendFunc(uint32_t sfactor, uint32_t dfactor) {
  BlendFuncSeparate(sfactor, dfactor, sfactor, dfactor);
}
void Context::BlendFuncSeparate(uint32_t src_rgb, uint32_t dst_rgb, uint32_t src_alpha,
                                uint32_t dst_alpha) {
  if (lost_) {
    return;
  }
  if (!IsBlendFactor(src_rgb) || !IsBlendFactor(dst_rgb) || !IsBlendFactor(src_alpha) ||
      !IsBlendFactor(dst_alpha)) {
    SetError(kInvalidEnum);
    return;
  }
  // WebGL: a constant colour and a constant alpha factor do not mix.
  const auto color = [](uint32_t f) { return f == 0x8001 || f == 0x8002; };
  const auto alpha = [](uint32_t f) { return f == 0x8003 || f == 0x8004; };
  // Looks at the pair of colour factors in both orders; the alpha factors may be combined freely.
  // The stored order is source and destination for colour, then the same for alpha.
  if ((color(src_rgb) && alpha(dst_rgb)) || (alpha(src_rgb) && color(dst_rgb))) {
    SetError(kInvalidOperation);
    return;
  }
  const uint32_t factors[4] = {src_rgb, dst_rgb, src_alpha, dst_alpha};
  std::copy(std::begin(factors), std::end(factors), blend_func_);
}
void Context::ClearColor(float red, float green, float blue, float alpha) {
  if (lost_) {
    return;
  }
  const float color[4] = {red, green, blue, alpha};
  for (int i = 0; i < 4; ++i) {
    // Kept as given apart from NaN, so a query returns values beyond 0..1 too. The clamping
    // happens in ToByte when Clear runs.
    clear_color_[i] = std::isnan(color[i]) ? 0.0f : color[i];
  }
}
void Context::ClearDepth(float depth) {
  if (!lost_) {
    clear_depth_ = std::isnan(depth) ? 0 : std::clamp(depth, 0.0f, 1.0f);
  }
}
void Context::ClearStencil(int32_t s) {
  if (!lost_) {
    clear_stencil_ = s;
  }
}
void Context::ColorMask(bool red, bool green, bool blue, bool alpha) {
  if (lost_) {
    return;
  }
  const bool mask[4] = {red, green, blue, alpha};
  std::copy(std::begin(mask), std::end(mask), color_mask_);
}
void Context::CullFace(uint32_t mode) {
  if (lost_) {
    return;
  }
  if (!IsFace(mode)) {
    SetError(kInvalidEnum);
    return;
  }
  cull_face_ = mode;
}
void Context::DepthFunc(uint32_t func) {
  if (lost_) {
    return;
  }
  if (!IsComparison(func)) {
    SetError(kInvalidEnum);
    return;
  }
  depth_func_ = func;
}
void Context::DepthMask(bool flag) {
  if (!lost_) {
    depth_mask_ = flag;
  }
}
void Context::DepthRange(float z_near, float z_far) {
  if (lost_) {
    return;
  }
  z_near = std::isnan(z_near) ? 0 : std::clamp(z_near, 0.0f, 1.0f);
  z_far = std::isnan(z_far) ? 0 : std::clamp(z_far, 0.0f, 1.0f);
  // The comparison is made on the clamped values: a near of 2 with a far of 1 becomes 1 and 1, and
  // passes. Equal ends are allowed.
  if (z_near > z_far) {
    SetError(kInvalidOperation);
    return;
  }
  depth_range_[0] = z_near;
  depth_range_[1] = z_far;
}
void Context::Enable(uint32_t cap) {
  if (lost_) {
    return;
  }
  if (!IsCap(cap, webgl2())) {
    SetError(kInvalidEnum);
    return;
  }
  enabled_[cap] = true;
}
void Context::Disable(uint32_t cap) {
  if (lost_) {
    return;
  }
  if (!IsCap(cap, webgl2())) {
    SetError(kInvalidEnum);
    return;
  }
  enabled_[cap] = false;
}
bool Context::IsEnabled(uint32_t cap) {
  if (lost_) {
    return false;
  }
  if (!IsCap(cap, webgl2())) {
    SetError(kInvalidEnum);
    return false;
  }
  auto found = enabled_.find(cap);
  // A capability never touched has no entry, which means off.
  return found != enabled_.end() && found->second;
}
void Context::FrontFace(uint32_t mode) {
  if (lost_) {
    return;
  }
  if (mode != 0x0900 && mode != 0x0901) {
    SetError(kInvalidEnum);
    return;
  }
  front_face_ = mode;
}
void Context::Hint(uint32_t target, uint32_t mode) {
  if (lost_) {
    return;
  }
  const bool derivative = webgl2() && target == 0x8B8B;  // FRAGMENT_SHADER_DERIVATIVE_HINT
  if ((target != 0x8192 && !derivative) || mode < 0x1100 || mode > 0x1102) {
    SetError(kInvalidEnum);
    return;
  }
  (derivative ? derivative_hint_ : mipmap_hint_) = mode;
}
void Context::LineWidth(float width) {
  if (lost_) {
    return;
  }
  // NaN has its own test, as it compares false with 0 and would get through.
  if (std::isnan(width) || width <= 0) {
    SetError(kInvalidValue);
    return;
  }
  // Kept for queries: the line step in Draw shades one pixel at each step whatever the width.
  line_width_ = width;
}
void Context::PixelStorei(uint32_t pname, int32_t param) {
  if (lost_) {
    return;
  }
  switch (pname) {
    case 0x0D05:  // PACK_ALIGNMENT
    case 0x0CF5:  // UNPACK_ALIGNMENT
      // The alignments are limited to these four values, so the divisions by them in ImageBytes,
      // StoreImage and ReadPixels never meet 0.
      if (param != 1 && param != 2 && param != 4 && param != 8) {
        SetError(kInvalidValue);
        return;
      }
      (pname == 0x0D05 ? pack_alignment_ : unpack_alignment_) = param;
      return;
    case 0x9240:
      unpack_flip_y_ = param != 0;
      return;
    case 0x9241:
      unpack_premultiply_alpha_ = param != 0;
      return;
    case 0x9243:
      if (param != 0 && static_cast<uint32_t>(param) != 0x9244) {
        SetError(kInvalidEnum);
        return;
      }
      unpack_colorspace_conversion_ = static_cast<uint32_t>(param);
      return;
    default:
      break;
  }
  // WebGL 2's row lengths and skips.
  int32_t* slot = nullptr;
  // A WebGL 1 context switches on 0, which matches no case and ends in INVALID_ENUM. `slot` lets
  // the eight settings share the check for negative values below.
  switch (webgl2() ? pname : 0) {
    case 0x0D02: slot = &pack_row_length_; break;
    case 0x0D04: slot = &pack_skip_pixels_; break;
    case 0x0D03: slot = &pack_skip_rows_; break;
    case 0x0CF2: slot = &unpack_row_length_; break;
    case 0x806E: slot = &unpack_image_height_; break;
    case 0x0CF4: slot = &unpack_skip_pixels_; break;
    case 0x0CF3: slot = &unpack_skip_rows_; break;
    case 0x806D: slot = &unpack_skip_images_; break;
    default:
      SetError(kInvalidEnum);
      return;
  }
  if (param < 0) {
    SetError(kInvalidValue);
    return;
  }
  *slot = param;
}
void Context::PolygonOffset(float factor, float units) {
  if (!lost_) {
    polygon_offset_[0] = factor;
    polygon_offset_[1] = units;
  }
}
void Context::SampleCoverage(float value, bool invert) {
  if (!lost_) {
    sample_coverage_ = std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
    sample_coverage_invert_ = invert;
  }
}
void Context::Scissor(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (lost_) {
    return;
  }
  // A negative corner is allowed, since the box may begin outside the buffer; WriteBox clips it.
  // Only a negative size is an error.
  if (width < 0 || height < 0) {
    SetError(kInvalidValue);
    return;
  }
  const int32_t box[4] = {x, y, width, height};
  std::copy(std::begin(box), std::end(box), scissor_);
}
void Context::StencilFunc(uint32_t func, int32_t ref, uint32_t mask) {
  StencilFuncSeparate(0x0408, func, ref, mask);
}
void Context::StencilFuncSeparate(uint32_t face, uint32_t func, int32_t ref, uint32_t mask) {
  if (lost_) {
    return;
  }
  if (!IsFace(face) || !IsComparison(func)) {
    SetError(kInvalidEnum);
    return;
  }
  // Entry 0 is the front side and entry 1 the back. The face value 0x0408 updates both, and the
  // form without a face argument passes it.
  for (int side = 0; side < 2; ++side) {
    if (face == 0x0408 || face == (side == 0 ? 0x0404u : 0x0405u)) {
      stencil_[side].func = func;
      stencil_[side].ref = ref;
      stencil_[side].value_mask = mask;
    }
  }
}
void Context::StencilMask(uint32_t mask) {
  StencilMaskSeparate(0x0408, mask);
}
void Context::StencilMaskSeparate(uint32_t face, uint32_t mask) {
  if (lost_) {
    return;
  }
  if (!IsFace(face)) {
    SetError(kInvalidEnum);
    return;
  }
  for (int side = 0; side < 2; ++side) {
    if (face == 0x0408 || face == (side == 0 ? 0x0404u : 0x0405u)) {
      stencil_[side].write_mask = mask;
    }
  }
}
void Context::StencilOp(uint32_t fail, uint32_t zfail, uint32_t zpass) {
  StencilOpSeparate(0x0408, fail, zfail, zpass);
}
void Context::StencilOpSeparate(uint32_t face, uint32_t fail, uint32_t zfail, uint32_t zpass) {
  if (lost_) {
    return;
  }
  // All four arguments are checked before either side changes, so no side is left half updated.
  if (!IsFace(face) || !IsStencilOp(fail) || !IsStencilOp(zfail) || !IsStencilOp(zpass)) {
    SetError(kInvalidEnum);
    return;
  }
  for (int side = 0; side < 2; ++side) {
    if (face == 0x0408 || face == (side == 0 ? 0x0404u : 0x0405u)) {
      stencil_[side].fail = fail;
      stencil_[side].zfail = zfail;
      stencil_[side].zpass = zpass;
    }
  }
}
void Context::Viewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (lost_) {
    return;
  }
  if (width < 0 || height < 0) {
    SetError(kInvalidValue);
    return;
  }
  // The size is capped at 8192 without an error, and a query returns the capped size. The corner
  // is stored as given.
  const int32_t box[4] = {x, y, std::min(width, 8192), std::min(height, 8192)};
  std::copy(std::begin(box), std::end(box), viewport_);
}

// Answers a query for the context's own state. Nothing means that `pname` is no such state in this
// version, and no error is recorded here. The values travel as doubles, and Kind tells the caller
// which type and shape the page should see.
std::optional<Context::Answer> Context::StateParameter(uint32_t pname) const {
  using Kind = Answer::Kind;
  const auto number = [](double value) { return Answer{Kind::kNumber, {value}}; };
  const auto flag = [](bool value) { return Answer{Kind::kBoolean, {value ? 1.0 : 0.0}}; };
  const auto floats = [](std::initializer_list<double> values) {
    return Answer{Kind::kFloats, values};
  };
  const auto ints = [](std::initializer_list<double> values) {
    return Answer{Kind::kInts, values};
  };
  const Stencil& front = stencil_[0];
  const Stencil& back = stencil_[1];
  switch (pname) {
    // The unit is stored from 0, so the enum's base is added back to return what ActiveTexture was
    // given.
    case 0x84E0: return number(kTexture0 + active_texture_);
    case 0x8005: return floats({blend_color_[0], blend_color_[1], blend_color_[2], blend_color_[3]});
    case 0x8009: return number(blend_equation_[0]);
    case 0x883D: return number(blend_equation_[1]);
    case 0x80C9: return number(blend_func_[0]);
    case 0x80C8: return number(blend_func_[1]);
    case 0x80CB: return number(blend_func_[2]);
    case 0x80CA: return number(blend_func_[3]);
    case 0x0C22: return floats({clear_color_[0], clear_color_[1], clear_color_[2], clear_color_[3]});
    case 0x0C23:
      return Answer{Kind::kBooleans,
                    {color_mask_[0] ? 1.0 : 0.0, color_mask_[1] ? 1.0 : 0.0,
                     color_mask_[2] ? 1.0 : 0.0, color_mask_[3] ? 1.0 : 0.0}};
    case 0x0B45: return number(cull_face_);
    case 0x0B46: return number(front_face_);
    case 0x0B70: return floats({depth_range_[0], depth_range_[1]});
    case 0x0B72: return flag(depth_mask_);
    case 0x0B73: return number(clear_depth_);
    case 0x0B74: return number(depth_func_);
    case 0x8192: return number(mipmap_hint_);
    case 0x0B21: return number(line_width_);
    case 0x0D05: return number(pack_alignment_);
    case 0x0CF5: return number(unpack_alignment_);
    case 0x9240: return flag(unpack_flip_y_);
    case 0x9241: return flag(unpack_premultiply_alpha_);
    case 0x9243: return number(unpack_colorspace_conversion_);
    case 0x8038: return number(polygon_offset_[0]);
    case 0x2A00: return number(polygon_offset_[1]);
    case 0x80AA: return number(sample_coverage_);
    case 0x80AB: return flag(sample_coverage_invert_);
    case 0x80A8: return number(0);  // SAMPLE_BUFFERS
    case 0x80A9: return number(0);  // SAMPLES
    case 0x0C10: return ints({double(scissor_[0]), double(scissor_[1]), double(scissor_[2]),
                              double(scissor_[3])});
    case 0x0BA2: return ints({double(viewport_[0]), double(viewport_[1]), double(viewport_[2]),
                              double(viewport_[3])});
    case 0x0B91: return number(clear_stencil_);
    case 0x0B92: return number(front.func);
    case 0x0B97: return number(front.ref);
    case 0x0B93: return number(front.value_mask);
    case 0x0B98: return number(front.write_mask);
    case 0x0B94: return number(front.fail);
    case 0x0B95: return number(front.zfail);
    case 0x0B96: return number(front.zpass);
    case 0x8800: return number(back.func);
    case 0x8CA3: return number(back.ref);
    case 0x8CA4: return number(back.value_mask);
    case 0x8CA5: return number(back.write_mask);
    case 0x8801: return number(back.fail);
    case 0x8802: return number(back.zfail);
    case 0x8803: return number(back.zpass);
    case 0x8B9A: return number(kUnsignedByte);  // IMPLEMENTATION_COLOR_READ_TYPE
    case 0x8B9B: return number(kRgba);          // IMPLEMENTATION_COLOR_READ_FORMAT
    default:
      break;
  }
  // These names are looked up in a WebGL 2 context alone; in WebGL 1 they come out as nothing,
  // like any unknown name.
  if (webgl2()) {
    switch (pname) {
      case 0x0D02: return number(pack_row_length_);
      case 0x0D04: return number(pack_skip_pixels_);
      case 0x0D03: return number(pack_skip_rows_);
      case 0x0CF2: return number(unpack_row_length_);
      case 0x806E: return number(unpack_image_height_);
      case 0x0CF4: return number(unpack_skip_pixels_);
      case 0x0CF3: return number(unpack_skip_rows_);
      case 0x806D: return number(unpack_skip_images_);
      case 0x8B8B: return number(derivative_hint_);
      case 0x0C02: return number(read_buffer());  // READ_BUFFER
      case 0x8E23: return flag(transform_feedback_->paused);
      case 0x8E24: return flag(transform_feedback_->active);
      default:
        break;
    }
    // The names of the draw buffers are consecutive, so the distance from the first is the
    // buffer's number.
    if (pname >= 0x8825 && pname < 0x8825 + kMaxDrawBuffers) {  // DRAW_BUFFERi
      return number(draw_buffer(static_cast<int>(pname - 0x8825)));
    }
  }
  // Comes last, so the cases above take precedence. A capability without an entry reports off.
  if (IsCap(pname, webgl2())) {
    auto found = enabled_.find(pname);
    return flag(found != enabled_.end() && found->second);
  }
  return std::nullopt;
}

// --- Drawing ----------------------------------------------------------------

std::array<int64_t, 4> Context::WriteBox() const {
  // The part of the drawing buffer that may be written, as first and past-the-end columns and
  // rows. Without the scissor test it is the whole buffer.
  int64_t x0 = 0, y0 = 0, x1 = width_, y1 = height_;
  auto found = enabled_.find(kScissorTest);
  if (found != enabled_.end() && found->second) {
    // The box's far edge is a sum of two page longs: 64-bit.
    x0 = std::clamp<int64_t>(scissor_[0], 0, width_);
    y0 = std::clamp<int64_t>(scissor_[1], 0, height_);
    // On a buffer 300 wide, a box at x = -10 with width 50 gives columns 0 to 40. A box wholly to
    // the right has both ends clamped to 300 and so is empty, which the loops take as nothing to
    // write.
    x1 = std::clamp<int64_t>(int64_t{scissor_[0]} + scissor_[2], 0, width_);
    y1 = std::clamp<int64_t>(int64_t{scissor_[1]} + scissor_[3], 0, height_);
  }
  return {x0, y0, x1, y1};
}

void Context::RecordFragment() {
  for (auto& [target, query] : queries_) {
    if (query && (target == 0x8C2F || target == 0x8D6A)) {  // ANY_SAMPLES_PASSED(_CONSERVATIVE)
      // The queries ask whether any fragment passed, so 1 is final and further fragments do not
      // change it.
      query->result = 1;
    }
  }
}

// Expects (x, y) inside the drawing buffer, as it indexes without a check; Draw tests the WriteBox
// first. The colour replaces what was there, channel by channel where the mask allows it.
void Context::WritePixel(int64_t x, int64_t y, const double color[4]) {
  if (!queries_.empty()) {
    RecordFragment();
  }
  uint8_t* out = &pixels_[(static_cast<size_t>(y) * width_ + static_cast<size_t>(x)) * 4];
  for (int k = 0; k < 4; ++k) {
    if (color_mask_[k]) {
      out[k] = ToByte(color[k]);
    }
  }
}

void Context::Clear(uint32_t mask) {
  if (lost_) {
    return;
  }
  // A bit outside the three known buffers makes the whole call an error, and nothing is cleared.
  if (mask & ~(kColorBufferBit | kDepthBufferBit | kStencilBufferBit)) {
    SetError(kInvalidValue);
    return;
  }
  // Clearing depth or stencil is valid but has no effect on the colour pixels. With a framebuffer
  // bound, the clear is not meant for the canvas, so its pixels stay.
  if (!(mask & kColorBufferBit) || framebuffer_) {
    return;
  }
  uint8_t color[4];
  for (int k = 0; k < 4; ++k) {
    color[k] = ToByte(clear_color_[k]);
  }
  // When no channel is masked, the four bytes are copied at once; otherwise the loop below tests
  // each channel. The colour was converted once, before the loops.
  const bool whole = color_mask_[0] && color_mask_[1] && color_mask_[2] && color_mask_[3];
  const auto [x0, y0, x1, y1] = WriteBox();
  for (int64_t y = y0; y < y1; ++y) {
    uint8_t* row = &pixels_[static_cast<size_t>(y) * width_ * 4];
    for (int64_t x = x0; x < x1; ++x) {
      uint8_t* out = row + x * 4;
      if (whole) {
        std::memcpy(out, color, 4);
        continue;
      }
      for (int k = 0; k < 4; ++k) {
        if (color_mask_[k]) {
          out[k] = color[k];
        }
      }
    }
  }
}

// Draws consecutive vertices by listing their indices, so that Draw has one form of input. The
// string says why the rasteriser refused and comes along with a GL error. Nothing means success, a
// lost context or an ordinary GL error.
std::optional<std::string> Context::DrawArrays(uint32_t mode, int32_t first, int32_t count) {
  if (lost_) {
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
  // Tested before the list below is allocated, so a huge count costs no memory.
  if (count > kMaxDrawVertices) {
    SetError(kInvalidOperation);
    return "drawArrays: more vertices than the rasteriser draws at once";
  }
  std::vector<uint32_t> indices(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    // Added as unsigned numbers: two values up to 2^31 - 1 fit, where the signed sum could
    // overflow.
    indices[i] = static_cast<uint32_t>(first) + static_cast<uint32_t>(i);
  }
  return Draw(mode, indices);
}

std::optional<std::string> Context::DrawElements(uint32_t mode, int32_t count, uint32_t type,
                                                 int64_t offset) {
  if (lost_) {
    return std::nullopt;
  }
  if (mode > 6) {
    SetError(kInvalidEnum);
    return std::nullopt;
  }
  // A negative count is let through on purpose of the order of errors: ReadIndices checks the type
  // first and then reports INVALID_VALUE.
  if (count > kMaxDrawVertices && count >= 0) {
    SetError(kInvalidOperation);
    return "drawElements: more vertices than the rasteriser draws at once";
  }
  std::optional<std::vector<uint32_t>> indices = ReadIndices(count, type, offset);
  if (!indices) {
    return std::nullopt;
  }
  return Draw(mode, *indices);
}

// Reads the index buffer of the bound vertex array into 32-bit indices. Nothing is returned after
// an error has been recorded. A count of 0 gives an empty list, which is a success.
std::optional<std::vector<uint32_t>> Context::ReadIndices(int32_t count, uint32_t type,
                                                          int64_t offset) {
  const int width = type == kUnsignedByte ? 1 : type == kUnsignedShort ? 2
                                            : type == kUnsignedInt ? 4 : 0;
  if (!width) {
    SetError(kInvalidEnum);
    return std::nullopt;
  }
  if (count < 0 || offset < 0) {
    SetError(kInvalidValue);
    return std::nullopt;
  }
  Buffer* elements = vertex_array_->element_array_buffer.get();
  // The offset must be a multiple of the index size and the whole range must lie inside the
  // buffer: 6 short indices at offset 4 need 16 bytes.
  if (!elements || offset % width ||
      static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) * width >
          elements->bytes().size() ||
      count > kMaxDrawVertices) {
    SetError(kInvalidOperation);
    return std::nullopt;
  }
  std::vector<uint32_t> indices(static_cast<size_t>(count));
  const uint8_t* bytes = elements->bytes().data() + offset;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t index = 0;
    // The narrow index fills the low bytes of a zeroed 32-bit value, which is why the byte order
    // matters. Copying bytes also avoids reading through a misaligned pointer.
    std::memcpy(&index, bytes + static_cast<size_t>(i) * width, width);  // little-endian
    indices[i] = index;
  }
  return indices;
}

// A vertex after the vertex shader. x and y are window pixels and z is divided already, while w
// stays the clip value, which the shading step needs for perspective. `varyings` follows the order
// of the vertex shader's varyings.
struct Context::Vertex {
  double x = 0, y = 0, z = 0, w = 1;
  std::vector<Value> varyings;
};

namespace {

// Reads attribute component values from a buffer.
double ReadComponent(const uint8_t* at, uint32_t type, bool normalized) {
  // The bytes are copied into a local of the right type, so `at` needs no alignment. The caller
  // has checked that the buffer holds them. Integer types give plain numbers, or a fraction when
  // normalised.
  switch (type) {
    case 0x1406: {
      float f;
      std::memcpy(&f, at, 4);
      return f;
    }
    case 0x1401: return normalized ? at[0] / 255.0 : at[0];
    case 0x1400: {
      const double v = static_cast<int8_t>(at[0]);
      // The negative range is one longer than the positive: -128 / 127 lies just below -1 and is
      // raised to -1. The 16-bit and 32-bit cases do the same.
      return normalized ? std::max(v / 127.0, -1.0) : v;
    }
    case 0x1403: {
      uint16_t u;
      std::memcpy(&u, at, 2);
      return normalized ? u / 65535.0 : u;
    }
    case 0x1402: {
      int16_t s;
      std::memcpy(&s, at, 2);
      return normalized ? std::max(s / 32767.0, -1.0) : s;
    }
    case 0x1404: {
      int32_t i;
      std::memcpy(&i, at, 4);
      return normalized ? std::max(i / 2147483647.0, -1.0) : i;
    }
    case 0x1405: {
      uint32_t u;
      std::memcpy(&u, at, 4);
      return normalized ? u / 4294967295.0 : u;
    }
    case 0x140B: {  // HALF_FLOAT
      uint16_t h;
      std::memcpy(&h, at, 2);
      const int exponent = (h >> 10) & 0x1F;
      const int mantissa = h & 0x3FF;
      const double sign = (h & 0x8000) ? -1 : 1;
      if (exponent == 0) {
        // Exponent 0 has no implied leading bit: zero and the smallest numbers, in steps of 2^-24.
        return sign * std::ldexp(mantissa, -24);
      }
      if (exponent == 31) {
        return mantissa ? std::nan("") : sign * INFINITY;
      }
      // The implied leading bit is the 1024. For 0x3C00 the exponent is 15 and the mantissa 0, so
      // the result is 1024 * 2^-10 = 1.
      return sign * std::ldexp(mantissa + 1024, exponent - 25);
    }
    default: return 0;
  }
}

// The bytes of one component, used to step through an attribute. The packed types count as one
// 4-byte unit, but Draw refuses them before it gets here.
int TypeBytes(uint32_t type) {
  switch (type) {
    case 0x1406: case 0x1404: case 0x1405: case 0x8D9F: case 0x8368: return 4;
    case 0x1402: case 0x1403: case 0x140B: return 2;
    default: return 1;
  }
}

}  // namespace

// Draws `indices` as primitives of `mode`, once per instance. State is checked first and the
// inputs are matched to shader slots by name. Then, for each instance, the vertex shader runs over
// the whole list before any primitive is filled. An error in the vertex stage ends the draw;
// pixels of earlier instances stay.
std::optional<std::string> Context::Draw(uint32_t mode, const std::vector<uint32_t>& indices,
                                         int32_t instances) {
  Program* program = program_.get();
  if (!program || !program->linked) {
    SetError(kInvalidOperation);
    return std::nullopt;
  }
  // Used where the request is valid GL but beyond this rasteriser: the page sees INVALID_OPERATION
  // and the caller gets the reason as text.
  const auto refuse = [&](const char* why) -> std::optional<std::string> {
    SetError(kInvalidOperation);
    return std::string(why);
  };
  if (transform_feedback_->active && !transform_feedback_->paused) {
    return refuse("this renderer records no transform feedback; nothing was drawn");
  }
  if (auto discard = enabled_.find(0x8C89); discard != enabled_.end() && discard->second) {
    return std::nullopt;  // RASTERIZER_DISCARD: no fragment is made
  }
  if (framebuffer_) {
    return refuse("this renderer draws into the canvas only; nothing was drawn");
  }
  const ShaderCode* vertex_code = program->vertex_code->code.get();
  const ShaderCode* fragment_code = program->fragment_code->code.get();
  // A shader can compile and link and still have no code this renderer can run, so the two
  // pointers are tested apart from `linked`.
  if (!vertex_code || !fragment_code) {
    return refuse("this renderer runs no such shaders; nothing was drawn");
  }
  // Tested after the checks above, so an empty draw still reports a wrong program or framebuffer.
  if (indices.empty()) {
    return std::nullopt;
  }
  // Where each input goes in each stage's environment.
  struct Input {
    int slot;
    Value value;
  };
  std::vector<Input> vertex_uniforms, fragment_uniforms;
  for (const Program::Uniform& uniform : program->uniforms) {
    // A 2D sampler's value is its unit; a square matrix is its columns.
    const uint32_t type = uniform.declaration.type;
    // A square matrix is passed as all its numbers plus the column count: 3 columns mean 9
    // components. Other types have 0 columns.
    const int columns = type == 0x8B5A ? 2 : type == 0x8B5B ? 3 : type == 0x8B5C ? 4 : 0;
    const int components = type == 0x8B5E ? 1 : columns ? columns * columns : ComponentsOf(type);
    // Skips types that cannot be passed on, and members of uniform blocks, whose value lists are
    // empty.
    if (components == 0 || uniform.values.size() < static_cast<size_t>(components)) {
      continue;
    }
    Value value;
    value.size = components;
    value.columns = columns;
    for (int k = 0; k < components; ++k) {
      value.v[k] = uniform.values[k];
    }
    // A negative slot means that the stage does not use the name. A uniform found in both stages
    // goes into both lists with the same value.
    if (int slot = vertex_code->SlotOf(uniform.declaration.name); slot >= 0) {
      vertex_uniforms.push_back({slot, value});
    }
    if (int slot = fragment_code->SlotOf(uniform.declaration.name); slot >= 0) {
      fragment_uniforms.push_back({slot, value});
    }
  }
  struct AttributeInput {
    int slot;
    int components;
    uint32_t location;
  };
  std::vector<AttributeInput> attributes;
  for (size_t i = 0; i < program->attributes.size(); ++i) {
    const int components = ComponentsOf(program->attributes[i].type);
    const int slot = vertex_code->SlotOf(program->attributes[i].name);
    if (components == 0 || slot < 0) {
      continue;
    }
    const uint32_t location = program->attribute_locations[i];
    const VertexAttribArray& array = vertex_array_->attribs[location];
    // Checked for the attributes the program reads and no others, so an enabled array that nobody
    // uses does no harm.
    if (array.enabled && !array.buffer) {
      SetError(kInvalidOperation);
      return std::nullopt;
    }
    if (array.enabled && (array.type == 0x8D9F || array.type == 0x8368)) {
      return refuse("this renderer reads no packed attributes; nothing was drawn");
    }
    attributes.push_back({slot, components, location});
  }
  const std::vector<Declaration>& varyings = program->vertex_code->varyings;
  std::vector<int> vertex_varying_slots, fragment_varying_slots;
  // The two lists keep one entry per varying, -1 included, so the same index serves both of them
  // and Vertex::varyings.
  for (const Declaration& varying : varyings) {
    vertex_varying_slots.push_back(vertex_code->SlotOf(varying.name));
    fragment_varying_slots.push_back(fragment_code->SlotOf(varying.name));
  }
  const int position_slot = vertex_code->SlotOf("gl_Position");
  const std::vector<Declaration>& outputs = program->fragment_code->outputs;
  // The colour comes from the first declared output, or from gl_FragColor when the shader declares
  // none.
  const int color_slot =
      fragment_code->SlotOf(outputs.empty() ? "gl_FragColor" : outputs.front().name);
  const int frag_coord_slot = fragment_code->SlotOf("gl_FragCoord");
  if (position_slot < 0 || color_slot < 0) {
    return refuse("this renderer runs no such shaders; nothing was drawn");
  }

  // Counted over all instances, so the limit holds for the draw as a whole. `stopped` and `failed`
  // let the nested steps end the loops around them.
  int64_t fragments = 0;
  bool stopped = false;
  bool failed = false;
  for (int32_t instance = 0; instance < instances; ++instance) {
  // 1. Each vertex through the vertex shader.
  const double view_x = viewport_[0], view_y = viewport_[1];
  const double view_w = viewport_[2], view_h = viewport_[3];
  std::vector<Vertex> vertices;
  vertices.reserve(indices.size());
  // The values are reused from vertex to vertex to save allocations. `defined` is cleared for
  // each, so a value left by the last vertex does not count as written by this one.
  std::vector<Value> env(vertex_code->slot_count());
  std::vector<uint8_t> defined(vertex_code->slot_count());
  for (uint32_t index : indices) {
    std::fill(defined.begin(), defined.end(), 0);
    for (const Input& input : vertex_uniforms) {
      env[input.slot] = input.value;
      defined[input.slot] = 1;
    }
    for (const AttributeInput& attribute : attributes) {
      Value value;
      value.size = attribute.components;
      const VertexAttribArray& array = vertex_array_->attribs[attribute.location];
      // A disabled array gives every vertex the constant set by VertexAttrib calls.
      if (!array.enabled) {
        const std::array<float, 4>& constant = attrib_values_[attribute.location];
        for (int k = 0; k < value.size; ++k) {
          value.v[k] = constant[k];
        }
      } else {
        const int bytes = TypeBytes(array.type);
        // A stride of 0 means that the elements are packed: three floats step by 12 bytes.
        const uint64_t stride =
            array.stride ? array.stride : static_cast<uint64_t>(bytes) * array.size;
        // An instanced array steps once per `divisor` instances.
        const uint64_t element =
            array.divisor ? static_cast<uint64_t>(instance) / array.divisor : uint64_t{index};
        const uint64_t at = static_cast<uint64_t>(array.offset) + element * stride;
        const std::vector<uint8_t>& data = array.buffer->bytes();
        // The element is checked against the buffer's size now, since the buffer may have shrunk
        // after VertexAttribPointer. An index past the end makes an error and ends the draw.
        if (at + static_cast<uint64_t>(bytes) * array.size > data.size()) {
          // Past the buffer's end.
          SetError(kInvalidOperation);
          return std::nullopt;
        }
        // The fourth component is 1 unless the array supplies it, so a vec4 fed with three floats
        // is (x, y, z, 1). The value keeps the size the shader declared, not the array's.
        value.v[3] = 1;
        for (int k = 0; k < array.size && k < 4; ++k) {
          value.v[k] = ReadComponent(&data[at + k * bytes], array.type, array.normalized);
        }
      }
      env[attribute.slot] = value;
      defined[attribute.slot] = 1;
    }
    // The shader must also have written gl_Position as four components; without it there is no
    // place to draw the vertex.
    if (!vertex_code->Run(env, defined, this) || !defined[position_slot] ||
        env[position_slot].size != 4) {
      return refuse("this renderer could not run the vertex shader; nothing was drawn");
    }
    const Value& position = env[position_slot];
    Vertex vertex;
    vertex.w = position.v[3];
    // From clip space to window pixels: with a viewport at 0 that is 300 wide, x = 0 and w = 1
    // land at (0 + 1) * 300 / 2 = 150. A w of 0 or less gives a useless place here, and the
    // primitive steps drop such vertices by their w.
    vertex.x = (position.v[0] / vertex.w + 1) * view_w / 2 + view_x;
    vertex.y = (position.v[1] / vertex.w + 1) * view_h / 2 + view_y;
    vertex.z = position.v[2] / vertex.w;
    for (int slot : vertex_varying_slots) {
      // A varying not written gets an empty value, which keeps the list in step with the slots.
      vertex.varyings.push_back(slot >= 0 && defined[slot] ? env[slot] : Value{});
    }
    vertices.push_back(std::move(vertex));
  }

  // 2. The primitives' fragments through the fragment shader.
  std::vector<Value> fenv(fragment_code->slot_count());
  std::vector<uint8_t> fdefined(fragment_code->slot_count());
  // Named copies: the fragment step below captures them, which structured
  // bindings cannot be in every compiler we build with.
  const std::array<int64_t, 4> box = WriteBox();
  const int64_t box_x0 = box[0], box_y0 = box[1], box_x1 = box[2], box_y1 = box[3];
  // Shades the point whose corners weigh `weights` (perspective-corrected
  // from the screen weights) at pixel (px, py).
  const auto shade = [&](const Vertex* const* corners, const double* screen, int n, int64_t px,
                         int64_t py) {
    // Each point tried counts towards the limit, also one the scissor box hides, because the
    // shader runs for it all the same.
    if (++fragments > kMaxDrawFragments) {
      stopped = true;
      return;
    }
    double weights[3];
    double sum = 0;
    for (int c = 0; c < n; ++c) {
      // Values are linear in space but not on the screen, so each screen weight is divided by its
      // corner's w and the sum brought back to 1. Halfway between corners with w 1 and 3, the
      // weights 0.5 and 0.5 become 0.75 and 0.25.
      weights[c] = screen[c] / corners[c]->w;
      sum += weights[c];
    }
    for (int c = 0; c < n; ++c) {
      weights[c] /= sum;
    }
    std::fill(fdefined.begin(), fdefined.end(), 0);
    for (const Input& input : fragment_uniforms) {
      fenv[input.slot] = input.value;
      fdefined[input.slot] = 1;
    }
    for (size_t v = 0; v < fragment_varying_slots.size(); ++v) {
      const int slot = fragment_varying_slots[v];
      if (slot < 0) {
        continue;
      }
      Value value;
      // The corners come from one shader, so the first corner's size stands for all. An empty
      // value has size 0 and mixes to nothing.
      value.size = corners[0]->varyings[v].size;
      for (int k = 0; k < value.size; ++k) {
        double mixed = 0;
        for (int c = 0; c < n; ++c) {
          mixed += corners[c]->varyings[v].v[k] * weights[c];
        }
        value.v[k] = mixed;
      }
      fenv[slot] = value;
      fdefined[slot] = 1;
    }
    if (frag_coord_slot >= 0) {
      Value coord;
      coord.size = 4;
      // The coordinate of the pixel's centre: pixel (3, 2) gives 3.5 and 2.5.
      coord.v[0] = px + 0.5;
      coord.v[1] = py + 0.5;
      coord.v[3] = 1;
      fenv[frag_coord_slot] = coord;
      fdefined[frag_coord_slot] = 1;
    }
    if (!fragment_code->Run(fenv, fdefined, this) || !fdefined[color_slot] ||
        fenv[color_slot].size != 4) {
      // Ends the whole draw, since the same shader would run for the next fragment. Pixels written
      // before stay, and the message after the loops says the draw is incomplete.
      failed = true;
      return;
    }
    // The box lies inside the drawing buffer, so this test applies the scissor and also meets
    // WritePixel's condition on its coordinates.
    if (px >= box_x0 && px < box_x1 && py >= box_y0 && py < box_y1) {
      WritePixel(px, py, fenv[color_slot].v);
    }
  };
  const auto triangle = [&](const Vertex& a, const Vertex& b, const Vertex& c) {
    // Triangles are not cut at the view's edge: one with a corner at w of 0 or less is left out as
    // a whole, because its divided coordinates have no meaning.
    if (a.w <= 0 || b.w <= 0 || c.w <= 0) {
      return;
    }
    // Twice the triangle's area, negative for one of the two windings. The weights are divided by
    // it with its sign, so they come out positive inside for both windings. Zero means that the
    // corners lie on a line and would divide by 0.
    const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0 || std::isnan(area)) {
      return;
    }
    const double min_x = std::min({a.x, b.x, c.x}), max_x = std::max({a.x, b.x, c.x});
    const double min_y = std::min({a.y, b.y, c.y}), max_y = std::max({a.y, b.y, c.y});
    if (!std::isfinite(min_x) || !std::isfinite(max_x) || !std::isfinite(min_y) ||
        !std::isfinite(max_y)) {
      return;
    }
    // The corners' bounds are brought near the buffer as doubles first, since converting a huge
    // double to an integer is undefined. Then they are cut to the buffer's columns, so a far
    // larger triangle costs no more than the buffer's pixels.
    const int64_t x0 = std::max<int64_t>(0, static_cast<int64_t>(std::floor(std::max(min_x, -1.0))));
    const int64_t x1 = std::min<int64_t>(width_ - 1, static_cast<int64_t>(std::floor(std::min(max_x, 1e9))));
    const int64_t y0 = std::max<int64_t>(0, static_cast<int64_t>(std::floor(std::max(min_y, -1.0))));
    const int64_t y1 = std::min<int64_t>(height_ - 1, static_cast<int64_t>(std::floor(std::min(max_y, 1e9))));
    const Vertex* corners[3] = {&a, &b, &c};
    for (int64_t py = y0; py <= y1 && !stopped && !failed; ++py) {
      const double cy = py + 0.5;
      bool inside_row = false;
      for (int64_t px = x0; px <= x1 && !stopped && !failed; ++px) {
        const double cx = px + 0.5;
        // The weight of each corner at the pixel's centre. For a = (0, 0), b = (4, 0), c = (0, 4)
        // the area term is 16, and at (0.5, 0.5) the weights are 0.75, 0.125 and 0.125. A negative
        // weight puts the centre outside.
        const double wa = ((b.x - cx) * (c.y - cy) - (b.y - cy) * (c.x - cx)) / area;
        const double wb = ((c.x - cx) * (a.y - cy) - (c.y - cy) * (a.x - cx)) / area;
        const double wc = 1 - wa - wb;
        if (wa < 0 || wb < 0 || wc < 0) {
          // A triangle is convex, so the pixels it covers in a row are in one run, and the first
          // miss after a hit ends the row.
          if (inside_row) {
            break;
          }
          continue;
        }
        inside_row = true;
        const double screen[3] = {wa, wb, wc};
        shade(corners, screen, 3, px, py);
      }
    }
  };
  const auto line = [&](const Vertex& a, const Vertex& b) {
    if (a.w <= 0 || b.w <= 0) {
      return;
    }
    const double span = std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    if (!std::isfinite(span)) {
      return;
    }
    // One step for each pixel along the longer axis, and at least one, so a line of no length
    // still shades a pixel. The cap keeps the rounding within range.
    const int64_t steps = std::max<int64_t>(1, std::llround(std::min(span, 1e7)));
    const Vertex* corners[2] = {&a, &b};
    // The end point is left out, so joined segments do not shade their common point twice. From
    // (0, 0) to (3, 1) the pixels are (0, 0), (1, 0) and (2, 0).
    for (int64_t i = 0; i < steps && !stopped && !failed; ++i) {
      const double t = static_cast<double>(i) / steps;
      const int64_t px = static_cast<int64_t>(std::floor(a.x + (b.x - a.x) * t));
      const int64_t py = static_cast<int64_t>(std::floor(a.y + (b.y - a.y) * t));
      // Steps outside the buffer are skipped before shading, so they do not count towards the
      // fragment limit.
      if (px < 0 || py < 0 || px >= width_ || py >= height_) {
        continue;
      }
      const double screen[2] = {1 - t, t};
      shade(corners, screen, 2, px, py);
    }
  };
  const std::vector<Vertex>& v = vertices;
  switch (mode) {
    case 4:  // TRIANGLES
      // Vertices left over at the end that make no whole triangle are ignored; the pairs for LINES
      // are handled the same way.
      for (size_t i = 0; i + 2 < v.size(); i += 3) {
        triangle(v[i], v[i + 1], v[i + 2]);
      }
      break;
    case 5:  // TRIANGLE_STRIP
      for (size_t i = 0; i + 2 < v.size(); ++i) {
        // Every second triangle of a strip runs the other way round. The corners are not swapped,
        // because `triangle` accepts both windings.
        triangle(v[i], v[i + 1], v[i + 2]);
      }
      break;
    case 6:  // TRIANGLE_FAN
      for (size_t i = 1; i + 1 < v.size(); ++i) {
        triangle(v[0], v[i], v[i + 1]);
      }
      break;
    case 1:  // LINES
      for (size_t i = 0; i + 1 < v.size(); i += 2) {
        line(v[i], v[i + 1]);
      }
      break;
    case 2:  // LINE_LOOP
    case 3:  // LINE_STRIP
      for (size_t i = 0; i + 1 < v.size(); ++i) {
        line(v[i], v[i + 1]);
      }
      // With two vertices the closing line would just go over the first one again, backwards.
      if (mode == 2 && v.size() > 2) {
        line(v.back(), v.front());
      }
      break;
    // The callers refuse modes above 6, so what remains here is 0, the points.
    default:
      return refuse("this renderer draws no points; nothing was drawn");
  }
  // The loop conditions in `triangle` and `line` end the current primitive's work; this ends the
  // instances.
  if (failed || stopped) {
    break;
  }
  }
  if (failed) {
    return refuse("this renderer could not run the fragment shader; the draw is incomplete");
  }
  if (stopped) {
    return refuse("more fragments than the rasteriser draws at once; the draw is incomplete");
  }
  return std::nullopt;
}

void Context::ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t format,
                         uint32_t type, uint8_t* out, size_t out_size, bool view_type_matches) {
  if (lost_) {
    return;
  }
  // The first check is for values that are unknown, an INVALID_ENUM. The second is for known ones
  // this renderer does not read, an INVALID_OPERATION. What remains is RGBA bytes, the pair
  // StateParameter names as the implementation's own.
  if (!BytesPerPixel(format, type) && format != kRgba) {
    SetError(kInvalidEnum);
    return;
  }
  if (format != kRgba || type != kUnsignedByte) {
    SetError(kInvalidOperation);
    return;
  }
  if (!view_type_matches) {
    SetError(kInvalidOperation);
    return;
  }
  if (width < 0 || height < 0) {
    SetError(kInvalidValue);
    return;
  }
  if (framebuffer_) {
    SetError(0x0506);  // INVALID_FRAMEBUFFER_OPERATION: nothing is drawn there
    return;
  }
  // `out` must have room for the whole rectangle asked for, even if part of it lies outside the
  // drawing buffer.
  const std::optional<uint64_t> needed = ImageBytes(width, height, 4, pack_alignment_);
  if (!needed || *needed > out_size) {
    SetError(kInvalidOperation);
    return;
  }
  const uint64_t row_bytes = static_cast<uint64_t>(width) * 4;
  const uint64_t stride = (row_bytes + pack_alignment_ - 1) / pack_alignment_ * pack_alignment_;
  // Only the part of the rectangle inside the drawing buffer is copied (the
  // rest stays as the page's buffer had it), and only that part is walked:
  // a rectangle of no width may still name two billion rows.
  const int64_t first_row = std::max<int64_t>(0, -int64_t{y});
  const int64_t end_row = std::min<int64_t>(height, int64_t{height_} - y);
  // With x = -5 and a width of 10, the columns 5 to 9 of the request are read, and the first five
  // bytes groups of each row are left alone. The rows are cut the same way, in 64 bits because the
  // corner may be near the 32-bit limit.
  const int64_t first_col = std::max<int64_t>(0, -int64_t{x});
  const int64_t end_col = std::min<int64_t>(width, int64_t{width_} - x);
  // Returning here keeps an empty run from turning into a huge size below. An empty range of rows
  // needs no test, as the loop does not run.
  if (first_col >= end_col) {
    return;
  }
  const size_t run_bytes = static_cast<size_t>(end_col - first_col) * 4;
  for (int64_t row = first_row; row < end_row; ++row) {
    const size_t sy = static_cast<size_t>(y + row);
    const size_t sx = static_cast<size_t>(x + first_col);
    // A row goes to its place in the requested rectangle, not in the visible part. Rows are copied
    // in GL's order, bottom first, with no flip.
    std::memcpy(out + static_cast<uint64_t>(row) * stride + static_cast<uint64_t>(first_col) * 4,
                &pixels_[(sy * width_ + sx) * 4], run_bytes);
  }
}

// --- Errors and loss --------------------------------------------------------

uint32_t Context::GetError() {
  // The loss is reported once, ahead of any other error. After that a lost context reports no
  // error. RestoreContext does not touch this flag, so a loss the page never asked about is still
  // reported afterwards.
  if (!loss_reported_) {
    loss_reported_ = true;
    return kContextLostWebGL;
  }
  if (lost_) {
    return kNoError;
  }
  // Reading clears the error, which lets SetError record the next one.
  const uint32_t error = error_;
  error_ = kNoError;
  return error;
}

void Context::LoseContext() {
  if (lost_) {
    SetError(kInvalidOperation);
    return;
  }
  // Only the flags change. Bindings and pixels stay in memory until RestoreContext replaces them,
  // while the entry points return at their test of lost_.
  lost_ = true;
  loss_reported_ = false;
}

void Context::RestoreContext() {
  if (!lost_) {
    SetError(kInvalidOperation);
    return;
  }
  // A restored context starts anew: the objects made before belong to no
  // context now, nothing is bound, the buffer is clear.
  id_ = NextContextId();
  lost_ = false;
  error_ = kNoError;
  array_buffer_ = nullptr;
  program_ = nullptr;
  framebuffer_ = nullptr;
  read_framebuffer_ = nullptr;
  renderbuffer_ = nullptr;
  for (scoped_refptr<Texture>& texture : textures_) {
    texture = nullptr;
  }
  for (scoped_refptr<Sampler>& sampler : samplers_) {
    sampler = nullptr;
  }
  // The remaining bindings outside the vertex array go as well; dropping these references may free
  // objects the page no longer holds.
  buffers_.clear();
  uniform_buffers_ = {};
  queries_.clear();
  // These must be made after id_ has its new value, so that they belong to the restored context.
  // The old default objects carry the old id and would no longer pass Validate.
  default_vertex_array_ = vertex_array_ = base::MakeRefCounted<VertexArray>(id_);
  default_transform_feedback_ = transform_feedback_ =
      base::MakeRefCounted<TransformFeedback>(id_);
  // The buffer keeps its size, and its pixels become transparent black as after construction.
  std::fill(pixels_.begin(), pixels_.end(), 0);
}

}  // namespace content::gl
