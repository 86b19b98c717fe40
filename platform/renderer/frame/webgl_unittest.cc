// WebGL as a page meets it, through the real renderer: the interfaces and
// their members against the standard's lists (written here as tables),
// a page that draws with its own shaders and reads the pixels back, the
// refusals of wrong arguments, a lost context, the bounds on what a page
// can make the rasteriser hold or run, and twgl.js (a widely used WebGL
// helper library) drawing through all of it.
#include <set>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "base/test/required_tool.h"
#include "gtest/gtest.h"
#include "renderer/canvas/canvas_2d.h"
#include "renderer/test/library_site.h"
#include "renderer/test/test_pictures.h"

namespace content {
namespace {

// The standard's WebGLRenderingContext members: attributes and operations
// (of WebGLRenderingContextBase and WebGLRenderingContextOverloads).
constexpr char kStandardMembers[] = R"(
 activeTexture attachShader bindAttribLocation bindBuffer bindFramebuffer
bindRenderbuffer bindTexture blendColor blendEquation blendEquationSeparate blendFunc
blendFuncSeparate bufferData bufferSubData canvas checkFramebufferStatus clear
clearColor clearDepth clearStencil colorMask compileShader compressedTexImage2D
compressedTexSubImage2D copyTexImage2D copyTexSubImage2D createBuffer createFramebuffer
createProgram createRenderbuffer createShader createTexture cullFace deleteBuffer
deleteFramebuffer deleteProgram deleteRenderbuffer deleteShader deleteTexture depthFunc
depthMask depthRange detachShader disable disableVertexAttribArray drawArrays
drawElements drawingBufferColorSpace drawingBufferHeight drawingBufferWidth enable
enableVertexAttribArray finish flush framebufferRenderbuffer framebufferTexture2D
frontFace generateMipmap getActiveAttrib getActiveUniform getAttachedShaders
getAttribLocation getBufferParameter getContextAttributes getError getExtension
getFramebufferAttachmentParameter getParameter getProgramInfoLog getProgramParameter
getRenderbufferParameter getShaderInfoLog getShaderParameter getShaderPrecisionFormat
getShaderSource getSupportedExtensions getTexParameter getUniform getUniformLocation
getVertexAttrib getVertexAttribOffset hint isBuffer isContextLost isEnabled
isFramebuffer isProgram isRenderbuffer isShader isTexture lineWidth linkProgram
pixelStorei polygonOffset readPixels renderbufferStorage sampleCoverage scissor
shaderSource stencilFunc stencilFuncSeparate stencilMask stencilMaskSeparate stencilOp
stencilOpSeparate texImage2D texParameterf texParameteri texSubImage2D uniform1f
uniform1fv uniform1i uniform1iv uniform2f uniform2fv uniform2i uniform2iv uniform3f
uniform3fv uniform3i uniform3iv uniform4f uniform4fv uniform4i uniform4iv
uniformMatrix2fv uniformMatrix3fv uniformMatrix4fv unpackColorSpace useProgram
validateProgram vertexAttrib1f vertexAttrib1fv vertexAttrib2f vertexAttrib2fv
vertexAttrib3f vertexAttrib3fv vertexAttrib4f vertexAttrib4fv vertexAttribPointer
viewport
)";

// The standard's constants, with their values.
constexpr char kStandardConstants[] = R"(
DEPTH_BUFFER_BIT=0x0100 STENCIL_BUFFER_BIT=0x0400 COLOR_BUFFER_BIT=0x4000 POINTS=0x0000
LINES=0x0001 LINE_LOOP=0x0002 LINE_STRIP=0x0003 TRIANGLES=0x0004 TRIANGLE_STRIP=0x0005
TRIANGLE_FAN=0x0006 ZERO=0x0000 ONE=0x0001 SRC_COLOR=0x0300 ONE_MINUS_SRC_COLOR=0x0301
SRC_ALPHA=0x0302 ONE_MINUS_SRC_ALPHA=0x0303 DST_ALPHA=0x0304 ONE_MINUS_DST_ALPHA=0x0305
DST_COLOR=0x0306 ONE_MINUS_DST_COLOR=0x0307 SRC_ALPHA_SATURATE=0x0308 FUNC_ADD=0x8006
BLEND_EQUATION=0x8009 BLEND_EQUATION_RGB=0x8009 BLEND_EQUATION_ALPHA=0x883D
FUNC_SUBTRACT=0x800A FUNC_REVERSE_SUBTRACT=0x800B BLEND_DST_RGB=0x80C8
BLEND_SRC_RGB=0x80C9 BLEND_DST_ALPHA=0x80CA BLEND_SRC_ALPHA=0x80CB
CONSTANT_COLOR=0x8001 ONE_MINUS_CONSTANT_COLOR=0x8002 CONSTANT_ALPHA=0x8003
ONE_MINUS_CONSTANT_ALPHA=0x8004 BLEND_COLOR=0x8005 ARRAY_BUFFER=0x8892
ELEMENT_ARRAY_BUFFER=0x8893 ARRAY_BUFFER_BINDING=0x8894
ELEMENT_ARRAY_BUFFER_BINDING=0x8895 STREAM_DRAW=0x88E0 STATIC_DRAW=0x88E4
DYNAMIC_DRAW=0x88E8 BUFFER_SIZE=0x8764 BUFFER_USAGE=0x8765 CURRENT_VERTEX_ATTRIB=0x8626
FRONT=0x0404 BACK=0x0405 FRONT_AND_BACK=0x0408 CULL_FACE=0x0B44 BLEND=0x0BE2
DITHER=0x0BD0 STENCIL_TEST=0x0B90 DEPTH_TEST=0x0B71 SCISSOR_TEST=0x0C11
POLYGON_OFFSET_FILL=0x8037 SAMPLE_ALPHA_TO_COVERAGE=0x809E SAMPLE_COVERAGE=0x80A0
NO_ERROR=0x0000 INVALID_ENUM=0x0500 INVALID_VALUE=0x0501 INVALID_OPERATION=0x0502
OUT_OF_MEMORY=0x0505 CW=0x0900 CCW=0x0901 LINE_WIDTH=0x0B21
ALIASED_POINT_SIZE_RANGE=0x846D ALIASED_LINE_WIDTH_RANGE=0x846E CULL_FACE_MODE=0x0B45
FRONT_FACE=0x0B46 DEPTH_RANGE=0x0B70 DEPTH_WRITEMASK=0x0B72 DEPTH_CLEAR_VALUE=0x0B73
DEPTH_FUNC=0x0B74 STENCIL_CLEAR_VALUE=0x0B91 STENCIL_FUNC=0x0B92 STENCIL_FAIL=0x0B94
STENCIL_PASS_DEPTH_FAIL=0x0B95 STENCIL_PASS_DEPTH_PASS=0x0B96 STENCIL_REF=0x0B97
STENCIL_VALUE_MASK=0x0B93 STENCIL_WRITEMASK=0x0B98 STENCIL_BACK_FUNC=0x8800
STENCIL_BACK_FAIL=0x8801 STENCIL_BACK_PASS_DEPTH_FAIL=0x8802
STENCIL_BACK_PASS_DEPTH_PASS=0x8803 STENCIL_BACK_REF=0x8CA3
STENCIL_BACK_VALUE_MASK=0x8CA4 STENCIL_BACK_WRITEMASK=0x8CA5 VIEWPORT=0x0BA2
SCISSOR_BOX=0x0C10 COLOR_CLEAR_VALUE=0x0C22 COLOR_WRITEMASK=0x0C23
UNPACK_ALIGNMENT=0x0CF5 PACK_ALIGNMENT=0x0D05 MAX_TEXTURE_SIZE=0x0D33
MAX_VIEWPORT_DIMS=0x0D3A SUBPIXEL_BITS=0x0D50 RED_BITS=0x0D52 GREEN_BITS=0x0D53
BLUE_BITS=0x0D54 ALPHA_BITS=0x0D55 DEPTH_BITS=0x0D56 STENCIL_BITS=0x0D57
POLYGON_OFFSET_UNITS=0x2A00 POLYGON_OFFSET_FACTOR=0x8038 TEXTURE_BINDING_2D=0x8069
SAMPLE_BUFFERS=0x80A8 SAMPLES=0x80A9 SAMPLE_COVERAGE_VALUE=0x80AA
SAMPLE_COVERAGE_INVERT=0x80AB COMPRESSED_TEXTURE_FORMATS=0x86A3 DONT_CARE=0x1100
FASTEST=0x1101 NICEST=0x1102 GENERATE_MIPMAP_HINT=0x8192 BYTE=0x1400
UNSIGNED_BYTE=0x1401 SHORT=0x1402 UNSIGNED_SHORT=0x1403 INT=0x1404 UNSIGNED_INT=0x1405
FLOAT=0x1406 DEPTH_COMPONENT=0x1902 ALPHA=0x1906 RGB=0x1907 RGBA=0x1908
LUMINANCE=0x1909 LUMINANCE_ALPHA=0x190A UNSIGNED_SHORT_4_4_4_4=0x8033
UNSIGNED_SHORT_5_5_5_1=0x8034 UNSIGNED_SHORT_5_6_5=0x8363 FRAGMENT_SHADER=0x8B30
VERTEX_SHADER=0x8B31 MAX_VERTEX_ATTRIBS=0x8869 MAX_VERTEX_UNIFORM_VECTORS=0x8DFB
MAX_VARYING_VECTORS=0x8DFC MAX_COMBINED_TEXTURE_IMAGE_UNITS=0x8B4D
MAX_VERTEX_TEXTURE_IMAGE_UNITS=0x8B4C MAX_TEXTURE_IMAGE_UNITS=0x8872
MAX_FRAGMENT_UNIFORM_VECTORS=0x8DFD SHADER_TYPE=0x8B4F DELETE_STATUS=0x8B80
LINK_STATUS=0x8B82 VALIDATE_STATUS=0x8B83 ATTACHED_SHADERS=0x8B85
ACTIVE_UNIFORMS=0x8B86 ACTIVE_ATTRIBUTES=0x8B89 SHADING_LANGUAGE_VERSION=0x8B8C
CURRENT_PROGRAM=0x8B8D NEVER=0x0200 LESS=0x0201 EQUAL=0x0202 LEQUAL=0x0203
GREATER=0x0204 NOTEQUAL=0x0205 GEQUAL=0x0206 ALWAYS=0x0207 KEEP=0x1E00 REPLACE=0x1E01
INCR=0x1E02 DECR=0x1E03 INVERT=0x150A INCR_WRAP=0x8507 DECR_WRAP=0x8508 VENDOR=0x1F00
RENDERER=0x1F01 VERSION=0x1F02 NEAREST=0x2600 LINEAR=0x2601
NEAREST_MIPMAP_NEAREST=0x2700 LINEAR_MIPMAP_NEAREST=0x2701 NEAREST_MIPMAP_LINEAR=0x2702
LINEAR_MIPMAP_LINEAR=0x2703 TEXTURE_MAG_FILTER=0x2800 TEXTURE_MIN_FILTER=0x2801
TEXTURE_WRAP_S=0x2802 TEXTURE_WRAP_T=0x2803 TEXTURE_2D=0x0DE1 TEXTURE=0x1702
TEXTURE_CUBE_MAP=0x8513 TEXTURE_BINDING_CUBE_MAP=0x8514
TEXTURE_CUBE_MAP_POSITIVE_X=0x8515 TEXTURE_CUBE_MAP_NEGATIVE_X=0x8516
TEXTURE_CUBE_MAP_POSITIVE_Y=0x8517 TEXTURE_CUBE_MAP_NEGATIVE_Y=0x8518
TEXTURE_CUBE_MAP_POSITIVE_Z=0x8519 TEXTURE_CUBE_MAP_NEGATIVE_Z=0x851A
MAX_CUBE_MAP_TEXTURE_SIZE=0x851C TEXTURE0=0x84C0 TEXTURE1=0x84C1 TEXTURE2=0x84C2
TEXTURE3=0x84C3 TEXTURE4=0x84C4 TEXTURE5=0x84C5 TEXTURE6=0x84C6 TEXTURE7=0x84C7
TEXTURE8=0x84C8 TEXTURE9=0x84C9 TEXTURE10=0x84CA TEXTURE11=0x84CB TEXTURE12=0x84CC
TEXTURE13=0x84CD TEXTURE14=0x84CE TEXTURE15=0x84CF TEXTURE16=0x84D0 TEXTURE17=0x84D1
TEXTURE18=0x84D2 TEXTURE19=0x84D3 TEXTURE20=0x84D4 TEXTURE21=0x84D5 TEXTURE22=0x84D6
TEXTURE23=0x84D7 TEXTURE24=0x84D8 TEXTURE25=0x84D9 TEXTURE26=0x84DA TEXTURE27=0x84DB
TEXTURE28=0x84DC TEXTURE29=0x84DD TEXTURE30=0x84DE TEXTURE31=0x84DF
ACTIVE_TEXTURE=0x84E0 REPEAT=0x2901 CLAMP_TO_EDGE=0x812F MIRRORED_REPEAT=0x8370
FLOAT_VEC2=0x8B50 FLOAT_VEC3=0x8B51 FLOAT_VEC4=0x8B52 INT_VEC2=0x8B53 INT_VEC3=0x8B54
INT_VEC4=0x8B55 BOOL=0x8B56 BOOL_VEC2=0x8B57 BOOL_VEC3=0x8B58 BOOL_VEC4=0x8B59
FLOAT_MAT2=0x8B5A FLOAT_MAT3=0x8B5B FLOAT_MAT4=0x8B5C SAMPLER_2D=0x8B5E
SAMPLER_CUBE=0x8B60 VERTEX_ATTRIB_ARRAY_ENABLED=0x8622 VERTEX_ATTRIB_ARRAY_SIZE=0x8623
VERTEX_ATTRIB_ARRAY_STRIDE=0x8624 VERTEX_ATTRIB_ARRAY_TYPE=0x8625
VERTEX_ATTRIB_ARRAY_NORMALIZED=0x886A VERTEX_ATTRIB_ARRAY_POINTER=0x8645
VERTEX_ATTRIB_ARRAY_BUFFER_BINDING=0x889F IMPLEMENTATION_COLOR_READ_TYPE=0x8B9A
IMPLEMENTATION_COLOR_READ_FORMAT=0x8B9B COMPILE_STATUS=0x8B81 LOW_FLOAT=0x8DF0
MEDIUM_FLOAT=0x8DF1 HIGH_FLOAT=0x8DF2 LOW_INT=0x8DF3 MEDIUM_INT=0x8DF4 HIGH_INT=0x8DF5
FRAMEBUFFER=0x8D40 RENDERBUFFER=0x8D41 RGBA4=0x8056 RGB5_A1=0x8057 RGB565=0x8D62
DEPTH_COMPONENT16=0x81A5 STENCIL_INDEX8=0x8D48 DEPTH_STENCIL=0x84F9
RENDERBUFFER_WIDTH=0x8D42 RENDERBUFFER_HEIGHT=0x8D43
RENDERBUFFER_INTERNAL_FORMAT=0x8D44 RENDERBUFFER_RED_SIZE=0x8D50
RENDERBUFFER_GREEN_SIZE=0x8D51 RENDERBUFFER_BLUE_SIZE=0x8D52
RENDERBUFFER_ALPHA_SIZE=0x8D53 RENDERBUFFER_DEPTH_SIZE=0x8D54
RENDERBUFFER_STENCIL_SIZE=0x8D55 FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE=0x8CD0
FRAMEBUFFER_ATTACHMENT_OBJECT_NAME=0x8CD1 FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL=0x8CD2
FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE=0x8CD3 COLOR_ATTACHMENT0=0x8CE0
DEPTH_ATTACHMENT=0x8D00 STENCIL_ATTACHMENT=0x8D20 DEPTH_STENCIL_ATTACHMENT=0x821A
NONE=0x0000 FRAMEBUFFER_COMPLETE=0x8CD5 FRAMEBUFFER_INCOMPLETE_ATTACHMENT=0x8CD6
FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT=0x8CD7
FRAMEBUFFER_INCOMPLETE_DIMENSIONS=0x8CD9 FRAMEBUFFER_UNSUPPORTED=0x8CDD
FRAMEBUFFER_BINDING=0x8CA6 RENDERBUFFER_BINDING=0x8CA7 MAX_RENDERBUFFER_SIZE=0x84E8
INVALID_FRAMEBUFFER_OPERATION=0x0506 UNPACK_FLIP_Y_WEBGL=0x9240
UNPACK_PREMULTIPLY_ALPHA_WEBGL=0x9241 CONTEXT_LOST_WEBGL=0x9242
UNPACK_COLORSPACE_CONVERSION_WEBGL=0x9243 BROWSER_DEFAULT_WEBGL=0x9244
)";

// WebGL2RenderingContextBase's own members and constants (with their
// values), as the WebGL 2 standard lists them.
constexpr char kWebGL2StandardMembers[] = R"(
beginQuery beginTransformFeedback bindBufferBase bindBufferRange bindSampler
bindTransformFeedback bindVertexArray blitFramebuffer clearBufferfi clearBufferfv clearBufferiv
clearBufferuiv clientWaitSync compressedTexImage3D compressedTexSubImage3D copyBufferSubData
copyTexSubImage3D createQuery createSampler createTransformFeedback createVertexArray
deleteQuery deleteSampler deleteSync deleteTransformFeedback deleteVertexArray
drawArraysInstanced drawBuffers drawElementsInstanced drawRangeElements endQuery
endTransformFeedback fenceSync framebufferTextureLayer getActiveUniformBlockName
getActiveUniformBlockParameter getActiveUniforms getBufferSubData getFragDataLocation
getIndexedParameter getInternalformatParameter getQuery getQueryParameter getSamplerParameter
getSyncParameter getTransformFeedbackVarying getUniformBlockIndex getUniformIndices
invalidateFramebuffer invalidateSubFramebuffer isQuery isSampler isSync isTransformFeedback
isVertexArray pauseTransformFeedback readBuffer renderbufferStorageMultisample
resumeTransformFeedback samplerParameterf samplerParameteri texImage3D texStorage2D
texStorage3D texSubImage3D transformFeedbackVaryings uniform1ui uniform1uiv uniform2ui
uniform2uiv uniform3ui uniform3uiv uniform4ui uniform4uiv uniformBlockBinding
uniformMatrix2x3fv uniformMatrix2x4fv uniformMatrix3x2fv uniformMatrix3x4fv uniformMatrix4x2fv
uniformMatrix4x3fv vertexAttribDivisor vertexAttribI4i vertexAttribI4iv vertexAttribI4ui
vertexAttribI4uiv vertexAttribIPointer waitSync
)";
// Entries have the form NAME=value, parted by blanks or line ends. The value is pasted into a
// script as JavaScript source, so hexadecimal and decimal both work, and TIMEOUT_IGNORED=-1 is
// compared as the number -1. A name belongs either here or in kStandardConstants, not in both: the
// interface test fails on a name from this table that it finds on WebGL 1's prototype. Two names
// may share a value, as COPY_READ_BUFFER and COPY_READ_BUFFER_BINDING do with 0x8F36.
constexpr char kWebGL2StandardConstants[] = R"(
READ_BUFFER=0x0C02 UNPACK_ROW_LENGTH=0x0CF2 UNPACK_SKIP_ROWS=0x0CF3 UNPACK_SKIP_PIXELS=0x0CF4
PACK_ROW_LENGTH=0x0D02 PACK_SKIP_ROWS=0x0D03 PACK_SKIP_PIXELS=0x0D04 COLOR=0x1800 DEPTH=0x1801
STENCIL=0x1802 RED=0x1903 RGB8=0x8051 RGBA8=0x8058 RGB10_A2=0x8059 TEXTURE_BINDING_3D=0x806A
UNPACK_SKIP_IMAGES=0x806D UNPACK_IMAGE_HEIGHT=0x806E TEXTURE_3D=0x806F TEXTURE_WRAP_R=0x8072
MAX_3D_TEXTURE_SIZE=0x8073 UNSIGNED_INT_2_10_10_10_REV=0x8368 MAX_ELEMENTS_VERTICES=0x80E8
MAX_ELEMENTS_INDICES=0x80E9 TEXTURE_MIN_LOD=0x813A TEXTURE_MAX_LOD=0x813B
TEXTURE_BASE_LEVEL=0x813C TEXTURE_MAX_LEVEL=0x813D MIN=0x8007 MAX=0x8008
DEPTH_COMPONENT24=0x81A6 MAX_TEXTURE_LOD_BIAS=0x84FD TEXTURE_COMPARE_MODE=0x884C
TEXTURE_COMPARE_FUNC=0x884D CURRENT_QUERY=0x8865 QUERY_RESULT=0x8866
QUERY_RESULT_AVAILABLE=0x8867 STREAM_READ=0x88E1 STREAM_COPY=0x88E2 STATIC_READ=0x88E5
STATIC_COPY=0x88E6 DYNAMIC_READ=0x88E9 DYNAMIC_COPY=0x88EA MAX_DRAW_BUFFERS=0x8824
DRAW_BUFFER0=0x8825 DRAW_BUFFER1=0x8826 DRAW_BUFFER2=0x8827 DRAW_BUFFER3=0x8828
DRAW_BUFFER4=0x8829 DRAW_BUFFER5=0x882A DRAW_BUFFER6=0x882B DRAW_BUFFER7=0x882C
DRAW_BUFFER8=0x882D DRAW_BUFFER9=0x882E DRAW_BUFFER10=0x882F DRAW_BUFFER11=0x8830
DRAW_BUFFER12=0x8831 DRAW_BUFFER13=0x8832 DRAW_BUFFER14=0x8833 DRAW_BUFFER15=0x8834
MAX_FRAGMENT_UNIFORM_COMPONENTS=0x8B49 MAX_VERTEX_UNIFORM_COMPONENTS=0x8B4A SAMPLER_3D=0x8B5F
SAMPLER_2D_SHADOW=0x8B62 FRAGMENT_SHADER_DERIVATIVE_HINT=0x8B8B PIXEL_PACK_BUFFER=0x88EB
PIXEL_UNPACK_BUFFER=0x88EC PIXEL_PACK_BUFFER_BINDING=0x88ED PIXEL_UNPACK_BUFFER_BINDING=0x88EF
FLOAT_MAT2x3=0x8B65 FLOAT_MAT2x4=0x8B66 FLOAT_MAT3x2=0x8B67 FLOAT_MAT3x4=0x8B68
FLOAT_MAT4x2=0x8B69 FLOAT_MAT4x3=0x8B6A SRGB=0x8C40 SRGB8=0x8C41 SRGB8_ALPHA8=0x8C43
COMPARE_REF_TO_TEXTURE=0x884E RGBA32F=0x8814 RGB32F=0x8815 RGBA16F=0x881A RGB16F=0x881B
VERTEX_ATTRIB_ARRAY_INTEGER=0x88FD MAX_ARRAY_TEXTURE_LAYERS=0x88FF
MIN_PROGRAM_TEXEL_OFFSET=0x8904 MAX_PROGRAM_TEXEL_OFFSET=0x8905 MAX_VARYING_COMPONENTS=0x8B4B
TEXTURE_2D_ARRAY=0x8C1A TEXTURE_BINDING_2D_ARRAY=0x8C1D R11F_G11F_B10F=0x8C3A
UNSIGNED_INT_10F_11F_11F_REV=0x8C3B RGB9_E5=0x8C3D UNSIGNED_INT_5_9_9_9_REV=0x8C3E
TRANSFORM_FEEDBACK_BUFFER_MODE=0x8C7F MAX_TRANSFORM_FEEDBACK_SEPARATE_COMPONENTS=0x8C80
TRANSFORM_FEEDBACK_VARYINGS=0x8C83 TRANSFORM_FEEDBACK_BUFFER_START=0x8C84
TRANSFORM_FEEDBACK_BUFFER_SIZE=0x8C85 TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN=0x8C88
RASTERIZER_DISCARD=0x8C89 MAX_TRANSFORM_FEEDBACK_INTERLEAVED_COMPONENTS=0x8C8A
MAX_TRANSFORM_FEEDBACK_SEPARATE_ATTRIBS=0x8C8B INTERLEAVED_ATTRIBS=0x8C8C
SEPARATE_ATTRIBS=0x8C8D TRANSFORM_FEEDBACK_BUFFER=0x8C8E
TRANSFORM_FEEDBACK_BUFFER_BINDING=0x8C8F RGBA32UI=0x8D70 RGB32UI=0x8D71 RGBA16UI=0x8D76
RGB16UI=0x8D77 RGBA8UI=0x8D7C RGB8UI=0x8D7D RGBA32I=0x8D82 RGB32I=0x8D83 RGBA16I=0x8D88
RGB16I=0x8D89 RGBA8I=0x8D8E RGB8I=0x8D8F RED_INTEGER=0x8D94 RGB_INTEGER=0x8D98
RGBA_INTEGER=0x8D99 SAMPLER_2D_ARRAY=0x8DC1 SAMPLER_2D_ARRAY_SHADOW=0x8DC4
SAMPLER_CUBE_SHADOW=0x8DC5 UNSIGNED_INT_VEC2=0x8DC6 UNSIGNED_INT_VEC3=0x8DC7
UNSIGNED_INT_VEC4=0x8DC8 INT_SAMPLER_2D=0x8DCA INT_SAMPLER_3D=0x8DCB INT_SAMPLER_CUBE=0x8DCC
INT_SAMPLER_2D_ARRAY=0x8DCF UNSIGNED_INT_SAMPLER_2D=0x8DD2 UNSIGNED_INT_SAMPLER_3D=0x8DD3
UNSIGNED_INT_SAMPLER_CUBE=0x8DD4 UNSIGNED_INT_SAMPLER_2D_ARRAY=0x8DD7 DEPTH_COMPONENT32F=0x8CAC
DEPTH32F_STENCIL8=0x8CAD FLOAT_32_UNSIGNED_INT_24_8_REV=0x8DAD
FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING=0x8210 FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE=0x8211
FRAMEBUFFER_ATTACHMENT_RED_SIZE=0x8212 FRAMEBUFFER_ATTACHMENT_GREEN_SIZE=0x8213
FRAMEBUFFER_ATTACHMENT_BLUE_SIZE=0x8214 FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE=0x8215
FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE=0x8216 FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE=0x8217
FRAMEBUFFER_DEFAULT=0x8218 UNSIGNED_INT_24_8=0x84FA DEPTH24_STENCIL8=0x88F0
UNSIGNED_NORMALIZED=0x8C17 DRAW_FRAMEBUFFER_BINDING=0x8CA6 READ_FRAMEBUFFER=0x8CA8
DRAW_FRAMEBUFFER=0x8CA9 READ_FRAMEBUFFER_BINDING=0x8CAA RENDERBUFFER_SAMPLES=0x8CAB
FRAMEBUFFER_ATTACHMENT_TEXTURE_LAYER=0x8CD4 MAX_COLOR_ATTACHMENTS=0x8CDF
COLOR_ATTACHMENT1=0x8CE1 COLOR_ATTACHMENT2=0x8CE2 COLOR_ATTACHMENT3=0x8CE3
COLOR_ATTACHMENT4=0x8CE4 COLOR_ATTACHMENT5=0x8CE5 COLOR_ATTACHMENT6=0x8CE6
COLOR_ATTACHMENT7=0x8CE7 COLOR_ATTACHMENT8=0x8CE8 COLOR_ATTACHMENT9=0x8CE9
COLOR_ATTACHMENT10=0x8CEA COLOR_ATTACHMENT11=0x8CEB COLOR_ATTACHMENT12=0x8CEC
COLOR_ATTACHMENT13=0x8CED COLOR_ATTACHMENT14=0x8CEE COLOR_ATTACHMENT15=0x8CEF
FRAMEBUFFER_INCOMPLETE_MULTISAMPLE=0x8D56 MAX_SAMPLES=0x8D57 HALF_FLOAT=0x140B RG=0x8227
RG_INTEGER=0x8228 R8=0x8229 RG8=0x822B R16F=0x822D R32F=0x822E RG16F=0x822F RG32F=0x8230
R8I=0x8231 R8UI=0x8232 R16I=0x8233 R16UI=0x8234 R32I=0x8235 R32UI=0x8236 RG8I=0x8237
RG8UI=0x8238 RG16I=0x8239 RG16UI=0x823A RG32I=0x823B RG32UI=0x823C VERTEX_ARRAY_BINDING=0x85B5
R8_SNORM=0x8F94 RG8_SNORM=0x8F95 RGB8_SNORM=0x8F96 RGBA8_SNORM=0x8F97 SIGNED_NORMALIZED=0x8F9C
COPY_READ_BUFFER=0x8F36 COPY_WRITE_BUFFER=0x8F37 COPY_READ_BUFFER_BINDING=0x8F36
COPY_WRITE_BUFFER_BINDING=0x8F37 UNIFORM_BUFFER=0x8A11 UNIFORM_BUFFER_BINDING=0x8A28
UNIFORM_BUFFER_START=0x8A29 UNIFORM_BUFFER_SIZE=0x8A2A MAX_VERTEX_UNIFORM_BLOCKS=0x8A2B
MAX_FRAGMENT_UNIFORM_BLOCKS=0x8A2D MAX_COMBINED_UNIFORM_BLOCKS=0x8A2E
MAX_UNIFORM_BUFFER_BINDINGS=0x8A2F MAX_UNIFORM_BLOCK_SIZE=0x8A30
MAX_COMBINED_VERTEX_UNIFORM_COMPONENTS=0x8A31 MAX_COMBINED_FRAGMENT_UNIFORM_COMPONENTS=0x8A33
UNIFORM_BUFFER_OFFSET_ALIGNMENT=0x8A34 ACTIVE_UNIFORM_BLOCKS=0x8A36 UNIFORM_TYPE=0x8A37
UNIFORM_SIZE=0x8A38 UNIFORM_BLOCK_INDEX=0x8A3A UNIFORM_OFFSET=0x8A3B UNIFORM_ARRAY_STRIDE=0x8A3C
UNIFORM_MATRIX_STRIDE=0x8A3D UNIFORM_IS_ROW_MAJOR=0x8A3E UNIFORM_BLOCK_BINDING=0x8A3F
UNIFORM_BLOCK_DATA_SIZE=0x8A40 UNIFORM_BLOCK_ACTIVE_UNIFORMS=0x8A42
UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES=0x8A43 UNIFORM_BLOCK_REFERENCED_BY_VERTEX_SHADER=0x8A44
UNIFORM_BLOCK_REFERENCED_BY_FRAGMENT_SHADER=0x8A46 INVALID_INDEX=0xFFFFFFFF
MAX_VERTEX_OUTPUT_COMPONENTS=0x9122 MAX_FRAGMENT_INPUT_COMPONENTS=0x9125
MAX_SERVER_WAIT_TIMEOUT=0x9111 OBJECT_TYPE=0x9112 SYNC_CONDITION=0x9113 SYNC_STATUS=0x9114
SYNC_FLAGS=0x9115 SYNC_FENCE=0x9116 SYNC_GPU_COMMANDS_COMPLETE=0x9117 UNSIGNALED=0x9118
SIGNALED=0x9119 ALREADY_SIGNALED=0x911A TIMEOUT_EXPIRED=0x911B CONDITION_SATISFIED=0x911C
WAIT_FAILED=0x911D SYNC_FLUSH_COMMANDS_BIT=0x00000001 VERTEX_ATTRIB_ARRAY_DIVISOR=0x88FE
ANY_SAMPLES_PASSED=0x8C2F ANY_SAMPLES_PASSED_CONSERVATIVE=0x8D6A SAMPLER_BINDING=0x8919
RGB10_A2UI=0x906F INT_2_10_10_10_REV=0x8D9F TRANSFORM_FEEDBACK=0x8E22
TRANSFORM_FEEDBACK_PAUSED=0x8E23 TRANSFORM_FEEDBACK_ACTIVE=0x8E24
TRANSFORM_FEEDBACK_BINDING=0x8E25 TEXTURE_IMMUTABLE_FORMAT=0x912F MAX_ELEMENT_INDEX=0x8D6B
TEXTURE_IMMUTABLE_LEVELS=0x82DF TIMEOUT_IGNORED=-1 MAX_CLIENT_WAIT_TIMEOUT_WEBGL=0x9247
)";

// Cuts one of the tables above into its entries. Blanks and line ends both separate, so the tables
// can be wrapped anywhere between two entries, but not inside one.
std::vector<std::string> Words(const std::string& text) {
  // Dropping empty pieces is what makes the layout of the raw strings harmless: each opens with a
  // line end and closes with another, and without SPLIT_WANT_NONEMPTY "\nONE=1 TWO=2\n" would give
  // four pieces, the first and last of them empty, instead of two.
  return base::SplitString(text, " \n", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
}

// One row of a test table: a piece of JavaScript and the text its value must turn into. ExpectEach
// runs the rows from top to bottom in one page, so a row may build on what an earlier one left on
// window or in the GL context, and moving a row can change its answer.
struct ExpressionCase {
  // Has to be a single JavaScript expression, because it is pasted between the brackets of
  // String(...). Several steps go into an arrow function that is called at once, or into a comma
  // expression with brackets of its own: in String(a, b) the second value would be dropped, while
  // String((a, b)) gives b.
  const char* expression;
  // What String() makes of the value: null reads "null", an array its elements joined by commas
  // with null ones left blank. An expression that throws is expected as "throw:" and the error's
  // name, as in "throw:TypeError".
  const char* expected;
};

// Gives each test a renderer of its own, with one page loaded by Commit and then questioned by
// Evaluate. Within a test the page stays alive between calls: its globals persist, and asking the
// same canvas for the same kind of context again gives the same context with the state it had.
// Tests share nothing with each other but the output directory that WriteCanvas fills.
class WebGLTest : public testing::Test {
 protected:
  // Starts the renderer with wider script limits than a small page would call for: tests here
  // compile shaders of hundreds of thousands of characters, fill buffers of 100 MiB and load whole
  // libraries.
  void SetUp() override {
    script::ScriptBudget budget;
    // 20000 milliseconds are 20 seconds. The limit still ends a script that hangs, so a runaway
    // loop shows up as a failed test and not as a test run that stands still.
    budget.run_time_limit = std::chrono::milliseconds(20000);
    // 256u << 20 is 268435456 bytes, or 256 MiB. The unsigned literal keeps the shift out of
    // signed arithmetic.
    budget.heap_limit_bytes = 256u << 20;
    site_ = std::make_unique<SiteRenderer>(budget);
    // A fatal failure in SetUp keeps googletest from running the test's body, so the tests can use
    // site_ without asking again whether the renderer came up.
    ASSERT_TRUE(site_->started());
  }
  // The callers turn their result into a string within the script, with String(), join() or
  // JSON.stringify, and compare that text here. Numbers, arrays and null thus need no conversion
  // of their own on this side.
  std::string Evaluate(const std::string& source) { return site_->EvaluateString(source); }
  // Each case's String(value) after `prelude`, in one page.
  template <size_t N>
  void ExpectEach(const std::string& prelude, const ExpressionCase (&cases)[N]) {
    // The prelude is pasted anew into each case's function, so its const names are local to that
    // case and cannot collide with the next one's. What it reaches through the document is not
    // new: querySelector('canvas') finds the same canvas each time, and bindings made by one case
    // are still there for the next. A canvas the prelude creates, on the other hand, is a fresh
    // one per case.
    for (const ExpressionCase& test : cases) {
      // The expressions sit in tables, so a failure would point at the same source position for
      // each of them; the trace adds the expression that was being run.
      SCOPED_TRACE(test.expression);
      // The case becomes "(() => { prelude; try { return String(expression); } catch ... })()".
      // The prelude stands before the try, so an error it throws itself is not turned into
      // "throw:" and its name, and so cannot pass for the refusal a case is waiting for. Only the
      // expression's own errors are reported that way: gl.compileShader({}) gives
      // "throw:TypeError".
      EXPECT_EQ(Evaluate("(() => {" + prelude + "try { return String(" + test.expression +
                         "); } catch (e) { return 'throw:' + e.name; } })()"),
                test.expected);
    }
  }
  // Writes the canvas `id`'s picture to test_output/<name>.
  void WriteCanvas(const std::string& id, const std::string& name) {
    // The picture leaves the page as text, since a string is what Evaluate returns. The id is
    // pasted into a quoted script string, so it must not hold a quote.
    const std::string data_url =
        Evaluate("document.getElementById('" + id + "').toDataURL()");
    const std::string prefix = "data:image/png;base64,";
    // Checked before the prefix is cut off: substr throws when its start lies past the string's
    // end, which a shorter answer would bring about. The message shows the first 80 characters at
    // most, as a data URL of a picture can be very long. An ASSERT returns from this helper alone;
    // the test that called it is marked failed but carries on.
    ASSERT_TRUE(data_url.starts_with(prefix)) << data_url.substr(0, 80);
    std::string png;
    // Decoding gives the bytes of the PNG as the canvas encoded it, so nothing is compressed a
    // second time on the way to the file.
    ASSERT_TRUE(base::Base64Decode(data_url.substr(prefix.size()), &png));
    const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
    // Made on demand, before the write that needs it.
    ASSERT_TRUE(base::CreateDirectory(dir));
    ASSERT_TRUE(base::WriteFile(dir.AppendASCII(name), png));
  }

  // Declared before site_ and so destroyed after it, as members go in reverse order: the task
  // environment is still there while the renderer shuts down. Swapping the two would take it away
  // first.
  base::test::TaskEnvironment env_;
  // Held by pointer because SetUp builds it, once the budget is filled in; it is null before that.
  std::unique_ptr<SiteRenderer> site_;
};

// Every member and constant the standard gives the context is on its
// prototype (the constants on its interface object too, read-only), and
// nothing else; the object interfaces chain to WebGLObject; the context
// objects a canvas hands out are of their interfaces. WebGL is not in
// jsdom's window, so the standard's lists are the reference.
TEST_F(WebGLTest, TheInterfacesHaveTheStandardsMembersAndConstants) {
  // The page needs just one canvas, without a script: the interface objects are globals, and a
  // later check in this test asks that canvas for a context.
  ASSERT_TRUE(site_->Commit("<!DOCTYPE html><canvas></canvas>"));
  std::string walker;
  // The file holds the source of a function. It is put in brackets and called below with the names
  // to describe, so it has to be one expression that takes an array, not a list of statements.
  ASSERT_TRUE(base::ReadFileToString(base::FilePath(base::test::SourceRoot())
                                         .Append("platform/renderer/test/js/interface_walk.js"),
                                     &walker));
  // The page describes its own interfaces and sends the description back as JSON, a dictionary
  // with one entry per name. The checks below read these keys from an entry: present, members,
  // tag, constructs, parent and chained. An interface left out of this list has no entry, and its
  // FindDict then fails the test.
  const std::string walked = Evaluate(
      "JSON.stringify((" + walker +
      ")(['WebGLRenderingContext', 'WebGL2RenderingContext', 'WebGLObject', 'WebGLBuffer',"
      "   'WebGLFramebuffer', 'WebGLProgram', 'WebGLRenderbuffer', 'WebGLShader', 'WebGLTexture',"
      "   'WebGLUniformLocation', 'WebGLActiveInfo', 'WebGLShaderPrecisionFormat',"
      "   'WebGLContextEvent', 'WebGLQuery', 'WebGLSampler', 'WebGLSync',"
      "   'WebGLTransformFeedback', 'WebGLVertexArrayObject']))");
  // An answer that is not a JSON dictionary gives an empty optional. The raw text is printed in
  // that case, as it is the best hint of what went wrong in the page.
  std::optional<base::Value::Dict> ours = base::JSONReader::ReadDict(walked);
  ASSERT_TRUE(ours) << walked;
  // A std::set because std::set_difference below needs both ranges sorted in the same order. It
  // also lets names be added for WebGL 2 without a thought for those already in it.
  std::set<std::string> expected;
  for (const std::string& member : Words(kStandardMembers)) {
    expected.insert(member);
  }
  // Name and value as text, in the table's order. The names go into expected as well, since the
  // prototype lists constants and methods alike; the pairs are kept for the value check further
  // down.
  std::vector<std::pair<std::string, std::string>> constants;
  for (const std::string& entry : Words(kStandardConstants)) {
    // Each entry must hold its '='. For "ZERO=0x0000" the position is 4, so the name is the four
    // characters before it and the value "0x0000" starts at 5.
    const size_t equals = entry.find('=');
    constants.emplace_back(entry.substr(0, equals), entry.substr(equals + 1));
    expected.insert(entry.substr(0, equals));
  }
  // Pins the size of the table itself, so an entry lost or added by an edit to the long string is
  // noticed here. It counts the pairs and not the set, where a name written twice would vanish. It
  // has to change together with kStandardConstants.
  ASSERT_EQ(constants.size(), 296u);
  // The order matters: expected starts with the names both contexts share and grows when
  // WebGL2RenderingContext has its turn. With the two swapped, the WebGL 2 names would already be
  // in the set when WebGLRenderingContext is checked, and they would be reported as lacking there.
  for (const char* name : {"WebGLRenderingContext", "WebGL2RenderingContext"}) {
    SCOPED_TRACE(name);
    // Goes through string_view because name is a const char*: comparing it with a literal directly
    // would compare addresses, not characters.
    if (std::string_view(name) == "WebGL2RenderingContext") {
      for (const std::string& member : Words(kWebGL2StandardMembers)) {
        expected.insert(member);
      }
      // Here the names alone count; the values of these constants are checked by the script at
      // checks2.
      for (const std::string& entry : Words(kWebGL2StandardConstants)) {
        expected.insert(entry.substr(0, entry.find('=')));
      }
    }
    // FindBool gives an optional, so the comparison with true refuses an entry without the key as
    // well as one that says false. It is an ASSERT because described is dereferenced from here on.
    const base::Value::Dict* described = ours->FindDict(name);
    ASSERT_TRUE(described && described->FindBool("present") == true);
    std::set<std::string> members;
    for (const base::Value& member : *described->FindList("members")) {
      members.insert(member.GetString());
    }
    // The toStringTag is a symbol: not among the names.
    std::vector<std::string> missing, extra;
    // Two differences, one each way. The first keeps what the standard lists and the prototype
    // lacks, the second what the prototype has beyond the standard. Comparing the sets for
    // equality would find the same faults but print hundreds of names; this prints just those that
    // differ.
    std::set_difference(expected.begin(), expected.end(), members.begin(), members.end(),
                        std::back_inserter(missing));
    std::set_difference(members.begin(), members.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    // Joined to one line and compared with the empty string, so a failure names each member
    // concerned at once. As these are EXPECTs, both lists are shown and the second interface is
    // still looked at.
    EXPECT_EQ(base::JoinString(missing, " "), "");
    EXPECT_EQ(base::JoinString(extra, " "), "");
    EXPECT_EQ(*described->FindString("tag"), name);
    // False has to be stated by the walker: an absent key is an empty optional, which does not
    // equal false. A page gets its contexts from a canvas, not from new.
    EXPECT_EQ(described->FindBool("constructs"), false);
  }
  // Each constant's value, on the interface object and the prototype, and
  // neither can be changed.
  std::string checks = "[";
  // Builds the source of a JavaScript array of pairs, such as [['ZERO', 0x0000],['ONE', 0x0001],].
  // The values stay unquoted, so the engine reads them as numbers. The comma after the last pair
  // is harmless: a trailing comma adds no element to an array literal.
  for (const auto& [constant, value] : constants) {
    checks += "['" + constant + "', " + value + "],";
  }
  checks += "]";
  // Own property descriptors are asked for, not plain reads, so a constant that merely arrives by
  // inheritance does not count: both interface objects and both prototypes must carry it
  // themselves. d.value !== value also catches a number given as a string. The context object must
  // have no own names, as its members belong on the prototype. Each offence is pushed by name, so
  // the empty string means that none was found.
  EXPECT_EQ(Evaluate("(() => { const wrong = [];"
                     "for (const [name, value] of " + checks + ") {"
                     "  for (const I of [WebGLRenderingContext, WebGL2RenderingContext]) {"
                     "    const d = Object.getOwnPropertyDescriptor(I, name);"
                     "    const p = Object.getOwnPropertyDescriptor(I.prototype, name);"
                     "    if (!d || d.value !== value || d.writable || d.configurable ||"
                     "        !p || p.value !== value || p.writable) { wrong.push(name); }"
                     "  }"
                     "}"
                     "const gl = document.querySelector('canvas').getContext('webgl');"
                     "if (Object.getOwnPropertyNames(gl).length) { wrong.push('own: ' +"
                     "    Object.getOwnPropertyNames(gl).join()); }"
                     "return wrong.join(); })()"),
            "");
  // WebGL 2's own constants: on its interface only, with their values.
  std::string checks2 = "[";
  // The same pairs as above, built from the second table. TIMEOUT_IGNORED becomes
  // ['TIMEOUT_IGNORED', -1] and INVALID_INDEX ['INVALID_INDEX', 0xFFFFFFFF], which JavaScript
  // reads as 4294967295, a number a double holds exactly.
  for (const std::string& entry : Words(kWebGL2StandardConstants)) {
    const size_t equals = entry.find('=');
    checks2 += "['" + entry.substr(0, equals) + "', " + entry.substr(equals + 1) + "],";
  }
  checks2 += "]";
  // The test for WebGL 1 uses "in", which walks up the prototype chain, so a constant put on some
  // shared parent would be caught too. Such a name is reported with "1:" before it, to tell a leak
  // into WebGL 1 from a wrong or absent value on WebGL 2, which gives the bare name.
  EXPECT_EQ(Evaluate("(() => { const wrong = [];"
                     "for (const [name, value] of " + checks2 + ") {"
                     "  const d = Object.getOwnPropertyDescriptor(WebGL2RenderingContext, name);"
                     "  if (!d || d.value !== value || d.writable) { wrong.push(name); }"
                     "  if (name in WebGLRenderingContext.prototype) { wrong.push('1:' + name); }"
                     "}"
                     "return wrong.join(); })()"),
            "");
  // The objects' interfaces and their parents.
  const std::pair<const char*, const char*> parents[] = {
      {"WebGLObject", ""},          {"WebGLBuffer", "WebGLObject"},
      {"WebGLFramebuffer", "WebGLObject"}, {"WebGLProgram", "WebGLObject"},
      {"WebGLRenderbuffer", "WebGLObject"}, {"WebGLShader", "WebGLObject"},
      {"WebGLTexture", "WebGLObject"},   {"WebGLUniformLocation", ""},
      {"WebGLActiveInfo", ""},           {"WebGLShaderPrecisionFormat", ""},
      {"WebGLContextEvent", "Event"},      {"WebGLQuery", "WebGLObject"},
      {"WebGLSampler", "WebGLObject"},     {"WebGLSync", "WebGLObject"},
      {"WebGLTransformFeedback", "WebGLObject"}, {"WebGLVertexArrayObject", "WebGLObject"},
  };
  // Walks the pairs of interface and parent, with an empty parent for an interface that has none.
  // The dictionary from the start of the test is used again, so no further script runs for these
  // checks.
  for (const auto& [name, parent] : parents) {
    SCOPED_TRACE(name);
    const base::Value::Dict* described = ours->FindDict(name);
    ASSERT_TRUE(described && described->FindBool("present") == true);
    // An interface without a parent has no such string in its entry, hence the pointer test; it is
    // then compared as "", which is how the table writes it.
    const std::string* found = described->FindString("parent");
    EXPECT_EQ(found ? *found : "", parent);
    // Asked of each interface, those without a parent included, and it must be there and be true.
    EXPECT_EQ(described->FindBool("chained"), true);
  }
  // These three carry plain data, so their whole member list is short enough to compare as text.
  // Every prototype also has "constructor", which is filtered out, and the sort makes the answer
  // independent of the order in which the properties were defined.
  EXPECT_EQ(Evaluate("(() => { const m = n => Object.getOwnPropertyNames(globalThis[n].prototype)"
                     "  .filter(x => x !== 'constructor').sort().join();"
                     "return [m('WebGLActiveInfo'), m('WebGLShaderPrecisionFormat'),"
                     "        m('WebGLContextEvent')].join(' / '); })()"),
            "name,size,type / precision,rangeMax,rangeMin / statusMessage");
}

// The vertex and fragment shaders of a page: a triangle whose corners are
// red, green and blue, its colours interpolated across it, on a clear
// grey; readPixels reads the buffer back bottom row first.
constexpr char kTrianglePage[] = R"(<!DOCTYPE html>
<canvas id="c" width="64" height="64"></canvas>
<script>
const gl = document.getElementById('c').getContext('webgl');
const compile = (type, source) => {
  const shader = gl.createShader(type);
  gl.shaderSource(shader, source);
  gl.compileShader(shader);
  return shader;
};
const program = gl.createProgram();
gl.attachShader(program, compile(gl.VERTEX_SHADER, `
  attribute vec2 position;
  attribute vec3 color;
  varying vec3 v_color;
  void main() {
    v_color = color;
    gl_Position = vec4(position, 0.0, 1.0);
  }`));
gl.attachShader(program, compile(gl.FRAGMENT_SHADER, `
  precision mediump float;
  varying vec3 v_color;
  uniform float u_alpha;
  void main() { gl_FragColor = vec4(v_color, u_alpha); }`));
gl.linkProgram(program);
gl.useProgram(program);
const vertices = new Float32Array([-1, -1, 1, 0, 0,   1, -1, 0, 1, 0,   -1, 1, 0, 0, 1]);
const buffer = gl.createBuffer();
gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
gl.bufferData(gl.ARRAY_BUFFER, vertices, gl.STATIC_DRAW);
const position = gl.getAttribLocation(program, 'position');
const color = gl.getAttribLocation(program, 'color');
gl.enableVertexAttribArray(position);
gl.vertexAttribPointer(position, 2, gl.FLOAT, false, 20, 0);
gl.enableVertexAttribArray(color);
gl.vertexAttribPointer(color, 3, gl.FLOAT, false, 20, 8);
gl.uniform1f(gl.getUniformLocation(program, 'u_alpha'), 1);
gl.clearColor(0.5, 0.5, 0.5, 1);
gl.clear(gl.COLOR_BUFFER_BIT);
gl.drawArrays(gl.TRIANGLES, 0, 3);
window.pixel = (x, y) => {
  const out = new Uint8Array(4);
  gl.readPixels(x, y, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, out);
  return out.join();
};
</script>)";

// The page has drawn by the time Commit returns, and the cases then read its globals: gl, program,
// buffer and pixel(). Each vertex is five floats, two for the position and three for the colour,
// so the stride is 20 bytes and the colour starts at byte 8. The corners (-1, -1), (1, -1) and
// (-1, 1) cover the lower left half of the 64 by 64 buffer, which leaves the upper right half at
// the clear colour.
TEST_F(WebGLTest, APageDrawsATriangleWithItsShadersAndReadsThePixelsBack) {
  mojom::FrameLoadReportPtr report = site_->Commit(kTrianglePage);
  // Fatal, because the next checks reach through the pointer.
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_failed, 0);
  // The message is built only when the check fails, that is, when the list has an element; front()
  // is therefore not called on an empty list.
  EXPECT_TRUE(report->console_errors.empty()) << report->console_errors.front();
  // At pixel (1, 1) green and blue each weigh 1.5 / 64, which is 5.98 of 255 and rounds to 6, and
  // red weighs 61 / 64, which gives 243. The clear colour's 0.5 is 127.5 and rounds up to 128. In
  // the box that starts at x = -1 the first pixel of each row lies outside, so bytes 0 to 3 and 8
  // to 11 keep their 9s while the others get pixels (0, 0) and (0, 1). The type 35665 is 0x8B51,
  // FLOAT_VEC3.
  const ExpressionCase cases[] = {
      {"gl.getError()", "0"},
      {"gl.getProgramParameter(program, gl.LINK_STATUS)", "true"},
      {"gl.getParameter(gl.CURRENT_PROGRAM) === program", "true"},
      {"gl.getParameter(gl.ARRAY_BUFFER_BINDING) === buffer", "true"},
      {"gl.getVertexAttrib(color, gl.VERTEX_ATTRIB_ARRAY_BUFFER_BINDING) === buffer", "true"},
      {"[position, color].join()", "0,1"},
      // A pixel's centre (x + 0.5, y + 0.5) weighs green (x + 0.5) / 64,
      // blue (y + 0.5) / 64 and red the rest: near each corner its colour,
      // half way along the bottom edge red and green mixed, past the
      // hypotenuse the clear colour.
      {"pixel(1, 1)", "243,6,6,255"},
      {"pixel(62, 1)", "0,249,6,255"},
      {"pixel(1, 62)", "0,6,249,255"},
      {"pixel(32, 0)", "124,129,2,255"},
      {"pixel(60, 60)", "128,128,128,255"},
      // A box past the buffer's edge leaves those bytes as they were.
      {"(() => { const out = new Uint8Array(8).fill(9);"
       "gl.readPixels(63, 63, 2, 1, gl.RGBA, gl.UNSIGNED_BYTE, out); return out.join(); })()",
       "128,128,128,255,9,9,9,9"},
      // So does one that starts left of and below it.
      {"(() => { const out = new Uint8Array(16).fill(9);"
       "gl.readPixels(-1, 0, 2, 2, gl.RGBA, gl.UNSIGNED_BYTE, out); return out.join(); })()",
       "9,9,9,9,251,2,2,255,9,9,9,9,247,2,6,255"},
      {"gl.getUniform(program, gl.getUniformLocation(program, 'u_alpha'))", "1"},
      {"gl.getActiveAttrib(program, 1).name + ' ' + gl.getActiveAttrib(program, 1).type",
       "color 35665"},
  };
  // No prelude is needed: the page's script declared gl and the rest at its top level, where later
  // scripts of the same page still see them.
  ExpectEach("", cases);
  // For a person to look at; nothing compares the file. The checks proper are the pixels above.
  WriteCanvas("c", "webgl_triangle.png");
}

// Wrong arguments: a value of another type is a TypeError from the
// generated glue; an object of another context is INVALID_OPERATION, a
// deleted one INVALID_VALUE; wrong enums and values are the GL errors the
// standard names; readPixels checks its array's kind and length.
TEST_F(WebGLTest, WrongArgumentsAreRefusedAsTheStandardSays) {
  // The page has no script of its own. The prelude gets the context in the first case, and the
  // cases after it work on the same one.
  ASSERT_TRUE(site_->Commit("<!DOCTYPE html><canvas></canvas>"));
  // The err helper first takes any error an earlier call left behind, then runs the step and
  // returns the error of that step alone. The second context, other, sits on a new canvas in each
  // case; it supplies objects that are valid but foreign, and errors raised on it do not show in
  // gl.getError().
  const std::string prelude =
      "const gl = document.querySelector('canvas').getContext('webgl');"
      "const other = document.createElement('canvas').getContext('webgl');"
      "const err = f => { gl.getError(); f(); return gl.getError(); };";
  // The numbers are GL's error codes: 1280 is INVALID_ENUM (0x0500), 1281 INVALID_VALUE and 1282
  // INVALID_OPERATION. Order counts here: bufferData with 4 bytes expects 1282 for want of a bound
  // buffer, and the binding is empty at that point because the case with deleteBuffer has just
  // cleared it. For the 3 by 2 RGB texture a row is 9 bytes, padded to 12 by the default alignment
  // of 4, and the last row needs no padding: 12 + 9 = 21 bytes pass, 17 do not.
  const ExpressionCase cases[] = {
      {"gl.compileShader({})", "throw:TypeError"},
      {"gl.compileShader(gl.createProgram())", "throw:TypeError"},
      {"gl.compileShader(null)", "throw:TypeError"},
      {"gl.bindBuffer(gl.ARRAY_BUFFER, gl.createTexture())", "throw:TypeError"},
      {"gl.attachShader(gl.createProgram())", "throw:TypeError"},
      {"gl.uniform4fv(null, 5)", "throw:TypeError"},
      {"gl.bufferSubData(gl.ARRAY_BUFFER, 0, [1, 2])", "throw:TypeError"},
      {"gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, [0, 0, 0, 0])", "throw:TypeError"},
      {"gl.getParameter()", "throw:TypeError"},
      {"WebGLRenderingContext.prototype.getError.call({})", "throw:TypeError"},
      {"WebGLRenderingContext.prototype.getError.call("
       "document.createElement('canvas').getContext('webgl2'))", "throw:TypeError"},
      {"new WebGLBuffer()", "throw:TypeError"},
      // Another context's object.
      {"err(() => gl.compileShader(other.createShader(other.VERTEX_SHADER)))", "1282"},
      {"err(() => gl.bindBuffer(gl.ARRAY_BUFFER, other.createBuffer()))", "1282"},
      {"err(() => gl.useProgram(other.createProgram()))", "1282"},
      // A deleted object.
      {"err(() => { const s = gl.createShader(gl.VERTEX_SHADER); gl.deleteShader(s);"
       "gl.shaderSource(s, ''); })", "1281"},
      {"(() => { const b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b);"
       "gl.deleteBuffer(b); return gl.getParameter(gl.ARRAY_BUFFER_BINDING) + ' ' + gl.isBuffer(b); })()",
       "null false"},
      // Enums and values.
      {"err(() => gl.createShader(7))", "1280"},
      {"err(() => gl.enable(0x1234))", "1280"},
      {"err(() => gl.getParameter(-1))", "1280"},
      {"err(() => gl.clear(1))", "1281"},
      {"err(() => gl.scissor(0, 0, -1, 1))", "1281"},
      {"err(() => gl.lineWidth(0))", "1281"},
      {"err(() => gl.pixelStorei(gl.PACK_ALIGNMENT, 3))", "1281"},
      {"err(() => gl.bufferData(gl.ARRAY_BUFFER, 4, gl.STATIC_DRAW))", "1282"},
      {"err(() => { gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());"
       "gl.bufferData(gl.ARRAY_BUFFER, null, gl.STATIC_DRAW); })", "1281"},
      {"err(() => { gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());"
       "gl.bufferData(gl.ARRAY_BUFFER, 8, 0x1234); })", "1280"},
      {"err(() => { const b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b);"
       "gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, b); })", "1282"},
      {"err(() => { gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());"
       "gl.bufferData(gl.ARRAY_BUFFER, 4, gl.STATIC_DRAW);"
       "gl.bufferSubData(gl.ARRAY_BUFFER, 2, new Uint8Array(4)); })", "1281"},
      {"err(() => gl.vertexAttribPointer(16, 2, gl.FLOAT, false, 0, 0))", "1281"},
      {"err(() => gl.drawArrays(gl.TRIANGLES, 0, 3))", "1282"},
      {"err(() => gl.drawArrays(gl.TRIANGLES, -1, 3))", "1281"},
      {"err(() => gl.drawArrays(99, 0, 3))", "1280"},
      {"err(() => gl.uniform1f(other.getUniformLocation(other.createProgram(), 'x'), 1))", "0"},
      // readPixels: the array's kind and length, the format and type.
      {"err(() => gl.readPixels(0, 0, 2, 2, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(15)))",
       "1282"},
      {"err(() => gl.readPixels(0, 0, 2, 2, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(16)))", "0"},
      {"err(() => gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Float32Array(4)))",
       "1282"},
      {"err(() => gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8ClampedArray(4)))",
       "0"},
      {"err(() => gl.readPixels(0, 0, 1, 1, gl.RGB, gl.UNSIGNED_BYTE, new Uint8Array(4)))", "1282"},
      {"err(() => gl.readPixels(0, 0, 1, 1, 0x1234, gl.UNSIGNED_BYTE, new Uint8Array(4)))",
       "1280"},
      {"err(() => gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, null))", "1281"},
      {"err(() => gl.readPixels(0, 0, -1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4)))",
       "1281"},
      {"err(() => gl.readPixels(0, 0, 0x7fffffff, 0x7fffffff, gl.RGBA, gl.UNSIGNED_BYTE,"
       " new Uint8Array(4)))", "1282"},
      // texImage2D's pixels, sized by the unpack alignment.
      {"err(() => { gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());"
       "gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, 3, 2, 0, gl.RGB, gl.UNSIGNED_BYTE, new Uint8Array(17)); })",
       "1282"},
      {"err(() => { gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());"
       "gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, 3, 2, 0, gl.RGB, gl.UNSIGNED_BYTE, new Uint8Array(21)); })",
       "0"},
      {"err(() => gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.FLOAT, null))",
       "1280"},
      // Extensions: only the implemented ones, one object each, any case.
      {"gl.getSupportedExtensions().join()",
       "OES_element_index_uint,WEBGL_debug_renderer_info,WEBGL_lose_context"},
      {"gl.getExtension('OES_vertex_array_object')", "null"},
      {"gl.getExtension('webgl_lose_context') === gl.getExtension('WEBGL_lose_context')", "true"},
      {"err(() => gl.getParameter(0x9245))", "1280"},
      {"gl.getExtension('WEBGL_debug_renderer_info').UNMASKED_RENDERER_WEBGL", "37446"},
      {"(gl.getExtension('WEBGL_debug_renderer_info'), gl.getParameter(0x9246))",
       "Talvex software rasterizer"},
      // getParameter's kinds.
      {"gl.getParameter(gl.MAX_VIEWPORT_DIMS) instanceof Int32Array", "true"},
      {"gl.getParameter(gl.COLOR_CLEAR_VALUE) instanceof Float32Array", "true"},
      {"gl.getParameter(gl.COLOR_WRITEMASK).join()", "true,true,true,true"},
      {"gl.getParameter(gl.VIEWPORT).join()", "0,0,300,150"},
      {"gl.getParameter(gl.DITHER)", "true"},
      {"gl.getShaderPrecisionFormat(gl.FRAGMENT_SHADER, gl.HIGH_FLOAT) instanceof "
       "WebGLShaderPrecisionFormat", "true"},
      {"new WebGLContextEvent('webglcontextlost', {statusMessage: 'x'}).statusMessage", "x"},
  };
  // The readPixels case with 0x7fffffff on both sides asks for nearly 2^64 bytes. It shows that
  // the size is worked out without wrapping round to a small number, which would let the four-byte
  // array pass as long enough.
  ExpectEach(prelude, cases);
}

// WEBGL_lose_context: a lost context reports CONTEXT_LOST_WEBGL once,
// answers its defaults and draws nothing; webglcontextlost (a cancelable
// WebGLContextEvent) fires from a task at the canvas; restored (only when
// the page cancelled that event), it starts anew in a later task that
// fires webglcontextrestored, and the objects made before belong to no
// context.
TEST_F(WebGLTest, ALostContextFiresItsEventsAndARestoredOneStartsAnew) {
  // Two canvases take the same path but for one step: a's listener calls preventDefault and b's
  // does not, and that decides which context may come back. The listeners are added before the
  // contexts exist, so no event can be missed. Each one appends a line to events, and that list
  // shows the order of delivery across both canvases. The first context is a WebGL 2 one and the
  // second WebGL 1, so the loss is tried on both kinds.
  ASSERT_TRUE(site_->Commit(R"(<!DOCTYPE html><canvas id="a"></canvas><canvas id="b"></canvas>
<script>
window.events = [];
for (const id of ['a', 'b']) {
  const canvas = document.getElementById(id);
  canvas.addEventListener('webglcontextlost', e => {
    events.push(id + ':' + e.type + ':' + (e instanceof WebGLContextEvent) + ':' + e.cancelable +
                ':' + e.isTrusted + ':' + JSON.stringify(e.statusMessage));
    if (id === 'a') e.preventDefault();
  });
  canvas.addEventListener('webglcontextrestored', e => {
    events.push(id + ':' + e.type + ':' + gl.isContextLost());
  });
}
window.gl = document.getElementById('a').getContext('webgl2');
window.ext = gl.getExtension('WEBGL_lose_context');
window.before = gl.createBuffer();
window.glb = document.getElementById('b').getContext('webgl');
window.extb = glb.getExtension('WEBGL_lose_context');
</script>)"));
  // Lost at once, answering the defaults; a restore asked before the
  // event was delivered is decided by it.
  EXPECT_EQ(Evaluate("(ext.loseContext(), extb.loseContext(), ext.restoreContext(),"
                     " extb.restoreContext(), [gl.isContextLost(), gl.getError(), gl.getError(),"
                     " events.length, gl.getParameter(gl.VERSION), gl.createBuffer(),"
                     " gl.createVertexArray(), gl.getContextAttributes(),"
                     " gl.getSupportedExtensions(), gl.isBuffer(before)].join())"),
            "true,37442,0,0,,,,,,false");
  // The events come from tasks of the renderer's: each look is one more.
  const auto wait_for_events = [&](int count) {
    // Looks up to 1000 times for exactly this many events and returns quietly either way. It
    // asserts nothing: a list that is too short is reported by the check after the call, with the
    // events that did arrive.
    for (int i = 0; i < 1000; ++i) {
      if (Evaluate("String(events.length)") == std::to_string(count)) {
        return;
      }
    }
  };
  // Three are due: the loss on each canvas and the restoration of a. They are waited for before
  // the table runs, since its first row compares the whole list.
  wait_for_events(3);
  // 4294967295 is INVALID_INDEX (0xFFFFFFFF), an answer of the restored context, where a lost one
  // would give its default. The buffer called before was made before the loss, so binding it is
  // 1282, INVALID_OPERATION, just like an object of another context. Asking to restore a context
  // that is not lost gives the same code. 37442 is 0x9242, CONTEXT_LOST_WEBGL.
  const ExpressionCase cases[] = {
      {"events.join(' ')",
       "a:webglcontextlost:true:true:true:\"\" b:webglcontextlost:true:true:true:\"\" "
       "a:webglcontextrestored:false"},
      {"gl.isContextLost() + ' ' + glb.isContextLost()", "false true"},
      {"gl.getUniformBlockIndex(gl.createProgram(), 'x')", "4294967295"},
      {"(gl.bindBuffer(gl.ARRAY_BUFFER, before), gl.getError())", "1282"},
      {"(ext.restoreContext(), gl.getError())", "1282"},
      {"gl.getParameter(gl.VERSION)", "WebGL 2.0 (OpenGL ES 3.0 Redoze)"},
      // The canvas whose page did not cancel stays lost (its first
      // getError since the loss is CONTEXT_LOST_WEBGL).
      {"(extb.restoreContext(), glb.getError() + ' ' + glb.isContextLost())", "37442 true"},
  };
  ExpectEach("", cases);
  // A wait for something that must not come: a fourth event would be b's restoration or a second
  // one of a. When all is well it uses up its 1000 looks, which gives such an event ample time to
  // be delivered.
  wait_for_events(4);
  // After that wait the list still has three entries and b is still lost, so the restoreContext
  // calls in the table above had no late effect.
  EXPECT_EQ(Evaluate("events.length + ' ' + glb.isContextLost()"), "3 true");
}

// What a page makes the rasteriser hold or run is bounded: buffers past
// the context's budget are OUT_OF_MEMORY, a shader nested past the parser's
// depth compiles but cannot draw (and nothing crashes), a source past its
// bound does not compile, and the next script still runs.
TEST_F(WebGLTest, BuffersShadersAndDrawsAreBounded) {
  // One page for the whole table, so each row also shows that the renderer outlived the rows
  // before it.
  ASSERT_TRUE(site_->Commit("<!DOCTYPE html><canvas></canvas>"));
  const std::string prelude =
      "const gl = document.querySelector('canvas').getContext('webgl');"
      "const err = f => { gl.getError(); f(); return gl.getError(); };";
  // 100 << 20 is 100 MiB, and the refusal is recorded at index 4, the fifth buffer; the inner
  // getError has taken that error, so err itself sees 0. 2 ** 40 bytes are refused outright with
  // 1285, OUT_OF_MEMORY. The sources of 100000 brackets or terms stay below the limit of 1048576
  // characters (600000 for the sum's terms), so it is their depth that is tried and not their
  // length. The source of (1 << 20) + 1 characters is the shortest that is too long.
  const ExpressionCase cases[] = {
      {"err(() => { const kept = [];"
       "for (let i = 0; i < 5; ++i) { const b = gl.createBuffer(); kept.push(b);"
       "  gl.bindBuffer(gl.ARRAY_BUFFER, b); gl.bufferData(gl.ARRAY_BUFFER, 100 << 20, gl.STATIC_DRAW);"
       "  if (gl.getError()) { window.refusedAt = i; } } })", "0"},
      {"window.refusedAt", "4"},
      {"err(() => { const b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b);"
       "gl.bufferData(gl.ARRAY_BUFFER, 2 ** 40, gl.STATIC_DRAW); })", "1285"},
      {"(() => { const s = gl.createShader(gl.FRAGMENT_SHADER);"
       "gl.shaderSource(s, 'void main() { gl_FragColor = vec4(' + '('.repeat(100000) + '1.0' +"
       "  ')'.repeat(100000) + '); }'); gl.compileShader(s);"
       "return gl.getShaderParameter(s, gl.COMPILE_STATUS); })()", "true"},
      {"(() => { const s = gl.createShader(gl.FRAGMENT_SHADER);"
       "gl.shaderSource(s, 'void main() { float x = 1.0' + ' + 1.0'.repeat(100000) + '; }');"
       "gl.compileShader(s); return gl.getShaderParameter(s, gl.COMPILE_STATUS); })()", "true"},
      {"(() => { const s = gl.createShader(gl.FRAGMENT_SHADER);"
       "gl.shaderSource(s, 'x'.repeat((1 << 20) + 1)); gl.compileShader(s);"
       "return gl.getShaderParameter(s, gl.COMPILE_STATUS); })()", "false"},
      // The preprocessor is bounded: macros that double at each of 40
      // levels (2^40 characters), a macro whose arguments are each such a
      // bomb, conditionals nested 100 deep, and a macro that names itself.
      {"(() => { let text = '#define M0 x\\n';"
       "for (let i = 1; i <= 40; ++i) text += `#define M${i} M${i - 1} M${i - 1}\\n`;"
       "const s = gl.createShader(gl.FRAGMENT_SHADER);"
       "gl.shaderSource(s, text + 'void main() { M40; }'); gl.compileShader(s);"
       "const t = gl.createShader(gl.FRAGMENT_SHADER);"
       "gl.shaderSource(t, text + '#define F(a, b, c, d) a b c d\\nvoid main() { F(M20, M20, M20, M20); }');"
       "gl.compileShader(t);"
       "const u = gl.createShader(gl.FRAGMENT_SHADER);"
       "gl.shaderSource(u, '#if 1\\n'.repeat(100) + '#endif\\n'.repeat(100) + 'void main() {}');"
       "gl.compileShader(u);"
       "const v = gl.createShader(gl.FRAGMENT_SHADER);"
       "gl.shaderSource(v, '#define X X + X\\nvoid main() { float y = X; }'); gl.compileShader(v);"
       // Arguments expanded and thrown away: little output, much work.
       "const w = gl.createShader(gl.FRAGMENT_SHADER);"
       "gl.shaderSource(w, text + '#define D(a)\\nvoid main() {' + ' D(M19)'.repeat(40) + ' }');"
       "gl.compileShader(w);"
       "return [s, t, u, v, w].map(x => gl.getShaderParameter(x, gl.COMPILE_STATUS)).join(); })()",
       "false,false,false,true,false"},
      // A draw with a fragment shader of a 100000-term sum (deeper than the
      // evaluator may recurse) draws nothing.
      {"(() => { const shader = (type, text) => { const s = gl.createShader(type);"
       "  gl.shaderSource(s, text); gl.compileShader(s); return s; };"
       "const p = gl.createProgram();"
       "gl.attachShader(p, shader(gl.VERTEX_SHADER,"
       "  'attribute vec2 a; void main() { gl_Position = vec4(a, 0.0, 1.0); }'));"
       "gl.attachShader(p, shader(gl.FRAGMENT_SHADER, 'void main() { gl_FragColor = vec4(1.0' +"
       "  ' + 1.0'.repeat(100000) + ', 0.0, 0.0, 1.0); }'));"
       "gl.linkProgram(p); gl.useProgram(p);"
       "gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());"
       "gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1]), gl.STATIC_DRAW);"
       "gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);"
       "gl.getError(); gl.drawArrays(gl.TRIANGLES, 0, 3); return gl.getError(); })()", "1282"},
      {"1 + 1", "2"},
  };
  // In the macro row, M19 stands for 2^19 copies of x and D throws its argument away, so the
  // output stays tiny and kMaxExpandedBytes would not stop it; the bound on work does, as a few of
  // the 40 uses already exceed its 2097152 characters. The macro X compiles because a macro's own
  // name is not expanded again inside it. The closing sum, 1 + 1, shows that scripts still run
  // after all this.
  ExpectEach(prelude, cases);
}

// twgl.js (pinned in the renderer's test lock file) compiles its own
// example's shaders, fills its buffers and uniforms from its descriptions
// and draws through the generated glue: the plasma of its documentation's
// first example, at a fixed time, written to test_output.
TEST_F(WebGLTest, TwglDrawsItsDocumentationsExample) {
  // Looked for before anything is loaded, because the package is installed by npm and is not part
  // of the source tree.
  const base::FilePath script = ReferencePackages().Append("twgl.js/dist/7.x/twgl-full.js");
  if (!base::PathExists(script)) {
    SKIP_OR_FAIL_WITHOUT_TOOL(
        "the reference packages are not installed (npm ci in platform/renderer/test/js; the "
        "test command does it)");
  }
  std::string body;
  // Read after the check for the file, so a failure at this point means a file that is there but
  // cannot be read, not a package that was not installed.
  ASSERT_TRUE(base::ReadFileToString(script, &body));
  // Has to come before Commit: the page asks for /twgl-full.js while it loads, and the address
  // must have its answer by then. The body is moved, since a whole library is long and the string
  // is not used again.
  site_->network().Serve("https://site.test/twgl-full.js", std::move(body));
  // The twelve...
  mojom::FrameLoadReportPtr report = site_->Commit(R"(<!DOCTYPE html>
<canvas id="c" width="160" height="120"></canvas>
<script id="vs" type="notjs">
attribute vec4 position;
void main() {
  gl_Position = position;
}
</script>
<script id="fs" type="notjs">
precision mediump float;
uniform vec2 resolution;
uniform float time;
void main() {
  vec2 uv = gl_FragCoord.xy / resolution;
  float color = 0.0;
  color += sin(uv.x * cos(time / 3.0) * 60.0) + cos(uv.y * cos(time / 2.80) * 10.0);
  color += sin(uv.y * sin(time / 2.0) * 40.0) + cos(uv.x * sin(time / 1.70) * 40.0);
  color += sin(uv.x * sin(time / 1.0) * 10.0) + sin(uv.y * sin(time / 3.50) * 80.0);
  color *= sin(time / 10.0) * 0.5;
  gl_FragColor = vec4(vec3(color * 0.5, sin(color + time / 3.0) * 0.75, color), 1.0);
}
</script>
<script src="/twgl-full.js"></script>
<script>
const gl = document.getElementById('c').getContext('webgl');
const programInfo = twgl.createProgramInfo(gl, ['vs', 'fs']);
const arrays = {position: [-1, -1, 0, 1, -1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, 1, 1, 0]};
const bufferInfo = twgl.createBufferInfoFromArrays(gl, arrays);
gl.viewport(0, 0, gl.canvas.width, gl.canvas.height);
const uniforms = {time: 12.0, resolution: [gl.canvas.width, gl.canvas.height]};
gl.useProgram(programInfo.program);
twgl.setBuffersAndAttributes(gl, programInfo, bufferInfo);
twgl.setUniforms(programInfo, uniforms);
twgl.drawBufferInfo(gl, bufferInfo);
window.pixel = (x, y) => {
  const out = new Uint8Array(4);
  gl.readPixels(x, y, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, out);
  return out;
};
</script>)");
  // The report is checked for null before its fields are read. A script error in the library or in
  // the page would show in the next two checks, before any pixel is compared.
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_failed, 0);
  EXPECT_TRUE(report->console_errors.empty()) << report->console_errors.front();
  // The shader, evaluated here for a pixel, is what the rasteriser drew.
  const std::string expected =
      "(x, y) => { const time = 12, u = (x + 0.5) / 160, v = (y + 0.5) / 120;"
      "let c = 0;"
      "c += Math.sin(u * Math.cos(time / 3) * 60) + Math.cos(v * Math.cos(time / 2.8) * 10);"
      "c += Math.sin(v * Math.sin(time / 2) * 40) + Math.cos(u * Math.sin(time / 1.7) * 40);"
      "c += Math.sin(u * Math.sin(time / 1) * 10) + Math.sin(v * Math.sin(time / 3.5) * 80);"
      "c *= Math.sin(time / 10) * 0.5;"
      "const b = x => Math.round(Math.min(1, Math.max(0, x)) * 255);"
      "return [b(c * 0.5), b(Math.sin(c + time / 3) * 0.75), b(c), 255]; }";
  // Each colour may differ by 1, as the two sides may round the last digit differently. The five
  // places include two opposite corners of the 160 by 120 picture. For (0, 0) the sample point is
  // (0.5 / 160, 0.5 / 120), c comes to about 0.80, and the bytes are 102, 0 and 204: the green
  // sine is negative and is clamped to 0. The answer is the list of mismatches, a blank and the GL
  // error, so " 0" means neither was found.
  EXPECT_EQ(Evaluate("(() => { const want = " + expected + "; const bad = [];"
                     "for (const [x, y] of [[0, 0], [10, 100], [80, 60], [159, 119], [120, 7]]) {"
                     "  const got = Array.from(pixel(x, y)), w = want(x, y);"
                     "  if (got.some((g, i) => Math.abs(g - w[i]) > 1)) {"
                     "    bad.push(x + ',' + y + ': ' + got + ' != ' + w); } }"
                     "return bad.join('; ') + ' ' + gl.getError(); })()"),
            " 0");
  // The library makes its setters from the uniforms the linked program reports, so these two names
  // show that getActiveUniform lists both and nothing else. They are sorted because the order of
  // the uniforms is not what is tested.
  EXPECT_EQ(Evaluate("Object.keys(programInfo.uniformSetters).sort().join()"), "resolution,time");
  WriteCanvas("c", "webgl_twgl_plasma.png");
}

// three.js (pinned in the renderer's test lock file) builds a scene with a
// WebGLRenderer on a WebGL 2 context and renders it: its own materials'
// GLSL ES 3.00 shaders (hundreds of lines of chunks, macros and #if
// blocks) compile and link, their uniforms are reflected, and the draws
// this rasteriser can run are drawn: the clear colour, and a
// RawShaderMaterial's square in the middle. The basic material's shader
// (functions and structs) is beyond the rasteriser: its draw is refused
// with INVALID_OPERATION and a console line, never a wrong picture. The
// expected pixels are written here by hand: jsdom has no WebGL.
TEST_F(WebGLTest, ThreeJsRendersASceneOnWebGL2) {
  // The directory that holds the library's ES modules. Just one of the two files is looked for; if
  // the other were gone, reading it below would fail the test.
  const base::FilePath build = ReferencePackages().Append("three/build");
  if (!base::PathExists(build.Append("three.module.js"))) {
    SKIP_OR_FAIL_WITHOUT_TOOL(
        "the reference packages are not installed (npm ci in platform/renderer/test/js; the "
        "test command does it)");
  }
  // The library's ES modules, as its documentation loads them.
  for (const char* file : {"three.module.js", "three.core.js"}) {
    // Declared inside the loop so that each file starts with an empty string; the one before was
    // moved from.
    std::string body;
    ASSERT_TRUE(base::ReadFileToString(build.Append(file), &body));
    // The JavaScript type is stated because browsers refuse a module script served with another
    // one. Both files go to the root of the page's site: the import map sends 'three' to
    // /three.module.js, and that module imports its neighbour by a relative path.
    site_->network().Serve(std::string("https://site.test/") + file, std::move(body),
                           "text/javascript", {});
  }
  // The camera shows -1 to 1 both ways. The basic plane, 2 by 2, would paint the whole canvas red,
  // so a corner that keeps the clear colour proves that its draw left nothing behind. The raw
  // square is 1 by 1 and spans -0.5 to 0.5: 16 to 48 of the 64 columns and 12 to 36 of the 48
  // rows. A higher renderOrder has it drawn after the plane. A module's names are not globals,
  // hence the Object.assign to window for the cases below.
  mojom::FrameLoadReportPtr report = site_->Commit(R"(<!DOCTYPE html>
<canvas id="c" width="64" height="48"></canvas>
<script type="importmap">{"imports": {"three": "/three.module.js"}}</script>
<script type="module">
import * as THREE from 'three';
const canvas = document.getElementById('c');
const renderer = new THREE.WebGLRenderer({canvas, antialias: false});
renderer.setClearColor(0x336699, 1);
const scene = new THREE.Scene();
const camera = new THREE.OrthographicCamera(-1, 1, 1, -1, 0.1, 10);
camera.position.z = 1;
// A red plane behind, in the library's own basic material.
const basic = new THREE.Mesh(new THREE.PlaneGeometry(2, 2),
                             new THREE.MeshBasicMaterial({color: 0xff0000}));
basic.position.z = -1;
scene.add(basic);
// A square of the page's own GLSL ES 3.00 shaders, in front.
const raw = new THREE.Mesh(new THREE.PlaneGeometry(1, 1), new THREE.RawShaderMaterial({
  glslVersion: THREE.GLSL3,
  uniforms: {tint: {value: new THREE.Color(0x00ff80)}},
  vertexShader: `
    precision highp float;
    uniform mat4 modelViewMatrix;
    uniform mat4 projectionMatrix;
    in vec3 position;
    void main() { gl_Position = projectionMatrix * modelViewMatrix * vec4(position, 1.0); }`,
  fragmentShader: `
    precision highp float;
    uniform vec3 tint;
    out vec4 color;
    void main() { color = vec4(tint, 1.0); }`,
}));
raw.renderOrder = 1;
scene.add(raw);
renderer.render(scene, camera);
const gl = renderer.getContext();
Object.assign(window, {THREE, renderer, gl});
window.pixel = (x, y) => {
  const out = new Uint8Array(4);
  gl.readPixels(x, y, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, out);
  return out.join();
};
</script>)");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_failed, 0);
  // The one console line is the rasteriser's refusal of the basic
  // material's draw: three.js itself reported no shader or link error.
  for (const std::string& line : report->console_errors) {
    // Each line must be the refusal; how many there are is left open, and an empty list passes
    // too. Any other text, such as a shader log that three.js prints, fails and is shown.
    EXPECT_NE(line.find("this renderer runs no such shaders"), std::string::npos) << line;
  }
  // 0x336699 is 51, 102, 153 in decimal. Pixels (16, 12) and (15, 24) sit on either side of the
  // square's left edge, so a shift by one pixel would be seen. The render count is 2 although one
  // draw is refused, because three.js counts the calls it makes and not what reaches the canvas.
  // Programs are listed in the order they were first needed, the basic material's before the raw
  // one's.
  const ExpressionCase cases[] = {
      {"gl instanceof WebGL2RenderingContext", "true"},
      {"renderer.capabilities.isWebGL2 !== false", "true"},
      {"renderer.info.programs.length", "2"},
      {"renderer.info.programs.every(p => gl.getProgramParameter(p.program, gl.LINK_STATUS))",
       "true"},
      {"renderer.info.render.calls", "2"},
      {"renderer.info.programs.map(p => p.type).join()", "MeshBasicMaterial,RawShaderMaterial"},
      // The basic material's uniforms, as three.js found them.
      {"(() => { const p = renderer.info.programs.find(p => p.type === 'MeshBasicMaterial');"
       "const names = []; const n = gl.getProgramParameter(p.program, gl.ACTIVE_UNIFORMS);"
       "for (let i = 0; i < n; ++i) names.push(gl.getActiveUniform(p.program, i).name);"
       "return ['diffuse', 'opacity', 'modelViewMatrix', 'projectionMatrix']"
       "  .every(u => names.includes(u)); })()", "true"},
      // The clear colour at the corners, the raw square in the middle
      // (x and y in [16, 48) x [12, 36)).
      {"pixel(0, 0)", "51,102,153,255"},
      {"pixel(63, 47)", "51,102,153,255"},
      // three.js hands the shader the tint in its linear working colour
      // space: 0x80 is sRGB 0.502, linear 0.2158, 55 of 255.
      {"pixel(32, 24)", "0,255,55,255"},
      {"pixel(16, 12)", "0,255,55,255"},
      {"pixel(15, 24)", "51,102,153,255"},
  };
  // Runs after the console check, so a shader that failed to compile has already been reported
  // with its log when these rows fail as a consequence.
  ExpectEach("", cases);
  // Shows the raw square on the clear colour; the red plane is not in the picture.
  WriteCanvas("c", "webgl_threejs_scene.png");
}

// WebGL 2's own members through the generated glue: its objects and their
// bindings, buffers of the new targets, vertex arrays, queries, samplers,
// syncs, transform feedback, uniform blocks of GLSL ES 3.00 shaders with
// their std140 layout, 3D textures, draw buffers and instanced draws; the
// standard's GL errors for wrong arguments, TypeErrors for values of
// another type.
TEST_F(WebGLTest, WebGL2MembersAnswerAsTheStandardSays) {
  // 16 by 16 keeps the pixel sums of the drawing cases short: one unit of clip space is 8 pixels.
  ASSERT_TRUE(site_->Commit("<!DOCTYPE html><canvas width=16 height=16></canvas>"));
  // Each shader text begins with #version directly after the backtick, as GLSL ES 3.00 wants that
  // directive before anything else. Shared is declared alike in both shaders, so the program has
  // it once and both stages refer to it, while Lights belongs to the vertex shader alone. Lights
  // has an instance name and Shared has none, which gives the two ways members are named:
  // "Lights.power" but plain "offset". COUNT makes the array's length depend on the preprocessor.
  const std::string prelude = R"(
    const gl = document.querySelector('canvas').getContext('webgl2');
    const other = document.createElement('canvas').getContext('webgl2');
    const err = f => { gl.getError(); f(); return gl.getError(); };
    const shader = (type, text) => { const s = gl.createShader(type);
      gl.shaderSource(s, text); gl.compileShader(s); return s; };
    const link = (vs, fs) => { const p = gl.createProgram();
      gl.attachShader(p, shader(gl.VERTEX_SHADER, vs));
      gl.attachShader(p, shader(gl.FRAGMENT_SHADER, fs)); gl.linkProgram(p); return p; };
    const blockVs = `#version 300 es
      #define COUNT 2
      layout(location = 3) in vec4 position;
      in vec2 uv;
      layout(std140) uniform Lights { vec3 direction; float power[COUNT]; mat4 model; } lights;
      uniform Shared { vec2 offset; };
      struct Material { vec3 color; float shine[2]; };
      uniform Material material;
      out vec2 v_uv;
      void main() { v_uv = uv; gl_Position = position; }`;
    const blockFs = `#version 300 es
      precision mediump float;
      in vec2 v_uv;
      uniform Shared { vec2 offset; };
      layout(location = 0) out vec4 color;
      void main() { color = vec4(v_uv, 0.0, 1.0); }`;
  )";
  // In Lights the vec3 starts at 0, the two floats take a 16-byte slot each from 16, and the mat4
  // takes four columns of 16 from 48, so the block ends at 48 + 64 = 112 bytes. The copy takes
  // bytes 2 to 4 of the source (3, 4, 5) to places 1 to 3 of a zeroed buffer: 0,3,4,5. For the
  // transposed mat2x3 the numbers 1 to 6 are rows of two, so its columns read back as 1, 3, 5 and
  // 2, 4, 6. 37146 is ALREADY_SIGNALED, 37145 SIGNALED and 1029 BACK.
  const ExpressionCase cases[] = {
      // Objects: of their interfaces, of their context only.
      {"[gl.createQuery(), gl.createSampler(), gl.createVertexArray(),"
       " gl.createTransformFeedback(), gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0)]"
       ".map(o => o.constructor.name).join()",
       "WebGLQuery,WebGLSampler,WebGLVertexArrayObject,WebGLTransformFeedback,WebGLSync"},
      {"gl.bindVertexArray(gl.createBuffer())", "throw:TypeError"},
      {"gl.beginQuery(gl.ANY_SAMPLES_PASSED, null)", "throw:TypeError"},
      {"gl.drawBuffers(5)", "throw:TypeError"},
      {"gl.uniform1uiv(null, {})", "throw:TypeError"},
      {"err(() => gl.bindVertexArray(other.createVertexArray()))", "1282"},
      {"err(() => gl.fenceSync(0x1234, 0))", "1280"},
      {"err(() => gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 1))", "1281"},
      // Vertex arrays keep the index buffer and the attributes.
      {"(() => { const v = gl.createVertexArray(), b = gl.createBuffer();"
       "gl.bindVertexArray(v); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, b);"
       "const inside = gl.getParameter(gl.ELEMENT_ARRAY_BUFFER_BINDING) === b;"
       "gl.bindVertexArray(null);"
       "const outside = gl.getParameter(gl.ELEMENT_ARRAY_BUFFER_BINDING);"
       "gl.bindVertexArray(v);"
       "return [inside, outside, gl.getParameter(gl.ELEMENT_ARRAY_BUFFER_BINDING) === b,"
       "  gl.getParameter(gl.VERTEX_ARRAY_BINDING) === v, gl.isVertexArray(v)].join(); })()",
       "true,,true,true,true"},
      // Buffers of the new targets, copied and read back.
      {"(() => { const a = gl.createBuffer(), b = gl.createBuffer();"
       "gl.bindBuffer(gl.COPY_READ_BUFFER, a);"
       "gl.bufferData(gl.COPY_READ_BUFFER, new Uint8Array([1, 2, 3, 4, 5, 6]), gl.STATIC_DRAW);"
       "gl.bindBuffer(gl.COPY_WRITE_BUFFER, b); gl.bufferData(gl.COPY_WRITE_BUFFER, 4, gl.STATIC_DRAW);"
       "gl.copyBufferSubData(gl.COPY_READ_BUFFER, gl.COPY_WRITE_BUFFER, 2, 1, 3);"
       "const out = new Uint8Array(4); gl.getBufferSubData(gl.COPY_WRITE_BUFFER, 0, out);"
       "return out.join() + ' ' + gl.getError(); })()", "0,3,4,5 0"},
      {"err(() => { const a = gl.createBuffer(); gl.bindBuffer(gl.COPY_READ_BUFFER, a);"
       "gl.bufferData(gl.COPY_READ_BUFFER, 4, gl.STATIC_DRAW);"
       "gl.getBufferSubData(gl.COPY_READ_BUFFER, 2, new Uint8Array(4)); })", "1281"},
      {"err(() => { const a = gl.createBuffer(); gl.bindBuffer(gl.COPY_READ_BUFFER, a);"
       "gl.bufferData(gl.COPY_READ_BUFFER, 8, gl.STATIC_DRAW);"
       "gl.copyBufferSubData(gl.COPY_READ_BUFFER, gl.COPY_READ_BUFFER, 0, 2, 4); })", "1281"},
      {"err(() => { const e = gl.createBuffer(); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, e);"
       "gl.bindBuffer(gl.UNIFORM_BUFFER, e); })", "1282"},
      {"(() => { const b = gl.createBuffer();"
       "gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([1, 2, 3, 4]), gl.STATIC_DRAW, 1, 2);"
       "return gl.getError(); })()", "1282"},
      {"(() => { gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());"
       "gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([1, 2, 3, 4]), gl.STATIC_DRAW, 1, 2);"
       "return gl.getBufferParameter(gl.ARRAY_BUFFER, gl.BUFFER_SIZE); })()", "8"},
      {"err(() => gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(4), gl.STATIC_DRAW, 5))", "1281"},
      // A view's part past its end is refused, never read or written.
      {"err(() => { gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());"
       "gl.bufferData(gl.ARRAY_BUFFER, 16, gl.STATIC_DRAW);"
       "gl.bufferSubData(gl.ARRAY_BUFFER, 0, new Uint8Array(8), 2, 7); })", "1281"},
      {"err(() => { gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());"
       "gl.bufferData(gl.ARRAY_BUFFER, 16, gl.STATIC_DRAW);"
       "gl.getBufferSubData(gl.ARRAY_BUFFER, 0, new Uint8Array(8), 4, 5); })", "1281"},
      // Indexed uniform buffers: range alignment and the queries.
      {"(() => { const u = gl.createBuffer(); gl.bindBuffer(gl.UNIFORM_BUFFER, u);"
       "gl.bufferData(gl.UNIFORM_BUFFER, 1024, gl.DYNAMIC_DRAW);"
       "gl.bindBufferRange(gl.UNIFORM_BUFFER, 2, u, 256, 64);"
       "return [gl.getIndexedParameter(gl.UNIFORM_BUFFER_BINDING, 2) === u,"
       "  gl.getIndexedParameter(gl.UNIFORM_BUFFER_START, 2),"
       "  gl.getIndexedParameter(gl.UNIFORM_BUFFER_SIZE, 2), gl.getError()].join(); })()",
       "true,256,64,0"},
      {"err(() => gl.bindBufferRange(gl.UNIFORM_BUFFER, 0, gl.createBuffer(), 4, 64))", "1281"},
      {"err(() => gl.bindBufferBase(gl.UNIFORM_BUFFER, 24, gl.createBuffer()))", "1281"},
      {"err(() => gl.bindBufferBase(gl.ARRAY_BUFFER, 0, gl.createBuffer()))", "1280"},
      // Queries: one active per target; the result is available only
      // after the task that ended it (looked for below).
      {"(() => { const q = window.query = gl.createQuery(); gl.beginQuery(gl.ANY_SAMPLES_PASSED, q);"
       "const active = gl.getQuery(gl.ANY_SAMPLES_PASSED, gl.CURRENT_QUERY) === q;"
       "const twice = err(() => gl.beginQuery(gl.ANY_SAMPLES_PASSED_CONSERVATIVE, gl.createQuery()));"
       "const during = err(() => gl.getQueryParameter(q, gl.QUERY_RESULT));"
       "gl.endQuery(gl.ANY_SAMPLES_PASSED);"
       "return [active, twice, during, gl.getQueryParameter(q, gl.QUERY_RESULT_AVAILABLE),"
       "  gl.isQuery(q), err(() => gl.endQuery(gl.ANY_SAMPLES_PASSED))].join(); })()",
       "true,1282,1282,false,true,1282"},
      // Samplers and syncs.
      {"(() => { const s = gl.createSampler();"
       "gl.samplerParameteri(s, gl.TEXTURE_WRAP_R, gl.CLAMP_TO_EDGE);"
       "gl.samplerParameterf(s, gl.TEXTURE_MAX_LOD, 4.5); gl.bindSampler(3, s);"
       "gl.activeTexture(gl.TEXTURE3);"
       "return [gl.getSamplerParameter(s, gl.TEXTURE_WRAP_R), gl.getSamplerParameter(s, gl.TEXTURE_MAX_LOD),"
       "  gl.getParameter(gl.SAMPLER_BINDING) === s, err(() => gl.samplerParameteri(s, gl.TEXTURE_WRAP_R, 7)),"
       "  err(() => gl.bindSampler(32, s))].join(); })()", "33071,4.5,true,1280,1281"},
      {"(() => { const s = gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0);"
       "return [gl.clientWaitSync(s, 0, 0), gl.getSyncParameter(s, gl.SYNC_STATUS),"
       "  err(() => gl.clientWaitSync(s, 0, 1000)), err(() => gl.waitSync(s, 0, 0))].join(); })()",
       "37146,37145,1281,1281"},
      // GLSL ES 3.00: compiled, linked and reflected.
      {"(() => { const p = link(blockVs, blockFs);"
       "return [gl.getProgramParameter(p, gl.LINK_STATUS), gl.getAttribLocation(p, 'position'),"
       "  gl.getAttribLocation(p, 'uv'), gl.getFragDataLocation(p, 'color'),"
       "  gl.getProgramParameter(p, gl.ACTIVE_UNIFORM_BLOCKS), gl.getUniformBlockIndex(p, 'Lights'),"
       "  gl.getUniformBlockIndex(p, 'Shared'), gl.getUniformBlockIndex(p, 'nope')].join(); })()",
       "true,3,0,0,2,0,1,4294967295"},
      {"(() => { const p = link(blockVs, blockFs); const names = [];"
       "for (let i = 0; i < gl.getProgramParameter(p, gl.ACTIVE_UNIFORMS); ++i) {"
       "  const u = gl.getActiveUniform(p, i); names.push(u.name + ':' + u.size); }"
       "return names.join(); })()",
       "material.color:1,material.shine[0]:2,Lights.direction:1,Lights.power[0]:2,Lights.model:1,"
       "offset:1"},
      // std140: vec3 at 0, float[2] from 16 by 16, mat4 at 48 by columns of 16.
      {"(() => { const p = link(blockVs, blockFs);"
       "const i = gl.getUniformIndices(p, ['Lights.direction', 'Lights.power', 'Lights.model', 'x']);"
       "const known = i.slice(0, 3);"
       "return [i[3], gl.getActiveUniforms(p, known, gl.UNIFORM_OFFSET).join('/'),"
       "  gl.getActiveUniforms(p, known, gl.UNIFORM_ARRAY_STRIDE).join('/'),"
       "  gl.getActiveUniforms(p, known, gl.UNIFORM_MATRIX_STRIDE).join('/'),"
       "  gl.getActiveUniforms(p, known, gl.UNIFORM_BLOCK_INDEX).join('/'),"
       "  gl.getActiveUniformBlockParameter(p, 0, gl.UNIFORM_BLOCK_DATA_SIZE),"
       "  Array.from(gl.getActiveUniformBlockParameter(p, 0, gl.UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES)).join('/'),"
       "  gl.getActiveUniformBlockParameter(p, 1, gl.UNIFORM_BLOCK_REFERENCED_BY_FRAGMENT_SHADER),"
       "  gl.getActiveUniformBlockParameter(p, 0, gl.UNIFORM_BLOCK_REFERENCED_BY_FRAGMENT_SHADER)"
       "].join(); })()",
       "4294967295,0/16/48,-1/16/-1,-1/-1/16,0/0/0,112,2/3/4,true,false"},
      {"(() => { const p = link(blockVs, blockFs); gl.uniformBlockBinding(p, 1, 5);"
       "return [gl.getActiveUniformBlockParameter(p, 1, gl.UNIFORM_BLOCK_BINDING),"
       "  err(() => gl.uniformBlockBinding(p, 2, 0)), err(() => gl.uniformBlockBinding(p, 0, 24)),"
       "  gl.getUniformLocation(p, 'offset'), gl.getUniformLocation(p, 'material.shine[1]') !== null,"
       "  gl.getActiveUniformBlockName(p, 0)].join(); })()", "5,1281,1281,,true,Lights"},
      // A WebGL 1 context takes no GLSL ES 3.00; two versions do not link.
      {"(() => { const one = document.createElement('canvas').getContext('webgl');"
       "const s = one.createShader(one.VERTEX_SHADER); one.shaderSource(s, blockVs);"
       "one.compileShader(s); return one.getShaderParameter(s, one.COMPILE_STATUS); })()", "false"},
      {"gl.getProgramParameter(link(blockVs, 'void main() { gl_FragColor = vec4(1.0); }'),"
       " gl.LINK_STATUS)", "false"},
      {"(() => { const s = shader(gl.FRAGMENT_SHADER, '#version 300 es\\n#if FOO\\n#error no\\n#endif\\n"
       "#ifndef FOO\\n#error yes\\n#endif\\nvoid main() {}');"
       "return gl.getShaderParameter(s, gl.COMPILE_STATUS) + ' ' + /yes/.test(gl.getShaderInfoLog(s)); })()",
       "false true"},
      // Transform feedback: its varyings, its states.
      {"(() => { const p = gl.createProgram();"
       "gl.attachShader(p, shader(gl.VERTEX_SHADER, blockVs));"
       "gl.attachShader(p, shader(gl.FRAGMENT_SHADER, blockFs));"
       "gl.transformFeedbackVaryings(p, ['v_uv'], gl.SEPARATE_ATTRIBS); gl.linkProgram(p);"
       "const v = gl.getTransformFeedbackVarying(p, 0);"
       "gl.useProgram(p);"
       "const noBuffer = err(() => gl.beginTransformFeedback(gl.POINTS));"
       "const b = gl.createBuffer(); gl.bindBuffer(gl.TRANSFORM_FEEDBACK_BUFFER, b);"
       "gl.bufferData(gl.TRANSFORM_FEEDBACK_BUFFER, 64, gl.STREAM_COPY);"
       "gl.bindBufferBase(gl.TRANSFORM_FEEDBACK_BUFFER, 0, b);"
       "gl.beginTransformFeedback(gl.POINTS);"
       "const active = gl.getParameter(gl.TRANSFORM_FEEDBACK_ACTIVE);"
       "const draw = err(() => gl.drawArrays(gl.POINTS, 0, 1));"
       "gl.pauseTransformFeedback(); const paused = gl.getParameter(gl.TRANSFORM_FEEDBACK_PAUSED);"
       "gl.resumeTransformFeedback(); gl.endTransformFeedback();"
       "return [v.name, v.type, noBuffer, active, draw, paused,"
       "  err(() => gl.endTransformFeedback())].join(); })()",
       "v_uv,35664,1282,true,1282,true,1282"},
      // Textures: 3D and array targets, immutable storage, sized formats.
      {"(() => { const t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_3D, t);"
       "gl.texImage3D(gl.TEXTURE_3D, 0, gl.RGBA8, 2, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE,"
       "  new Uint8Array(32));"
       "const ok = gl.getError();"
       "const short = err(() => gl.texImage3D(gl.TEXTURE_3D, 0, gl.RGBA8, 2, 2, 2, 0, gl.RGBA,"
       "  gl.UNSIGNED_BYTE, new Uint8Array(31)));"
       "const sub = err(() => gl.texSubImage3D(gl.TEXTURE_3D, 0, 1, 1, 1, 2, 1, 1, gl.RGBA,"
       "  gl.UNSIGNED_BYTE, new Uint8Array(8)));"
       "return [ok, short, sub, gl.getParameter(gl.TEXTURE_BINDING_3D) === t].join(); })()",
       "0,1282,1281,true"},
      {"(() => { const t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t);"
       "gl.texStorage2D(gl.TEXTURE_2D, 3, gl.RGBA8, 4, 4);"
       "return [gl.getTexParameter(gl.TEXTURE_2D, gl.TEXTURE_IMMUTABLE_FORMAT),"
       "  gl.getTexParameter(gl.TEXTURE_2D, gl.TEXTURE_IMMUTABLE_LEVELS),"
       "  err(() => gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)),"
       "  err(() => gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 4, 4))].join(); })()",
       "true,3,1282,1282"},
      {"err(() => { gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());"
       "gl.texStorage2D(gl.TEXTURE_2D, 4, gl.RGBA8, 4, 4); })", "1282"},
      {"err(() => { gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());"
       "gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA32F, 1, 1, 0, gl.RGBA, gl.FLOAT, new Float32Array(4)); })",
       "0"},
      {"err(() => { gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());"
       "gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA32F, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null); })",
       "1282"},
      {"err(() => { gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());"
       "gl.texImage2D(gl.TEXTURE_2D, 0, gl.R8, 1, 1, 0, gl.RED, gl.UNSIGNED_BYTE, new Uint16Array(1)); })",
       "1282"},
      {"err(() => gl.compressedTexImage3D(gl.TEXTURE_3D, 0, 0x83F0, 4, 4, 1, 0, new Uint8Array(8)))",
       "1280"},
      // Draw buffers, read buffer, clears of the canvas's buffer.
      {"[err(() => gl.drawBuffers([gl.BACK])), err(() => gl.drawBuffers([gl.COLOR_ATTACHMENT0])),"
       " err(() => gl.readBuffer(gl.COLOR_ATTACHMENT0)), gl.getParameter(gl.DRAW_BUFFER0),"
       " gl.getParameter(gl.READ_BUFFER)].join()", "0,1282,1282,1029,1029"},
      {"(() => { gl.clearBufferfv(gl.COLOR, 0, [1, 0.5, 0, 1]); const out = new Uint8Array(4);"
       "gl.readPixels(3, 3, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, out);"
       "return [out.join(), err(() => gl.clearBufferfv(gl.COLOR, 0, [1])),"
       "  err(() => gl.clearBufferiv(gl.COLOR, 0, [1, 1, 1, 1]))].join(' '); })()",
       "255,128,0,255 1281 1282"},
      {"(() => { const f = gl.createFramebuffer(); gl.bindFramebuffer(gl.READ_FRAMEBUFFER, f);"
       "return [gl.getParameter(gl.READ_FRAMEBUFFER_BINDING) === f,"
       "  gl.getParameter(gl.DRAW_FRAMEBUFFER_BINDING),"
       "  err(() => gl.blitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, gl.COLOR_BUFFER_BIT, gl.NEAREST)),"
       "  err(() => gl.blitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, gl.DEPTH_BUFFER_BIT, gl.LINEAR))"
       "].join(); })()", "true,,1286,1282"},
      {"err(() => gl.renderbufferStorageMultisample(gl.RENDERBUFFER, 8, gl.RGBA8, 4, 4))", "1282"},
      {"Array.from(gl.getInternalformatParameter(gl.RENDERBUFFER, gl.RGBA8, gl.SAMPLES)).join()", "4"},
      // getParameter's WebGL 2 names.
      {"[gl.getParameter(gl.MAX_3D_TEXTURE_SIZE), gl.getParameter(gl.MAX_DRAW_BUFFERS),"
       " gl.getParameter(gl.MAX_UNIFORM_BUFFER_BINDINGS), gl.getParameter(gl.MAX_ELEMENT_INDEX),"
       " gl.getParameter(gl.UNIFORM_BUFFER_OFFSET_ALIGNMENT), gl.getParameter(gl.TRANSFORM_FEEDBACK_BINDING),"
       " gl.getParameter(gl.RASTERIZER_DISCARD), gl.getParameter(gl.VERSION)].join()",
       "2048,4,24,4294967295,256,,false,WebGL 2.0 (OpenGL ES 3.0 Redoze)"},
      {"err(() => document.createElement('canvas').getContext('webgl').getParameter(0x8073))", "0"},
      // Uniforms of GLSL ES 3.00's types, transposed matrices included.
      {"(() => { const p = link(`#version 300 es\n"
       "  uniform uvec2 counts; uniform mat2x3 m; in vec4 a; void main() { gl_Position = a; }`,"
       "  `#version 300 es\nprecision mediump float; out vec4 c; void main() { c = vec4(1.0); }`);"
       "gl.useProgram(p);"
       "const counts = gl.getUniformLocation(p, 'counts'), m = gl.getUniformLocation(p, 'm');"
       "gl.uniform2ui(counts, 7, 4294967295);"
       "gl.uniformMatrix2x3fv(m, true, [1, 2, 3, 4, 5, 6]);"
       "return [Array.from(gl.getUniform(p, counts)).join('/'),"
       "  Array.from(gl.getUniform(p, m)).join('/'),"
       "  err(() => gl.uniform2f(counts, 1, 2)), err(() => gl.uniformMatrix3x2fv(m, false, [1, 2, 3, 4, 5, 6])),"
       "  err(() => gl.uniform2uiv(counts, [1, 2, 3, 4], 1, 2)),"
       "  err(() => gl.uniform2uiv(counts, [1, 2, 3], 2, 2))].join(); })()",
       "7/4294967295,1/3/5/2/4/6,1282,1282,0,1281"},
      // Instanced draws: attribute divisors step once per instance.
      {"(() => { const p = link(`#version 300 es\n"
       "  in vec2 corner; in vec2 offset; in vec3 tint; out vec3 v;"
       "  void main() { v = tint; gl_Position = vec4(corner + offset, 0.0, 1.0); }`,"
       "  `#version 300 es\nprecision mediump float; in vec3 v; out vec4 c;"
       "  void main() { c = vec4(v, 1.0); }`);"
       "gl.useProgram(p); gl.clearColor(0, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);"
       "const vao = gl.createVertexArray(); gl.bindVertexArray(vao);"
       "const put = (name, data, size, divisor) => { const b = gl.createBuffer();"
       "  gl.bindBuffer(gl.ARRAY_BUFFER, b); gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(data), gl.STATIC_DRAW);"
       "  const at = gl.getAttribLocation(p, name); gl.enableVertexAttribArray(at);"
       "  gl.vertexAttribPointer(at, size, gl.FLOAT, false, 0, 0); gl.vertexAttribDivisor(at, divisor); };"
       "put('corner', [-1, -1, 0, -1, -1, 0, 0, -1, 0, 0, -1, 0], 2, 0);"
       "put('offset', [0, 0, 1, 1], 2, 1);"
       "put('tint', [1, 0, 0, 0, 0, 1], 3, 1);"
       "gl.drawArraysInstanced(gl.TRIANGLES, 0, 6, 2);"
       "const at = (x, y) => { const o = new Uint8Array(4); gl.readPixels(x, y, 1, 1, gl.RGBA,"
       "  gl.UNSIGNED_BYTE, o); return o.join('/'); };"
       "return [gl.getError(), at(2, 2), at(12, 12), at(12, 2),"
       "  gl.getVertexAttrib(gl.getAttribLocation(p, 'tint'), gl.VERTEX_ATTRIB_ARRAY_DIVISOR)].join(); })()",
       "0,255/0/0/255,0/0/255/255,0/0/0/255,1"},
      {"err(() => gl.drawArraysInstanced(gl.TRIANGLES, 0, 3, -1))", "1281"},
      // Square matrices: uniforms multiplied with vectors (a vector on the
      // left is a row) and with each other, a matrix times a number.
      {"(() => { const p = link(`#version 300 es\n"
       "  in vec2 a; uniform mat2 turn; uniform mat4 move;"
       "  void main() { gl_Position = move * vec4(turn * a * 0.5, 0.0, 1.0); }`,"
       "  `#version 300 es\nprecision mediump float; uniform mat3 m; uniform vec3 v; out vec4 c;"
       "  void main() { c = vec4(v * m, 1.0); }`);"
       "gl.useProgram(p); gl.bindVertexArray(null); gl.clearColor(0, 0, 0, 1);"
       "gl.clear(gl.COLOR_BUFFER_BIT);"
       "const b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b);"
       "gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([0, 0, 1, 0, 0, 1]), gl.STATIC_DRAW);"
       "const at = gl.getAttribLocation(p, 'a'); gl.enableVertexAttribArray(at);"
       "gl.vertexAttribPointer(at, 2, gl.FLOAT, false, 0, 0);"
       // turn: a quarter turn (x, y) -> (-y, x); move: right by 0.5.
       "gl.uniformMatrix2fv(gl.getUniformLocation(p, 'turn'), false, [0, 1, -1, 0]);"
       "gl.uniformMatrix4fv(gl.getUniformLocation(p, 'move'), false,"
       "  [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5, 0, 0, 1]);"
       "gl.uniformMatrix3fv(gl.getUniformLocation(p, 'm'), false, [0, 0, 1, 1, 0, 0, 0, 1, 0]);"
       "gl.uniform3f(gl.getUniformLocation(p, 'v'), 0.2, 0.4, 0.8);"
       "gl.drawArrays(gl.TRIANGLES, 0, 3);"
       "const px = (x, y) => { const o = new Uint8Array(4); gl.readPixels(x, y, 1, 1, gl.RGBA,"
       "  gl.UNSIGNED_BYTE, o); return o.join('/'); };"
       // The triangle (0,0) (1,0) (0,1), halved, turned and moved, is
       // (0.5,0) (0.5,0.5) (0,0) of clip space: pixels (12,8) (12,12) (8,8)
       // of 16. v * m: (v.z, v.x, v.y) = (0.8, 0.2, 0.4).
       "return [gl.getError(), px(11, 8), px(13, 8), px(11, 6)].join(); })()",
       "0,204/51/102/255,0/0/0/255,0/0/0/255"},
      {"err(() => gl.drawRangeElements(gl.TRIANGLES, 5, 1, 3, gl.UNSIGNED_SHORT, 0))", "1281"},
  };
  // Rows lean on earlier ones here. The first bufferData on ARRAY_BUFFER expects 1282 because no
  // row has bound a buffer there yet; the next row binds one, and the row after it, with an offset
  // of 5 in an array of 4, needs that buffer to get as far as 1281. The query row leaves its query
  // on window for the loop below.
  ExpectEach(prelude, cases);  // The query's result comes in a later task of the renderer's.
  // Keeps the last answer seen, so that the check after the loop can show it.
  std::string available;
  // Stops at the first full answer and gives up after 1000 looks, so a result that is never
  // delivered ends as a failed check and not as an endless loop. Each look is a script of its own,
  // which leaves the renderer room to run the task that delivers the result.
  for (int i = 0; i < 1000 && available != "true,0"; ++i) {
    // Does without the prelude and its shader texts and asks the canvas for its context again.
    // That is the same context as before, as it must be: the query belongs to it and would be
    // refused by another.
    available = Evaluate("(() => { const gl = document.querySelector('canvas').getContext('webgl2');"
                         "return [gl.getQueryParameter(query, gl.QUERY_RESULT_AVAILABLE),"
                         "  gl.getQueryParameter(query, gl.QUERY_RESULT)].join(); })()");
  }
  // The result is 0 because nothing was drawn between beginQuery and endQuery, so no sample
  // passed. If the loop ran out, the text here shows what the last look gave.
  EXPECT_EQ(available, "true,0");
}


// texImage2D from each kind of image source keeps the pixels, and a draw
// samples them (nearest and linear, wrapped): an <img> of the page's
// origin or one CORS allowed, a 2D canvas, an ImageData and an
// OffscreenCanvas; another origin's picture the page may not read is a
// SecurityError, as the standard says, and so nothing of it reaches the
// texture; a value of no source's type is a TypeError.
TEST_F(WebGLTest, TexturesFromImagesAndCanvasesAreSampledByDraws) {
  // As the corners below show, the picture is red and green in its top row, blue and white in its
  // bottom row. With four different quarters, a flip or a swap of columns changes the answer.
  const std::string png = QuarterPng();
  // The same bytes under three origins, so any difference in the outcome comes from the origin
  // rules and not from the picture. This is the page's own origin, which needs no permission.
  site_->network().Serve("https://site.test/q.png", png, "image/png", {});
  // Served without the allowing header: the image loads and can be shown, but its pixels are not
  // the page's to read.
  site_->network().Serve("https://other.test/q.png", png, "image/png", {});
  // The header is half of what is needed; the page's <img> also carries the crossorigin attribute,
  // which makes the request one that the header can allow.
  site_->network().Serve("https://cors.test/q.png", png, "image/png",
                         {{"access-control-allow-origin", "*"}});
  // Unit 2 is used throughout: the sampler uniform is set to 2 and TEXTURE2 is the active unit
  // when the texture is bound, so a renderer that mixed up unit and texture would sample nothing.
  // On the 4 by 4 canvas columns 0 and 3 sample at s = 0.125 and 0.875, well inside the left and
  // right halves of a texture two texels wide. corners() first clears to grey, so a refused draw
  // reads as 128 and differs from an empty texture, which is drawn black.
  ASSERT_TRUE(site_->Commit(R"(<!DOCTYPE html>
<img id=same src=/q.png><img id=other src=https://other.test/q.png>
<img id=cors crossorigin src=https://cors.test/q.png><video id=video></video>
<canvas id=c width=4 height=4></canvas>
<script>
const gl = document.getElementById('c').getContext('webgl');
const compile = (type, source) => {
  const s = gl.createShader(type); gl.shaderSource(s, source); gl.compileShader(s); return s;
};
const program = gl.createProgram();
gl.attachShader(program, compile(gl.VERTEX_SHADER, `
  attribute vec2 p; uniform float scale; varying vec2 uv;
  void main() { uv = (p * 0.5 + 0.5) * scale; gl_Position = vec4(p, 0.0, 1.0); }`));
gl.attachShader(program, compile(gl.FRAGMENT_SHADER, `
  precision mediump float; uniform sampler2D tex; varying vec2 uv;
  void main() { gl_FragColor = texture2D(tex, uv); }`));
gl.linkProgram(program);
gl.useProgram(program);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
gl.uniform1i(gl.getUniformLocation(program, 'tex'), 2);
gl.activeTexture(gl.TEXTURE2);
window.texture = gl.createTexture();
gl.bindTexture(gl.TEXTURE_2D, texture);
const params = (filter, wrap) => {
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, filter);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, filter);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, wrap);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, wrap);
};
params(gl.NEAREST, gl.CLAMP_TO_EDGE);
// Draws the texture over the canvas (repeated `scale` times) and reads
// the corners: bottom left, bottom right, top left, top right.
window.corners = (scale = 1) => {
  gl.uniform1f(gl.getUniformLocation(program, 'scale'), scale);
  gl.clearColor(0.5, 0.5, 0.5, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  const at = (x, y) => { const o = new Uint8Array(4);
    gl.readPixels(x, y, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, o); return o.join('/'); };
  return [at(0, 0), at(3, 0), at(0, 3), at(3, 3), gl.getError()].join(' ');
};
window.upload = source => {
  try { gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
        return 'ok ' + gl.getError(); } catch (e) { return e.name; }
};
window.painted = (color, w = 2, h = 2) => { const c = document.createElement('canvas');
  c.width = w; c.height = h; const x = c.getContext('2d'); x.fillStyle = color;
  x.fillRect(0, 0, w, h); x.fillStyle = 'blue'; x.fillRect(0, h - 1, 1, 1); return c; };
</script>)"));
  // The rows share one texture, and each starts from what the last left. The flip stays on for a
  // single upload; the refused picture of the other origin is then shown to have left that flipped
  // upload in place. With scale 2 and REPEAT, column 3 samples at 1.75, which wraps to 0.75 and so
  // to the second texel. The ImageBitmap row only starts its work and returns; its results are
  // read from window by the two rows after it.
  const ExpressionCase cases[] = {
      // No pixels yet: an empty texture samples black.
      {"corners()", "0/0/0/255 0/0/0/255 0/0/0/255 0/0/0/255 0"},
      // The image's top row lands at t = 0 (the canvas's bottom), as GL
      // uploads rows; UNPACK_FLIP_Y_WEBGL turns it.
      {"upload(document.getElementById('same')) + ' ' + corners()",
       "ok 0 255/0/0/255 0/255/0/255 0/0/255/255 255/255/255/255 0"},
      {"(gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, true),"
       " upload(document.getElementById('cors')) + ' ' + corners())",
       "ok 0 0/0/255/255 255/255/255/255 255/0/0/255 0/255/0/255 0"},
      {"(gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false), upload(document.getElementById('other')))",
       "SecurityError"},
      // The refused upload changed nothing.
      {"corners()", "0/0/255/255 255/255/255/255 255/0/0/255 0/255/0/255 0"},
      {"upload({})", "TypeError"},
      {"upload(document.createElement('div'))", "TypeError"},
      {"upload(null)", "TypeError"},
      // A canvas, an OffscreenCanvas's pixels through transfer, an ImageData.
      {"upload(painted('lime')) + ' ' + corners()",
       "ok 0 0/255/0/255 0/255/0/255 0/0/255/255 0/255/0/255 0"},
      {"upload(new ImageData(new Uint8ClampedArray([9, 8, 7, 255, 1, 2, 3, 255]), 2, 1)) +"
       " ' ' + corners()", "ok 0 9/8/7/255 1/2/3/255 9/8/7/255 1/2/3/255 0"},
      {"(() => { const o = new OffscreenCanvas(1, 1); const x = o.getContext('2d');"
       "x.fillStyle = 'red'; x.fillRect(0, 0, 1, 1); return upload(o) + ' ' + corners(); })()",
       "ok 0 255/0/0/255 255/0/0/255 255/0/0/255 255/0/0/255 0"},
      // An ImageBitmap (its top row red, its bottom blue); closed, it is
      // detached.
      {"((async () => { const b = await createImageBitmap(painted('red', 1, 2));"
       "window.bitmapResult = upload(b) + ' ' + corners(); b.close();"
       "window.closedResult = upload(b); })(), 'started')", "started"},
      {"bitmapResult", "ok 0 255/0/0/255 255/0/0/255 0/0/255/255 0/0/255/255 0"},
      {"closedResult", "InvalidStateError"},
      // A video has no frame here: an empty (black) texture.
      {"upload(document.getElementById('video')) + ' ' + corners()",
       "ok 0 0/0/0/255 0/0/0/255 0/0/0/255 0/0/0/255 0"},
      // Typed arrays keep their pixels too; linear filtering mixes them,
      // repeat wraps them.
      {"(gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE,"
       " new Uint8Array([0, 0, 0, 255, 200, 100, 40, 255])), params(gl.LINEAR, gl.CLAMP_TO_EDGE),"
       " corners())", "0/0/0/255 200/100/40/255 0/0/0/255 200/100/40/255 0"},
      // Pixel 1 of 4 samples at s = 0.375: a quarter of the way from texel
      // 0's centre (0.25) to texel 1's (0.75).
      {"(() => { corners(); const o = new Uint8Array(4);"
       "gl.readPixels(1, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, o); return o.join('/'); })()",
       "50/25/10/255"},
      {"(params(gl.NEAREST, gl.REPEAT), gl.texSubImage2D(gl.TEXTURE_2D, 0, 1, 0, 1, 1, gl.RGBA,"
       " gl.UNSIGNED_BYTE, new Uint8Array([7, 7, 7, 255])), corners(2))",
       "0/0/0/255 7/7/7/255 0/0/0/255 7/7/7/255 0"},
      // What the rasteriser cannot sample right is refused, not guessed: a
      // mipmapped filter after generateMipmap.
      {"(gl.generateMipmap(gl.TEXTURE_2D),"
       " gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR_MIPMAP_LINEAR),"
       " corners())", "128/128/128/255 128/128/128/255 128/128/128/255 128/128/128/255 1282"},
      // WebGL 1's non-power-of-two texture that repeats is incomplete: black.
      {"(params(gl.NEAREST, gl.REPEAT), gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, 3, 1, 0, gl.RGB,"
       " gl.UNSIGNED_BYTE, new Uint8Array([255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0])),"
       " corners())", "0/0/0/255 0/0/0/255 0/0/0/255 0/0/0/255 0"},
  };
  // The last row's texture is 3 by 1 in RGB, 9 bytes padded to 12, which is why its array ends in
  // three zeros. It is drawn, as black and without an error, whereas the mipmapped row before it
  // is refused with 1282 and leaves the grey.
  ExpectEach("", cases);
}

}  // namespace
}  // namespace content
