// A canvas's WebGL 1 or WebGL 2 context as the rasteriser keeps it: the
// drawing buffer, the GL state a page sets and reads back, the objects the
// page makes (buffers, textures, renderbuffers, framebuffers, shaders,
// programs, uniform locations, and WebGL 2's queries, samplers, syncs,
// transform feedbacks and vertex arrays) and the draws, rasterised in
// software with the shaders of webgl_shader.h (2D textures sampled from
// the level 0 pixels they keep). WebGL 2's own members are in
// webgl_context_webgl2.cc.
//
// Every method is one of WebGL's, with its arguments converted already
// (webgl.idl's glue); a refusal is a GL error kept for getError() (the
// first one stays until it is read), never an exception. An object of
// another context is INVALID_OPERATION, a deleted one INVALID_VALUE (or
// INVALID_OPERATION where WebGL says so). While the context is lost the
// methods do nothing and answer their defaults.
//
// Limits: the drawing buffer is at most 4096 x 4096; the buffer objects of
// a context hold at most kMaxBufferBytes together (past it bufferData is
// OUT_OF_MEMORY), its textures' kept pixels kMaxTextureBytes (past it
// texImage2D is OUT_OF_MEMORY); a draw runs at most kMaxDrawVertices vertices and
// kMaxDrawFragments fragments (past them it stops, and says so).
//
// Lives on the renderer's main thread, with the canvas element that owns
// it; objects hold references to each other (a program its shaders), never
// back to the context.
#ifndef RENDERER_FRAME_WEBGL_CONTEXT_H_
#define RENDERER_FRAME_WEBGL_CONTEXT_H_

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "renderer/frame/webgl_shader.h"

namespace content::gl {

inline constexpr uint32_t kNoError = 0;
inline constexpr uint32_t kInvalidEnum = 0x0500;
inline constexpr uint32_t kInvalidValue = 0x0501;
inline constexpr uint32_t kInvalidOperation = 0x0502;
inline constexpr uint32_t kOutOfMemory = 0x0505;
inline constexpr uint32_t kContextLostWebGL = 0x9242;

inline constexpr int kMaxDrawingBufferSize = 4096;
inline constexpr size_t kMaxBufferBytes = size_t{256} << 20;
inline constexpr int kMaxVertexAttribs = 16;
inline constexpr int kTextureUnits = 32;
inline constexpr int64_t kMaxDrawVertices = 1 << 20;
inline constexpr int64_t kMaxDrawFragments = int64_t{1} << 24;
// The texels the textures of a context keep together (the 2D images whose
// pixels the rasteriser samples); past it a texImage2D is OUT_OF_MEMORY.
inline constexpr size_t kMaxTextureBytes = size_t{256} << 20;
inline constexpr int kMaxUniformBufferBindings = 24;
inline constexpr int kMaxTransformFeedbackBuffers = 4;
inline constexpr int kMaxDrawBuffers = 4;
inline constexpr int kMax3DTextureSize = 2048;
inline constexpr int kMaxArrayTextureLayers = 256;
inline constexpr int kMaxSamples = 4;

enum class ObjectKind {
  kBuffer, kFramebuffer, kProgram, kRenderbuffer, kShader, kTexture, kUniformLocation,
  // WebGL 2's.
  kQuery, kSampler, kSync, kTransformFeedback, kVertexArray,
};

// An object a context made, known by its context's id.
class Object : public base::RefCounted<Object> {
 public:
  Object(ObjectKind kind, uint64_t context_id) : kind_(kind), context_id_(context_id) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectKind kind() const { return kind_; }
  uint64_t context_id() const { return context_id_; }
  bool deleted = false;

 protected:
  friend class base::RefCounted<Object>;
  virtual ~Object() = default;

 private:
  const ObjectKind kind_;
  const uint64_t context_id_;
};

// The bytes a context's buffers hold, shared with them (a buffer may
// outlive its context).
struct BufferBudget {
  size_t used = 0;
};

class Buffer : public Object {
 public:
  Buffer(uint64_t context_id, std::shared_ptr<BufferBudget> budget)
      : Object(ObjectKind::kBuffer, context_id), budget_(std::move(budget)) {}
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // False (nothing changed) when the context's budget has no room.
  [[nodiscard]] bool Resize(size_t size);
  uint8_t* data() { return bytes_.data(); }
  uint32_t usage = 0x88E4;  // STATIC_DRAW
  // The target it was first bound to (a buffer is an array or an index
  // buffer for life), 0 before.
  uint32_t target = 0;

 private:
  ~Buffer() override;
  std::shared_ptr<BufferBudget> budget_;
  std::vector<uint8_t> bytes_;
};

// A texture's or a sampler's sampling state.
struct SamplingState {
  uint32_t mag_filter = 0x2601;  // LINEAR
  uint32_t min_filter = 0x2702;  // NEAREST_MIPMAP_LINEAR
  uint32_t wrap_s = 0x2901;      // REPEAT
  uint32_t wrap_t = 0x2901;
  uint32_t wrap_r = 0x2901;
  float min_lod = -1000;
  float max_lod = 1000;
  uint32_t compare_mode = 0;       // NONE
  uint32_t compare_func = 0x0203;  // LEQUAL
};

// Sets a sampling parameter (TEXTURE_MAG_FILTER...); false for a pname or
// value GL refuses, with the error in `error`.
bool SetSamplingParameter(SamplingState& state, uint32_t pname, double value, uint32_t* error);
// A sampling parameter's value; nothing for another pname.
std::optional<double> SamplingParameter(const SamplingState& state, uint32_t pname);

class Texture : public Object {
 public:
  Texture(uint64_t context_id, std::shared_ptr<BufferBudget> budget)
      : Object(ObjectKind::kTexture, context_id), budget_(std::move(budget)) {}
  // TEXTURE_2D, TEXTURE_CUBE_MAP, TEXTURE_3D or TEXTURE_2D_ARRAY once bound.
  uint32_t target = 0;
  SamplingState sampling;
  int32_t base_level = 0;
  int32_t max_level = 1000;
  int width = 0;
  int height = 0;
  int depth = 1;
  uint32_t internal_format = 0;
  // generateMipmap made its levels (the rasteriser keeps none of them).
  bool mipmaps = false;
  // texStorage made it: its size and levels are fixed.
  bool immutable = false;
  int32_t immutable_levels = 0;
  // Level 0 of a 2D texture of 8-bit colour, as RGBA bytes (the bottom row
  // first), when a page gave it pixels: what draws sample. Empty otherwise
  // (the texture keeps only its size then).
  const std::vector<uint8_t>& rgba() const { return rgba_; }
  // False (nothing changed) when the context's texture budget has no room.
  [[nodiscard]] bool SetRgba(std::vector<uint8_t> rgba);
  uint8_t* mutable_rgba() { return rgba_.data(); }

 private:
  ~Texture() override;
  std::shared_ptr<BufferBudget> budget_;
  std::vector<uint8_t> rgba_;
};

class Sampler : public Object {
 public:
  explicit Sampler(uint64_t context_id) : Object(ObjectKind::kSampler, context_id) {}
  SamplingState sampling;

 private:
  ~Sampler() override = default;
};

class Query : public Object {
 public:
  explicit Query(uint64_t context_id) : Object(ObjectKind::kQuery, context_id) {}
  uint32_t target = 0;  // set by its first beginQuery
  bool active = false;
  // Whether a fragment was written while it was active (an occlusion
  // query's answer), or the primitives written (transform feedback's).
  uint64_t result = 0;
  // Set by a task after the one that ended it; `generation` counts its
  // beginnings (a task of an earlier one leaves it).
  bool available = false;
  uint64_t generation = 0;

 private:
  ~Query() override = default;
};

class Sync : public Object {
 public:
  explicit Sync(uint64_t context_id) : Object(ObjectKind::kSync, context_id) {}

 private:
  ~Sync() override = default;
};

class Renderbuffer : public Object {
 public:
  explicit Renderbuffer(uint64_t context_id) : Object(ObjectKind::kRenderbuffer, context_id) {}
  bool bound_once = false;
  int width = 0;
  int height = 0;
  int samples = 0;
  uint32_t format = 0x8056;  // RGBA4

 private:
  ~Renderbuffer() override = default;
};

class Framebuffer : public Object {
 public:
  explicit Framebuffer(uint64_t context_id) : Object(ObjectKind::kFramebuffer, context_id) {}
  struct Attachment {
    scoped_refptr<Object> object;  // a Texture or a Renderbuffer
    int32_t level = 0;
    uint32_t texture_target = 0;
    int32_t layer = 0;
  };
  // By attachment point (COLOR_ATTACHMENT0, DEPTH_ATTACHMENT...).
  std::map<uint32_t, Attachment> attachments;
  bool bound_once = false;
  // drawBuffers' and readBuffer's choices.
  std::array<uint32_t, kMaxDrawBuffers> draw_buffers = {0x8CE0, 0, 0, 0};
  uint32_t read_buffer = 0x8CE0;  // COLOR_ATTACHMENT0

 private:
  ~Framebuffer() override = default;
};

class Shader : public Object {
 public:
  Shader(uint64_t context_id, uint32_t type) : Object(ObjectKind::kShader, context_id), type(type) {}
  const uint32_t type;
  std::string source;
  // What the last compileShader made of it; null before.
  std::shared_ptr<const CompiledShader> compiled;
  // Programs it is attached to.
  int attached = 0;

 private:
  ~Shader() override = default;
};

class Program : public Object {
 public:
  explicit Program(uint64_t context_id) : Object(ObjectKind::kProgram, context_id) {}
  scoped_refptr<Shader> vertex;
  scoped_refptr<Shader> fragment;
  std::map<std::string, uint32_t> bound_attribute_locations;

  // What the last link made (kept while the shaders change after it).
  struct Uniform {
    Declaration declaration;
    std::vector<double> values;  // the components of every element
  };
  bool linked = false;
  int link_count = 0;
  std::string log;
  std::vector<Declaration> attributes;
  std::vector<uint32_t> attribute_locations;  // by attribute
  std::vector<Uniform> uniforms;
  std::shared_ptr<const CompiledShader> vertex_code;
  std::shared_ptr<const CompiledShader> fragment_code;
  // The uniform blocks of the link, with their members (among `uniforms`
  // from `first_block_uniform` on) and each block's binding.
  struct Block {
    UniformBlock block;
    uint32_t binding = 0;
    bool in_vertex = false;
    bool in_fragment = false;
    std::vector<uint32_t> uniform_indices;
  };
  std::vector<Block> blocks;
  // The block (index into `blocks`) of each uniform, -1 for the default
  // block's; and each block member's layout.
  std::vector<int32_t> uniform_block_of;
  std::vector<BlockMemberLayout> uniform_layout;
  // transformFeedbackVaryings' names and mode, and what the last link
  // made of them.
  std::vector<std::string> feedback_varyings;
  uint32_t feedback_mode = 0x8C8C;  // INTERLEAVED_ATTRIBS
  std::vector<Declaration> linked_feedback_varyings;
  uint32_t linked_feedback_mode = 0x8C8C;
  // The fragment outputs and their locations (getFragDataLocation).
  std::vector<std::pair<std::string, int32_t>> output_locations;

 private:
  ~Program() override = default;
};

class UniformLocation : public Object {
 public:
  UniformLocation(uint64_t context_id, scoped_refptr<Program> program, int link_count,
                  int uniform, int element)
      : Object(ObjectKind::kUniformLocation, context_id),
        program(std::move(program)),
        link_count(link_count),
        uniform(uniform),
        element(element) {}
  const scoped_refptr<Program> program;
  const int link_count;  // of the link it belongs to
  const int uniform;
  const int element;

 private:
  ~UniformLocation() override = default;
};

// An attribute's array, as vertexAttribPointer (or vertexAttribIPointer)
// set it.
struct VertexAttribArray {
  bool enabled = false;
  scoped_refptr<Buffer> buffer;
  int32_t size = 4;
  uint32_t type = 0x1406;  // FLOAT
  bool normalized = false;
  bool integer = false;
  int32_t stride = 0;
  int64_t offset = 0;
  uint32_t divisor = 0;
};

// The attribute arrays and the index buffer: a context's own (its default
// vertex array) or a WebGLVertexArrayObject's.
class VertexArray : public Object {
 public:
  explicit VertexArray(uint64_t context_id) : Object(ObjectKind::kVertexArray, context_id) {}
  scoped_refptr<Buffer> element_array_buffer;
  std::array<VertexAttribArray, kMaxVertexAttribs> attribs;
  bool bound_once = false;

 private:
  ~VertexArray() override = default;
};

// A buffer bound to an indexed binding point, with its range (size 0: the
// whole buffer).
struct IndexedBuffer {
  scoped_refptr<Buffer> buffer;
  int64_t offset = 0;
  int64_t size = 0;
};

class TransformFeedback : public Object {
 public:
  explicit TransformFeedback(uint64_t context_id)
      : Object(ObjectKind::kTransformFeedback, context_id) {}
  bool bound_once = false;
  bool active = false;
  bool paused = false;
  uint32_t primitive_mode = 0;
  // The program it began with.
  scoped_refptr<Object> program;
  std::array<IndexedBuffer, kMaxTransformFeedbackBuffers> buffers;

 private:
  ~TransformFeedback() override = default;
};

// WebGL 2's sized texture formats (webgl_context.cc): whether one is known,
// and the bytes a pixel of a format and type takes (0: none).
bool SizedFormatKnown(uint32_t internal_format);
int BytesPerPixel2Of(uint32_t format, uint32_t type);

class Context : public TextureLookup {
 public:
  enum class Version { kWebGL1, kWebGL2 };
  Context(Version version, int width, int height);
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  ~Context() override;

  // TextureLookup: a unit's 2D texture as a draw samples it. An incomplete
  // texture (none, no size, a mipmap filter without mipmaps, WebGL 1's
  // repeated non-power-of-two) is black, as GL samples it; false for what
  // the rasteriser cannot sample right (pixels it did not keep, mipmaps,
  // a minifying filter other than the magnifying one).
  bool Sample(int unit, double s, double t, double rgba[4]) const override;

  Version version() const { return version_; }
  bool webgl2() const { return version_ == Version::kWebGL2; }
  uint64_t id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // RGBA, the bottom row first.
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  // Records `error` unless one is waiting for getError().
  void SetError(uint32_t error);
  // The checks on an object argument: false (the error recorded) when it
  // is another context's (INVALID_OPERATION) or deleted (INVALID_VALUE).
  bool Validate(const Object* object);
  // As Validate, for an argument that may be null.
  bool ValidateOrNull(const Object* object) { return !object || Validate(object); }

  // --- Objects (their wrappers are the binding's) ---
  scoped_refptr<Buffer> CreateBuffer();
  scoped_refptr<Framebuffer> CreateFramebuffer();
  scoped_refptr<Program> CreateProgram();
  scoped_refptr<Renderbuffer> CreateRenderbuffer();
  // Null (INVALID_ENUM) for a type that is not a shader's.
  scoped_refptr<Shader> CreateShader(uint32_t type);
  scoped_refptr<Texture> CreateTexture();
  void DeleteBuffer(Buffer* buffer);
  void DeleteFramebuffer(Framebuffer* framebuffer);
  void DeleteProgram(Program* program);
  void DeleteRenderbuffer(Renderbuffer* renderbuffer);
  void DeleteShader(Shader* shader);
  void DeleteTexture(Texture* texture);
  bool IsBuffer(Buffer* buffer) const;
  bool IsFramebuffer(Framebuffer* framebuffer) const;
  bool IsProgram(Program* program) const;
  bool IsRenderbuffer(Renderbuffer* renderbuffer) const;
  bool IsShader(Shader* shader) const;
  bool IsTexture(Texture* texture) const;

  // Each false when refused (the error recorded): the binding keeps the
  // object's wrapper only for a bind that took.
  bool BindBuffer(uint32_t target, Buffer* buffer);
  bool BindFramebuffer(uint32_t target, Framebuffer* framebuffer);
  bool BindRenderbuffer(uint32_t target, Renderbuffer* renderbuffer);
  bool BindTexture(uint32_t target, Texture* texture);
  bool UseProgram(Program* program);
  bool AttachShader(Program* program, Shader* shader);
  bool DetachShader(Program* program, Shader* shader);
  bool FramebufferRenderbuffer(uint32_t target, uint32_t attachment, uint32_t renderbuffer_target,
                               Renderbuffer* renderbuffer);
  bool FramebufferTexture2D(uint32_t target, uint32_t attachment, uint32_t texture_target,
                            Texture* texture, int32_t level);
  bool VertexAttribPointer(uint32_t index, int32_t size, uint32_t type, bool normalized,
                           int32_t stride, int64_t offset);

  Buffer* bound_array_buffer() const { return array_buffer_.get(); }
  Buffer* bound_element_array_buffer() const {
    return vertex_array_->element_array_buffer.get();
  }
  Program* current_program() const { return program_.get(); }
  Framebuffer* bound_framebuffer() const { return framebuffer_.get(); }
  Renderbuffer* bound_renderbuffer() const { return renderbuffer_.get(); }
  // The unit's texture for TEXTURE_2D, TEXTURE_CUBE_MAP, TEXTURE_3D or
  // TEXTURE_2D_ARRAY.
  Texture* bound_texture(int unit, uint32_t target) const;
  uint32_t active_texture_unit() const { return active_texture_; }
  const VertexAttribArray& vertex_attrib(uint32_t index) const {
    return vertex_array_->attribs[index];
  }
  const std::array<float, 4>& vertex_attrib_value(uint32_t index) const {
    return attrib_values_[index];
  }

  // --- Shaders and programs ---
  void ShaderSource(Shader* shader, const std::string& source);
  void CompileShader(Shader* shader);
  void LinkProgram(Program* program);
  void ValidateProgram(Program* program);
  void BindAttribLocation(Program* program, uint32_t index, const std::string& name);
  int32_t GetAttribLocation(Program* program, const std::string& name);
  std::optional<std::string> GetProgramInfoLog(Program* program);
  std::optional<std::string> GetShaderInfoLog(Shader* shader);
  std::optional<std::string> GetShaderSource(Shader* shader);
  // The uniform `name` names ("u", "u[2]", "u[0]"), as (uniform, element);
  // nothing when none (refusals recorded).
  std::optional<std::pair<int, int>> FindUniform(Program* program, const std::string& name);
  // A location's uniform, when it belongs to the current program's link
  // (INVALID_OPERATION otherwise); null for a null location.
  Program::Uniform* UniformAt(UniformLocation* location, bool for_current_program);

  void Uniform1f(UniformLocation* location, float x);
  void Uniform2f(UniformLocation* location, float x, float y);
  void Uniform3f(UniformLocation* location, float x, float y, float z);
  void Uniform4f(UniformLocation* location, float x, float y, float z, float w);
  void Uniform1i(UniformLocation* location, int32_t x);
  void Uniform2i(UniformLocation* location, int32_t x, int32_t y);
  void Uniform3i(UniformLocation* location, int32_t x, int32_t y, int32_t z);
  void Uniform4i(UniformLocation* location, int32_t x, int32_t y, int32_t z, int32_t w);
  void Uniform1fv(UniformLocation* location, const std::vector<float>& v);
  void Uniform2fv(UniformLocation* location, const std::vector<float>& v);
  void Uniform3fv(UniformLocation* location, const std::vector<float>& v);
  void Uniform4fv(UniformLocation* location, const std::vector<float>& v);
  void Uniform1iv(UniformLocation* location, const std::vector<int32_t>& v);
  void Uniform2iv(UniformLocation* location, const std::vector<int32_t>& v);
  void Uniform3iv(UniformLocation* location, const std::vector<int32_t>& v);
  void Uniform4iv(UniformLocation* location, const std::vector<int32_t>& v);
  void UniformMatrix2fv(UniformLocation* location, bool transpose, const std::vector<float>& v);
  void UniformMatrix3fv(UniformLocation* location, bool transpose, const std::vector<float>& v);
  void UniformMatrix4fv(UniformLocation* location, bool transpose, const std::vector<float>& v);

  void VertexAttrib1f(uint32_t index, float x);
  void VertexAttrib2f(uint32_t index, float x, float y);
  void VertexAttrib3f(uint32_t index, float x, float y, float z);
  void VertexAttrib4f(uint32_t index, float x, float y, float z, float w);
  void VertexAttrib1fv(uint32_t index, const std::vector<float>& values);
  void VertexAttrib2fv(uint32_t index, const std::vector<float>& values);
  void VertexAttrib3fv(uint32_t index, const std::vector<float>& values);
  void VertexAttrib4fv(uint32_t index, const std::vector<float>& values);
  void EnableVertexAttribArray(uint32_t index);
  void DisableVertexAttribArray(uint32_t index);
  int64_t GetVertexAttribOffset(uint32_t index, uint32_t pname);

  // --- Buffers and textures ---
  // `data` null: `size` zero bytes.
  void BufferData(uint32_t target, int64_t size, const uint8_t* data, uint32_t usage);
  void BufferSubData(uint32_t target, int64_t offset, const uint8_t* data, size_t size);
  // The buffer bound to `target` (INVALID_ENUM for another target,
  // INVALID_OPERATION when none is bound).
  Buffer* BoundBufferFor(uint32_t target);
  void TexParameterf(uint32_t target, uint32_t pname, float param);
  void TexParameteri(uint32_t target, uint32_t pname, int32_t param);
  // The bound texture's parameter, or nothing (the error recorded).
  std::optional<double> GetTexParameter(uint32_t target, uint32_t pname);
  // A page's pixels for a texture: its bytes (null for none, as texImage2D's
  // null), whether the view's type is the pixel type's, and whether the
  // bytes are already straight RGBA rows top first (an image, a canvas).
  struct PixelSource {
    bool present = false;
    const uint8_t* data = nullptr;
    size_t size = 0;
    bool view_type_matches = true;
    bool from_image = false;
    // Only the size is given (the rasteriser keeps no pixels then).
    bool sized_only = false;
  };
  // texImage2D: nothing stored and an error recorded on a refusal; the
  // pixels kept (for the rasteriser to sample) when the texture is 2D,
  // of 8-bit colour, at level 0.
  void TexImage2D(uint32_t target, int32_t level, int32_t internal_format, int32_t width,
                  int32_t height, int32_t border, uint32_t format, uint32_t type,
                  std::optional<size_t> bytes, bool view_type_matches);
  void TexImage2DFrom(uint32_t target, int32_t level, int32_t internal_format, int32_t width,
                      int32_t height, int32_t border, uint32_t format, uint32_t type,
                      const PixelSource& source);
  void TexSubImage2D(uint32_t target, int32_t level, int32_t xoffset, int32_t yoffset,
                     int32_t width, int32_t height, uint32_t format, uint32_t type,
                     std::optional<size_t> bytes, bool view_type_matches);
  void TexSubImage2DFrom(uint32_t target, int32_t level, int32_t xoffset, int32_t yoffset,
                         int32_t width, int32_t height, uint32_t format, uint32_t type,
                         const PixelSource& source);
  void CompressedTexImage2D(uint32_t target);
  void CopyTexImage2D(uint32_t target, int32_t level, uint32_t internal_format, int32_t x,
                      int32_t y, int32_t width, int32_t height, int32_t border);
  void CopyTexSubImage2D(uint32_t target, int32_t level, int32_t xoffset, int32_t yoffset,
                         int32_t x, int32_t y, int32_t width, int32_t height);
  void GenerateMipmap(uint32_t target);
  void RenderbufferStorage(uint32_t target, uint32_t internal_format, int32_t width,
                           int32_t height);
  uint32_t CheckFramebufferStatus(uint32_t target);

  // --- State ---
  void ActiveTexture(uint32_t texture);
  void BlendColor(float red, float green, float blue, float alpha);
  void BlendEquation(uint32_t mode);
  void BlendEquationSeparate(uint32_t mode_rgb, uint32_t mode_alpha);
  void BlendFunc(uint32_t sfactor, uint32_t dfactor);
  void BlendFuncSeparate(uint32_t src_rgb, uint32_t dst_rgb, uint32_t src_alpha,
                         uint32_t dst_alpha);
  void ClearColor(float red, float green, float blue, float alpha);
  void ClearDepth(float depth);
  void ClearStencil(int32_t s);
  void ColorMask(bool red, bool green, bool blue, bool alpha);
  void CullFace(uint32_t mode);
  void DepthFunc(uint32_t func);
  void DepthMask(bool flag);
  void DepthRange(float z_near, float z_far);
  void Enable(uint32_t cap);
  void Disable(uint32_t cap);
  bool IsEnabled(uint32_t cap);
  void FrontFace(uint32_t mode);
  void Hint(uint32_t target, uint32_t mode);
  void LineWidth(float width);
  void PixelStorei(uint32_t pname, int32_t param);
  void PolygonOffset(float factor, float units);
  void SampleCoverage(float value, bool invert);
  void Scissor(int32_t x, int32_t y, int32_t width, int32_t height);
  void StencilFunc(uint32_t func, int32_t ref, uint32_t mask);
  void StencilFuncSeparate(uint32_t face, uint32_t func, int32_t ref, uint32_t mask);
  void StencilMask(uint32_t mask);
  void StencilMaskSeparate(uint32_t face, uint32_t mask);
  void StencilOp(uint32_t fail, uint32_t zfail, uint32_t zpass);
  void StencilOpSeparate(uint32_t face, uint32_t fail, uint32_t zfail, uint32_t zpass);
  void Viewport(int32_t x, int32_t y, int32_t width, int32_t height);
  void Finish() {}
  void Flush() {}

  // A number or flag getParameter answers from the state (not the
  // profile's limits, strings, arrays or objects): nothing for another.
  struct Answer {
    enum class Kind { kNumber, kBoolean, kFloats, kInts, kBooleans };
    Kind kind = Kind::kNumber;
    std::vector<double> values;
  };
  std::optional<Answer> StateParameter(uint32_t pname) const;

  // --- Drawing ---
  void Clear(uint32_t mask);
  // Nothing when drawn (or refused as GL refuses); else why nothing (or
  // not everything) was drawn, for the console.
  std::optional<std::string> DrawArrays(uint32_t mode, int32_t first, int32_t count);
  std::optional<std::string> DrawElements(uint32_t mode, int32_t count, uint32_t type,
                                          int64_t offset);
  // RGBA bytes of the box into `out` (`out_size` bytes); the refusals
  // recorded. Pixels outside the buffer are left as they were.
  void ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t format,
                  uint32_t type, uint8_t* out, size_t out_size, bool view_type_matches);

  // --- WebGL 2 (the members only its context has) ---
  scoped_refptr<Query> CreateQuery();
  scoped_refptr<Sampler> CreateSampler();
  scoped_refptr<TransformFeedback> CreateTransformFeedback();
  scoped_refptr<VertexArray> CreateVertexArray();
  // Null (the error recorded) for a condition or flags GL refuses.
  scoped_refptr<Sync> FenceSync(uint32_t condition, uint32_t flags);
  void DeleteQuery(Query* query);
  void DeleteSampler(Sampler* sampler);
  void DeleteSync(Sync* sync);
  void DeleteTransformFeedback(TransformFeedback* feedback);
  void DeleteVertexArray(VertexArray* array);
  bool IsQuery(Query* query) const;
  bool IsSampler(Sampler* sampler) const;
  bool IsSync(Sync* sync) const;
  bool IsTransformFeedback(TransformFeedback* feedback) const;
  bool IsVertexArray(VertexArray* array) const;
  // Each false when refused (the error recorded), as the binds above.
  bool BindVertexArray(VertexArray* array);
  bool BindSampler(uint32_t unit, Sampler* sampler);
  bool BindTransformFeedback(uint32_t target, TransformFeedback* feedback);
  bool BindBufferRange(uint32_t target, uint32_t index, Buffer* buffer, int64_t offset,
                       int64_t size, bool whole);
  bool BeginQuery(uint32_t target, Query* query);
  void EndQuery(uint32_t target);
  // The active query of `target` (nothing: the error recorded).
  std::optional<Query*> ActiveQuery(uint32_t target, uint32_t pname);
  std::optional<Answer> QueryParameter(Query* query, uint32_t pname);
  void SamplerParameteri(Sampler* sampler, uint32_t pname, int32_t param);
  void SamplerParameterf(Sampler* sampler, uint32_t pname, float param);
  std::optional<Answer> GetSamplerParameter(Sampler* sampler, uint32_t pname);
  uint32_t ClientWaitSync(Sync* sync, uint32_t flags, uint64_t timeout);
  void WaitSync(Sync* sync, uint32_t flags, int64_t timeout);
  std::optional<Answer> SyncParameter(Sync* sync, uint32_t pname);
  void BeginTransformFeedback(uint32_t primitive_mode);
  void EndTransformFeedback();
  void PauseTransformFeedback();
  void ResumeTransformFeedback();
  void TransformFeedbackVaryings(Program* program, const std::vector<std::string>& varyings,
                                 uint32_t buffer_mode);
  const Declaration* TransformFeedbackVarying(Program* program, uint32_t index);

  void CopyBufferSubData(uint32_t read_target, uint32_t write_target, int64_t read_offset,
                         int64_t write_offset, int64_t size);
  // Copies the bound buffer's bytes from `offset` into `out`; the
  // refusals recorded.
  void GetBufferSubData(uint32_t target, int64_t offset, uint8_t* out, size_t size);
  void BlitFramebuffer(int32_t src_x0, int32_t src_y0, int32_t src_x1, int32_t src_y1,
                       int32_t dst_x0, int32_t dst_y0, int32_t dst_x1, int32_t dst_y1,
                       uint32_t mask, uint32_t filter);
  bool FramebufferTextureLayer(uint32_t target, uint32_t attachment, Texture* texture,
                               int32_t level, int32_t layer);
  void InvalidateFramebuffer(uint32_t target, const std::vector<uint32_t>& attachments);
  void InvalidateSubFramebuffer(uint32_t target, const std::vector<uint32_t>& attachments,
                                int32_t x, int32_t y, int32_t width, int32_t height);
  void ReadBuffer(uint32_t src);
  void DrawBuffers(const std::vector<uint32_t>& buffers);
  // The samples getInternalformatParameter(SAMPLES) lists for a format
  // (nothing: the error recorded).
  std::optional<std::vector<double>> InternalformatSamples(uint32_t target,
                                                           uint32_t internal_format,
                                                           uint32_t pname);
  void RenderbufferStorageMultisample(uint32_t target, int32_t samples, uint32_t internal_format,
                                      int32_t width, int32_t height);
  void TexStorage2D(uint32_t target, int32_t levels, uint32_t internal_format, int32_t width,
                    int32_t height);
  void TexStorage3D(uint32_t target, int32_t levels, uint32_t internal_format, int32_t width,
                    int32_t height, int32_t depth);
  // texImage3D and texSubImage3D: `bytes` as texImage2D's; `from_buffer`
  // for the forms reading a pixel unpack buffer at an offset.
  void TexImage3D(uint32_t target, int32_t level, int32_t internal_format, int32_t width,
                  int32_t height, int32_t depth, int32_t border, uint32_t format, uint32_t type,
                  std::optional<size_t> bytes, bool view_type_matches);
  void TexSubImage3D(uint32_t target, int32_t level, int32_t xoffset, int32_t yoffset,
                     int32_t zoffset, int32_t width, int32_t height, int32_t depth,
                     uint32_t format, uint32_t type, std::optional<size_t> bytes,
                     bool view_type_matches);
  void CopyTexSubImage3D(uint32_t target, int32_t level, int32_t xoffset, int32_t yoffset,
                         int32_t zoffset, int32_t x, int32_t y, int32_t width, int32_t height);
  // A draw call reading a pixel buffer: INVALID_OPERATION unless one is
  // bound to `target` (PIXEL_UNPACK_BUFFER or PIXEL_PACK_BUFFER) and
  // `offset` is in it; true when the call may go on.
  bool CheckPixelBuffer(uint32_t target, int64_t offset);
  // Whether a pixel buffer is bound to `target` (an ArrayBufferView form
  // is INVALID_OPERATION then).
  bool HasPixelBuffer(uint32_t target) const;
  int32_t GetFragDataLocation(Program* program, const std::string& name);

  void Uniform1ui(UniformLocation* location, uint32_t x);
  void Uniform2ui(UniformLocation* location, uint32_t x, uint32_t y);
  void Uniform3ui(UniformLocation* location, uint32_t x, uint32_t y, uint32_t z);
  void Uniform4ui(UniformLocation* location, uint32_t x, uint32_t y, uint32_t z, uint32_t w);
  void Uniform1uiv(UniformLocation* location, const std::vector<uint32_t>& v, uint64_t offset,
                   uint32_t length);
  void Uniform2uiv(UniformLocation* location, const std::vector<uint32_t>& v, uint64_t offset,
                   uint32_t length);
  void Uniform3uiv(UniformLocation* location, const std::vector<uint32_t>& v, uint64_t offset,
                   uint32_t length);
  void Uniform4uiv(UniformLocation* location, const std::vector<uint32_t>& v, uint64_t offset,
                   uint32_t length);
  void Uniform1fvAt(UniformLocation* location, const std::vector<float>& v, uint64_t offset,
                    uint32_t length);
  void Uniform2fvAt(UniformLocation* location, const std::vector<float>& v, uint64_t offset,
                    uint32_t length);
  void Uniform3fvAt(UniformLocation* location, const std::vector<float>& v, uint64_t offset,
                    uint32_t length);
  void Uniform4fvAt(UniformLocation* location, const std::vector<float>& v, uint64_t offset,
                    uint32_t length);
  void Uniform1ivAt(UniformLocation* location, const std::vector<int32_t>& v, uint64_t offset,
                    uint32_t length);
  void Uniform2ivAt(UniformLocation* location, const std::vector<int32_t>& v, uint64_t offset,
                    uint32_t length);
  void Uniform3ivAt(UniformLocation* location, const std::vector<int32_t>& v, uint64_t offset,
                    uint32_t length);
  void Uniform4ivAt(UniformLocation* location, const std::vector<int32_t>& v, uint64_t offset,
                    uint32_t length);
  void UniformMatrix2fvAt(UniformLocation* location, bool transpose, const std::vector<float>& v,
                          uint64_t offset, uint32_t length);
  void UniformMatrix3fvAt(UniformLocation* location, bool transpose, const std::vector<float>& v,
                          uint64_t offset, uint32_t length);
  void UniformMatrix4fvAt(UniformLocation* location, bool transpose, const std::vector<float>& v,
                          uint64_t offset, uint32_t length);
  void UniformMatrix2x3fv(UniformLocation* location, bool transpose, const std::vector<float>& v,
                          uint64_t offset, uint32_t length);
  void UniformMatrix3x2fv(UniformLocation* location, bool transpose, const std::vector<float>& v,
                          uint64_t offset, uint32_t length);
  void UniformMatrix2x4fv(UniformLocation* location, bool transpose, const std::vector<float>& v,
                          uint64_t offset, uint32_t length);
  void UniformMatrix4x2fv(UniformLocation* location, bool transpose, const std::vector<float>& v,
                          uint64_t offset, uint32_t length);
  void UniformMatrix3x4fv(UniformLocation* location, bool transpose, const std::vector<float>& v,
                          uint64_t offset, uint32_t length);
  void UniformMatrix4x3fv(UniformLocation* location, bool transpose, const std::vector<float>& v,
                          uint64_t offset, uint32_t length);
  void VertexAttribI4i(uint32_t index, int32_t x, int32_t y, int32_t z, int32_t w);
  void VertexAttribI4iv(uint32_t index, const std::vector<int32_t>& values);
  void VertexAttribI4ui(uint32_t index, uint32_t x, uint32_t y, uint32_t z, uint32_t w);
  void VertexAttribI4uiv(uint32_t index, const std::vector<uint32_t>& values);
  bool VertexAttribIPointer(uint32_t index, int32_t size, uint32_t type, int32_t stride,
                            int64_t offset);
  void VertexAttribDivisor(uint32_t index, uint32_t divisor);
  std::optional<std::string> DrawArraysInstanced(uint32_t mode, int32_t first, int32_t count,
                                                 int32_t instances);
  std::optional<std::string> DrawElementsInstanced(uint32_t mode, int32_t count, uint32_t type,
                                                   int64_t offset, int32_t instances);
  std::optional<std::string> DrawRangeElements(uint32_t mode, uint32_t start, uint32_t end,
                                               int32_t count, uint32_t type, int64_t offset);
  void ClearBufferfv(uint32_t buffer, int32_t drawbuffer, const std::vector<float>& values,
                     uint64_t offset);
  void ClearBufferiv(uint32_t buffer, int32_t drawbuffer, const std::vector<int32_t>& values,
                     uint64_t offset);
  void ClearBufferuiv(uint32_t buffer, int32_t drawbuffer, const std::vector<uint32_t>& values,
                      uint64_t offset);
  void ClearBufferfi(uint32_t buffer, int32_t drawbuffer, float depth, int32_t stencil);
  // Uniform blocks: 0xFFFFFFFF (INVALID_INDEX) for a name none has.
  uint32_t UniformBlockIndex(Program* program, const std::string& name);
  // The block `index` names (null: INVALID_VALUE recorded).
  const Program::Block* UniformBlockAt(Program* program, uint32_t index);
  void UniformBlockBinding(Program* program, uint32_t index, uint32_t binding);
  // An indexed binding's buffer and range (nothing: the error recorded).
  std::optional<const IndexedBuffer*> IndexedBinding(uint32_t target, uint32_t index);

  Buffer* bound_buffer(uint32_t target) const;
  // A target bindBuffer takes in this context's version.
  bool IsBufferTarget(uint32_t target) const;
  Framebuffer* read_framebuffer() const { return read_framebuffer_.get(); }
  VertexArray* bound_vertex_array() const {
    return vertex_array_ == default_vertex_array_ ? nullptr : vertex_array_.get();
  }
  Sampler* bound_sampler(int unit) const { return samplers_[unit].get(); }
  TransformFeedback* bound_transform_feedback() const {
    return transform_feedback_ == default_transform_feedback_ ? nullptr
                                                              : transform_feedback_.get();
  }
  TransformFeedback* transform_feedback() const { return transform_feedback_.get(); }
  uint32_t draw_buffer(int i) const;
  uint32_t read_buffer() const;

  // --- Errors and loss ---
  uint32_t GetError();
  bool IsContextLost() const { return lost_; }
  // WEBGL_lose_context.
  void LoseContext();
  void RestoreContext();
  bool debug_renderer_info_enabled = false;
  std::string drawing_buffer_color_space = "srgb";
  std::string unpack_color_space = "srgb";

 private:
  struct Vertex;
  std::optional<std::string> Draw(uint32_t mode, const std::vector<uint32_t>& indices,
                                  int32_t instances = 1);
  void SetUniform(UniformLocation* location, int components, bool integer,
                  const double* values, size_t count);
  void SetVertexAttrib(uint32_t index, const float* values, size_t count);
  void TexParameter(uint32_t target, uint32_t pname, double param);
  void SetUniformArray(UniformLocation* location, int components, bool integer,
                       const std::vector<double>& values, uint64_t offset, uint32_t length);
  void SetUniformMatrix(UniformLocation* location, int columns, int rows, bool transpose,
                        const std::vector<float>& values, uint64_t offset, uint32_t length);
  void SetMatrixUniform(UniformLocation* location, int columns, int rows,
                        const std::vector<double>& values);
  // The elements of an index buffer draw (nothing: refused, recorded).
  std::optional<std::vector<uint32_t>> ReadIndices(int32_t count, uint32_t type, int64_t offset);
  bool ValidTextureTarget(uint32_t target) const;
  // Index of a texture target among a unit's bindings; -1 for none.
  int TextureSlot(uint32_t target) const;
  // Whether `buffer` may be bound to `target` (the error recorded if not);
  // gives it its kind on first binding.
  bool TakeBufferTarget(uint32_t target, Buffer* buffer);
  // The format checks of texImage2D/3D: the bytes a pixel takes, or 0 with
  // the error recorded.
  int CheckImageFormat(int32_t internal_format, uint32_t format, uint32_t type);
  void StoreImage(Texture* texture, uint32_t target, int32_t level, int32_t xoffset,
                  int32_t yoffset, int32_t width, int32_t height, uint32_t format,
                  uint32_t type, const PixelSource& source, bool whole);
  bool ValidFramebufferTarget(uint32_t target) const;
  // The framebuffer a target names (DRAW_FRAMEBUFFER and FRAMEBUFFER: the
  // draw one).
  scoped_refptr<Framebuffer>& FramebufferFor(uint32_t target);
  bool ValidAttachment(uint32_t attachment) const;
  void RecordFragment();
  // The scissor box clipped to the buffer: x0, y0, x1, y1.
  std::array<int64_t, 4> WriteBox() const;
  void WritePixel(int64_t x, int64_t y, const double color[4]);

  const Version version_;
  uint64_t id_;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  std::shared_ptr<BufferBudget> budget_ = std::make_shared<BufferBudget>();
  uint32_t error_ = kNoError;
  bool lost_ = false;
  bool loss_reported_ = true;

  std::shared_ptr<BufferBudget> texture_budget_ = std::make_shared<BufferBudget>();
  scoped_refptr<Buffer> array_buffer_;
  scoped_refptr<Program> program_;
  // The draw framebuffer (FRAMEBUFFER's) and WebGL 2's read one.
  scoped_refptr<Framebuffer> framebuffer_;
  scoped_refptr<Framebuffer> read_framebuffer_;
  scoped_refptr<Renderbuffer> renderbuffer_;
  // Four targets a unit binds: 2D, cube map, 3D, 2D array.
  std::array<scoped_refptr<Texture>, kTextureUnits * 4> textures_;
  std::array<scoped_refptr<Sampler>, kTextureUnits> samplers_;
  uint32_t active_texture_ = 0;
  scoped_refptr<VertexArray> default_vertex_array_;
  scoped_refptr<VertexArray> vertex_array_;
  std::array<std::array<float, 4>, kMaxVertexAttribs> attrib_values_;
  // WebGL 2's generic buffer bindings (COPY_READ_BUFFER...), by target.
  std::map<uint32_t, scoped_refptr<Buffer>> buffers_;
  std::array<IndexedBuffer, kMaxUniformBufferBindings> uniform_buffers_;
  scoped_refptr<TransformFeedback> default_transform_feedback_;
  scoped_refptr<TransformFeedback> transform_feedback_;
  // The active query of each target.
  std::map<uint32_t, scoped_refptr<Query>> queries_;
  // The canvas's own draw buffer choice (BACK or NONE) and read buffer.
  uint32_t default_draw_buffer_ = 0x0405;
  uint32_t default_read_buffer_ = 0x0405;
  // WebGL 2's pixel store state.
  int32_t pack_row_length_ = 0, pack_skip_pixels_ = 0, pack_skip_rows_ = 0;
  int32_t unpack_row_length_ = 0, unpack_image_height_ = 0, unpack_skip_pixels_ = 0,
          unpack_skip_rows_ = 0, unpack_skip_images_ = 0;
  uint32_t derivative_hint_ = 0x1100;  // DONT_CARE

  // Fixed-function state, as getParameter reads it back.
  std::map<uint32_t, bool> enabled_;
  float clear_color_[4] = {0, 0, 0, 0};
  float clear_depth_ = 1;
  int32_t clear_stencil_ = 0;
  bool color_mask_[4] = {true, true, true, true};
  bool depth_mask_ = true;
  float blend_color_[4] = {0, 0, 0, 0};
  uint32_t blend_equation_[2] = {0x8006, 0x8006};       // FUNC_ADD
  uint32_t blend_func_[4] = {1, 0, 1, 0};               // ONE, ZERO (rgb src, dst, alpha)
  uint32_t cull_face_ = 0x0405;                         // BACK
  uint32_t front_face_ = 0x0901;                        // CCW
  uint32_t depth_func_ = 0x0201;                        // LESS
  float depth_range_[2] = {0, 1};
  uint32_t mipmap_hint_ = 0x1100;                       // DONT_CARE
  float line_width_ = 1;
  float polygon_offset_[2] = {0, 0};
  float sample_coverage_ = 1;
  bool sample_coverage_invert_ = false;
  int32_t pack_alignment_ = 4;
  int32_t unpack_alignment_ = 4;
  bool unpack_flip_y_ = false;
  bool unpack_premultiply_alpha_ = false;
  uint32_t unpack_colorspace_conversion_ = 0x9244;      // BROWSER_DEFAULT_WEBGL
  int32_t scissor_[4] = {0, 0, 0, 0};
  int32_t viewport_[4] = {0, 0, 0, 0};
  // Front and back: func, ref, value mask, write mask, fail, zfail, zpass.
  struct Stencil {
    uint32_t func = 0x0207;  // ALWAYS
    int32_t ref = 0;
    uint32_t value_mask = 0xFFFFFFFF;
    uint32_t write_mask = 0xFFFFFFFF;
    uint32_t fail = 0x1E00;  // KEEP
    uint32_t zfail = 0x1E00;
    uint32_t zpass = 0x1E00;
  };
  Stencil stencil_[2];
};

}  // namespace content::gl

#endif  // RENDERER_FRAME_WEBGL_CONTEXT_H_
