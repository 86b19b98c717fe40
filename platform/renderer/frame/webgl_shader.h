// The shaders the software rasteriser runs: a GLSL ES subset read from a
// shader's source. Compiling runs the preprocessor (#define with and
// without parameters, #undef, #if/#ifdef/#ifndef/#elif/#else/#endif,
// #error, #version, #extension and #pragma), reads the declarations of
// GLSL ES 1.00 and 3.00 (attributes and inputs with their layout
// locations, uniforms, structs flattened as the API names their members,
// uniform blocks with their std140 layout, varyings and outputs) and,
// when main() is a list of
// assignments (to gl_Position, gl_FragColor or a fragment output,
// varyings and locals) of expressions over floats, vectors of 2 to 4 and
// square matrices (uniforms, multiplied by vectors, matrices and numbers)
// (numbers, names, vector constructors, swizzles, + - * / and the common
// built-in functions), its code. A shader with anything else in main()
// still compiles (its declarations are real) but cannot be run: a draw with
// it draws nothing.
//
// Limits: a source past kMaxShaderSourceBytes does not compile, nor one
// whose macros expand past kMaxExpandedBytes (or take more than
// kMaxExpansionWork to) or deeper than kMaxMacroDepth, or whose
// conditionals nest deeper than
// kMaxConditionalDepth; an
// expression nested deeper than kMaxExpressionDepth makes main() unrunnable
// (the parser and the evaluator recurse, so the depth is bounded).
//
// Plain data; used on the renderer's main thread.
#ifndef RENDERER_FRAME_WEBGL_SHADER_H_
#define RENDERER_FRAME_WEBGL_SHADER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content::gl {

inline constexpr size_t kMaxShaderSourceBytes = 1 << 20;
inline constexpr int kMaxExpressionDepth = 64;
inline constexpr size_t kMaxExpandedBytes = 4 << 20;
// The characters all macro expansions of one source may read and write:
// twice the largest source, which real shaders stay far below.
inline constexpr size_t kMaxExpansionWork = 2 << 20;
inline constexpr int kMaxMacroDepth = 64;
inline constexpr int kMaxConditionalDepth = 64;
// The uniforms one shader may declare (flattened), and the struct members.
inline constexpr size_t kMaxDeclarations = 4096;

// A value of the subset: `size` components (1 for a float); a square
// matrix has `columns` (2 to 4) columns of as many rows, column by column.
struct Value {
  int size = 1;
  int columns = 0;
  double v[16] = {};
};

// A declared variable: its name, GL type (FLOAT_VEC4...) and array length.
struct Declaration {
  std::string name;
  uint32_t type = 0;
  int array_size = 1;
  // layout(location = n), -1 when none.
  int32_t location = -1;
};

// A uniform block member's place in its block (std140).
struct BlockMemberLayout {
  int32_t offset = -1;
  int32_t array_stride = -1;
  int32_t matrix_stride = -1;
  bool row_major = false;
};

// A uniform block: its name, its members as the API names them
// ("Block.member" when it has an instance name, else "member") and their
// std140 layout.
struct UniformBlock {
  std::string name;
  std::vector<Declaration> members;
  std::vector<BlockMemberLayout> layouts;
  uint32_t data_size = 0;
};

// What texture2D() and texture() read: the 2D texture of a unit, sampled
// at (s, t) as its filters and wraps say. False when the unit has nothing
// the rasteriser can sample (the draw is refused then).
class TextureLookup {
 public:
  virtual ~TextureLookup() = default;
  virtual bool Sample(int unit, double s, double t, double rgba[4]) const = 0;
};

// main()'s code; names are slots of `names`.
class ShaderCode {
 public:
  struct Node;
  struct Statement;
  ShaderCode();
  ~ShaderCode();
  ShaderCode(const ShaderCode&) = delete;
  ShaderCode& operator=(const ShaderCode&) = delete;

  // The slot of `name`, or -1 when main() never names it.
  int SlotOf(std::string_view name) const;
  size_t slot_count() const { return names_.size(); }

  // Runs main() over `env` (one value per slot, `defined` saying which
  // hold one); false when it cannot run on these values (a name read
  // before it has a value, mismatched vector sizes).
  bool Run(std::vector<Value>& env, std::vector<uint8_t>& defined,
           const TextureLookup* textures = nullptr) const;
  // Whether main() samples a texture.
  bool samples_textures() const { return samples_textures_; }

 private:
  friend class MainParser;
  std::vector<std::string> names_;
  std::vector<Node> nodes_;
  std::vector<Statement> statements_;
  bool samples_textures_ = false;
};

struct CompiledShader {
  bool compiled = false;
  std::string log;
  // 100 or 300 (#version 300 es).
  int version = 100;
  // The vertex shader's attributes, both stages' uniforms, the vertex
  // shader's varyings (float and vectors) and the fragment shader's
  // declared output.
  std::vector<Declaration> attributes;
  std::vector<Declaration> uniforms;
  std::vector<Declaration> varyings;
  std::vector<Declaration> outputs;
  // The fragment shader's inputs (varyings and ins).
  std::vector<Declaration> inputs;
  std::vector<UniformBlock> blocks;
  // Null when main() is outside the subset.
  std::unique_ptr<ShaderCode> code;
};

// `shader_type` is VERTEX_SHADER or FRAGMENT_SHADER; `max_version` is the
// highest #version the context takes (100 for WebGL 1, 300 for WebGL 2).
CompiledShader CompileShaderSource(uint32_t shader_type, std::string_view source,
                                   int max_version = 300);

// The source after the preprocessor, or nothing with why in `error`.
std::optional<std::string> PreprocessShader(std::string_view source, int* version,
                                            std::string* error);

// The number of components of a GL type the subset holds as a Value (0:
// none, as matrices and samplers).
int ComponentsOf(uint32_t type);

// The numbers a uniform of a GL type holds (a matrix's all, a sampler's
// one); 1 for an unknown type.
int UniformComponentsOf(uint32_t type);

// The GLSL type name of a GL type ("" for none).
std::string_view TypeName(uint32_t type);

}  // namespace content::gl

#endif  // RENDERER_FRAME_WEBGL_SHADER_H_
