// Shaders, programs, buffers, textures and renderbuffers: their objects and
// the queries about them. Shaders "compile" by reading their declarations
// (attributes, inputs and uniforms), programs "link" a compiled vertex and
// fragment shader; nothing is drawn. Each query first runs the checks the
// platform makes (lost context, deleted or foreign object), then asks
// natives.hideQueries() whether to give its empty answer.
const INVALID_ENUM = 0x0500, INVALID_VALUE = 0x0501, INVALID_OPERATION = 0x0502;
const VERTEX_SHADER = 0x8B31, FRAGMENT_SHADER = 0x8B30;
const types = {__proto__: null, float: 0x1406, vec2: 0x8B50, vec3: 0x8B51, vec4: 0x8B52, int: 0x1404,
               ivec2: 0x8B53, ivec3: 0x8B54, ivec4: 0x8B55, bool: 0x8B56, mat2: 0x8B5A,
               mat3: 0x8B5B, mat4: 0x8B5C, sampler2D: 0x8B5E, samplerCube: 0x8B60};
const constants = {
  __proto__: null,
  COMPILE_STATUS: 0x8B81, LINK_STATUS: 0x8B82, DELETE_STATUS: 0x8B80, SHADER_TYPE: 0x8B4F,
  ATTACHED_SHADERS: 0x8B85, ACTIVE_ATTRIBUTES: 0x8B89, ACTIVE_UNIFORMS: 0x8B86,
  VALIDATE_STATUS: 0x8B83, COMPLETION_STATUS_KHR: 0x91B1, ARRAY_BUFFER: 0x8892,
  ELEMENT_ARRAY_BUFFER: 0x8893, BUFFER_SIZE: 0x8764, BUFFER_USAGE: 0x8765, STATIC_DRAW: 0x88E4,
  TEXTURE_2D: 0x0DE1, TEXTURE_MAG_FILTER: 0x2800, TEXTURE_MIN_FILTER: 0x2801,
  TEXTURE_WRAP_S: 0x2802, TEXTURE_WRAP_T: 0x2803, RENDERBUFFER: 0x8D41,
  RENDERBUFFER_WIDTH: 0x8D42, RENDERBUFFER_HEIGHT: 0x8D43, RENDERBUFFER_INTERNAL_FORMAT: 0x8D44,
  FRAMEBUFFER: 0x8D40, COLOR_ATTACHMENT0: 0x8CE0, FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE: 0x8CD0,
  CURRENT_VERTEX_ATTRIB: 0x8626, VERTEX_ATTRIB_ARRAY_ENABLED: 0x8622,
  VERTEX_ATTRIB_ARRAY_POINTER: 0x8645,
};
// object -> {context, kind, deleted, ...}: records without a prototype, so
// no setter or getter a page put on Object.prototype sees or answers them.
const objects = new WeakMapOf();
const make = (context, kind, fields) => {
  const object = objectCreate(null);
  weakMapSet(objects, object, assign(objectCreate(null), fields, {context, kind, deleted: false}));
  return freeze(object);
};
const plainRecord = fields => assign(objectCreate(null), fields);
// GLSL source without its comments.
function withoutComments(source) {
  let out = '';
  for (let i = 0; i < source.length;) {
    if (stringStartsWith(source, '/*', i)) {
      const end = stringIndexOf(source, '*/', i + 2);
      if (end < 0) { out += stringSlice(source, i); break; }
      i = end + 2;
    } else if (stringStartsWith(source, '//', i)) {
      const end = stringIndexOf(source, '\n', i + 2);
      if (end < 0) { break; }
      i = end;
    } else {
      let next = stringIndexOf(source, '/', i + 1);
      if (next < 0) { next = source.length; }
      out += stringSlice(source, i, next);
      i = next;
    }
  }
  return out;
}
// The platform's checks on an object argument: null when it failed (the
// error is recorded).
function check(gl, object, kind, name) {
  const record = object === null || object === undefined ? null : weakMapGet(objects, object);
  if (!record || record.kind !== kind) {
    throw new TypeErrorOf("Failed to execute '" + name + "' on 'WebGLRenderingContext': parameter 1 is not of type 'WebGL" + kind + "'.");
  }
  if (record.context !== gl) { callFunction(natives.setError, gl, INVALID_OPERATION); return null; }
  if (record.deleted) { callFunction(natives.setError, gl, INVALID_VALUE); return null; }
  return record;
}
function declarations(source, type) {
  const found = plainRecord({attributes: [], uniforms: []});
  const text = withoutComments(source);
  const pattern = /\b(attribute|in|uniform)\s+(?:(?:lowp|mediump|highp)\s+)?(\w+)\s+(\w+)\s*(?:\[\s*(\d+)\s*\])?\s*;/g;
  let match;
  while ((match = regExpExec(pattern, text))) {
    if (!(match[2] in types)) { continue; }
    const entry = plainRecord({name: match[3], type: types[match[2]], size: match[4] ? NumberOf(match[4]) : 1});
    if (match[1] === 'uniform') { append(found.uniforms, entry); }
    else if (type === VERTEX_SHADER) { append(found.attributes, entry); }
  }
  return found;
}
const activeInfo = entry => freeze({name: entry.size > 1 ? entry.name + '[0]' : entry.name,
                                           size: entry.size, type: entry.type});
const decorate = gl => {
  // Each context is decorated when the page asks for it: by index, through
  // descriptors without a prototype.
  const define = (name, value) => defineData(gl, name, value);
  const names = objectKeys(constants);
  for (let i = 0; i < names.length; ++i) {
    defineProperty(gl, names[i], {__proto__: null, value: constants[names[i]], enumerable: true});
  }
  const hide = () => callFunction(natives.hideQueries, gl);
  const bound = plainRecord({buffers: objectCreate(null), texture: null, renderbuffer: null, program: null});
  define('createShader', type => {
    if (type !== VERTEX_SHADER && type !== FRAGMENT_SHADER) {
      callFunction(natives.setError, gl, INVALID_ENUM);
      return null;
    }
    return make(gl, 'Shader', {type, source: '', compiled: false, log: '', declared: null});
  });
  define('shaderSource', (shader, source) => {
    const record = check(gl, shader, 'Shader', 'shaderSource');
    if (record) { record.source = StringOf(source); }
  });
  define('compileShader', shader => {
    const record = check(gl, shader, 'Shader', 'compileShader');
    if (!record) { return; }
    const ok = regExpTest(/\bvoid\s+main\s*\(\s*(void)?\s*\)/, record.source);
    record.compiled = ok;
    record.log = ok ? '' : "ERROR: 0:1: 'main' : function not found\n";
    record.declared = ok ? declarations(record.source, record.type) : null;
  });
  define('deleteShader', shader => { const r = shader && weakMapGet(objects, shader); if (r) { r.deleted = true; } });
  define('createProgram', () => make(gl, 'Program', {shaders: [], linked: false, log: '',
                                                     attributes: [], uniforms: []}));
  define('attachShader', (program, shader) => {
    const p = check(gl, program, 'Program', 'attachShader');
    const s = check(gl, shader, 'Shader', 'attachShader');
    if (!p || !s) { return; }
    if (arraySome(p.shaders, other => weakMapGet(objects, other).type === s.type)) {
      callFunction(natives.setError, gl, INVALID_OPERATION);
      return;
    }
    append(p.shaders, shader);
  });
  define('linkProgram', program => {
    const p = check(gl, program, 'Program', 'linkProgram');
    if (!p) { return; }
    // The records never pass through a method a page could have replaced.
    const records = [];
    for (let i = 0; i < p.shaders.length; ++i) { append(records, weakMapGet(objects, p.shaders[i])); }
    const vertex = arrayFind(records, r => r.type === VERTEX_SHADER);
    const fragment = arrayFind(records, r => r.type === FRAGMENT_SHADER);
    p.linked = !!(vertex && fragment && vertex.compiled && fragment.compiled);
    p.log = p.linked ? '' : 'error: a compiled vertex and fragment shader are needed\n';
    p.attributes = p.linked ? vertex.declared.attributes : [];
    p.uniforms = [];
    if (p.linked) {
      const lists = [vertex.declared.uniforms, fragment.declared.uniforms];
      for (let l = 0; l < lists.length; ++l) {
        const list = lists[l];
        for (let i = 0; i < list.length; ++i) {
          const entry = list[i];
          if (!arraySome(p.uniforms, u => u.name === entry.name)) { append(p.uniforms, entry); }
        }
      }
    }
  });
  define('useProgram', program => {
    if (program === null) { bound.program = null; return; }
    const p = check(gl, program, 'Program', 'useProgram');
    if (p) { bound.program = program; }
  });
  define('deleteProgram', program => { const r = program && weakMapGet(objects, program); if (r) { r.deleted = true; } });
  define('validateProgram', program => { check(gl, program, 'Program', 'validateProgram'); });

  // The queries.
  define('getShaderParameter', (shader, pname) => {
    if (hide()) { return null; }
    const s = check(gl, shader, 'Shader', 'getShaderParameter');
    if (!s) { return null; }
    switch (pname) {
      case constants.COMPILE_STATUS: return s.compiled;
      case constants.DELETE_STATUS: return s.deleted;
      case constants.SHADER_TYPE: return s.type;
      case constants.COMPLETION_STATUS_KHR: return true;
    }
    callFunction(natives.setError, gl, INVALID_ENUM);
    return null;
  });
  define('getProgramParameter', (program, pname) => {
    if (hide()) { return null; }
    const p = check(gl, program, 'Program', 'getProgramParameter');
    if (!p) { return null; }
    switch (pname) {
      case constants.LINK_STATUS: return p.linked;
      case constants.DELETE_STATUS: return p.deleted;
      case constants.VALIDATE_STATUS: return p.linked;
      case constants.ATTACHED_SHADERS: return p.shaders.length;
      case constants.ACTIVE_ATTRIBUTES: return p.attributes.length;
      case constants.ACTIVE_UNIFORMS: return p.uniforms.length;
      case constants.COMPLETION_STATUS_KHR: return true;
    }
    callFunction(natives.setError, gl, INVALID_ENUM);
    return null;
  });
  const programQuery = (name, answer) => define(name, (program, ...rest) => {
    const p = check(gl, program, 'Program', name);
    if (!p) { return null; }
    if (hide()) { return null; }
    // Spreading `rest` would run the array iterator, which a page can replace.
    const args = [p];
    for (let i = 0; i < rest.length; ++i) { append(args, rest[i]); }
    return ReflectApply(answer, undefined, args);
  });
  programQuery('getProgramInfoLog', p => p.log);
  programQuery('getAttachedShaders', p => copyList(p.shaders));
  // An entry of an internal list; nothing past its end (where a page's
  // Array.prototype could answer).
  const at = (list, index) => index < list.length ? list[index] : undefined;
  programQuery('getActiveAttrib', (p, index) => {
    const entry = at(p.attributes, index >>> 0);
    if (!entry) { callFunction(natives.setError, gl, INVALID_VALUE); return null; }
    return activeInfo(entry);
  });
  programQuery('getActiveUniform', (p, index) => {
    const entry = at(p.uniforms, index >>> 0);
    if (!entry) { callFunction(natives.setError, gl, INVALID_VALUE); return null; }
    return activeInfo(entry);
  });
  programQuery('getUniformLocation', (p, name) => {
    name = StringOf(name);
    if (name.length > 256) { callFunction(natives.setError, gl, INVALID_VALUE); return null; }
    if (stringStartsWith(name, 'webgl_') || stringStartsWith(name, '_webgl_')) { return null; }
    const entry = arrayFind(p.uniforms, u => u.name === name || u.name + '[0]' === name);
    return entry && p.linked ? make(gl, 'UniformLocation', {program: p, entry}) : null;
  });
  programQuery('getUniform', (p, location) => {
    const record = location && weakMapGet(objects, location);
    if (!record || record.kind !== 'UniformLocation' || record.program !== p) {
      callFunction(natives.setError, gl, INVALID_OPERATION);
      return null;
    }
    // What the page set (the first component of a vector), else the default.
    if (record.entry.value !== undefined) { return record.entry.value; }
    return record.entry.type === types.bool ? false : 0;
  });
  define('getAttribLocation', (program, name) => {
    const p = check(gl, program, 'Program', 'getAttribLocation');
    if (!p) { return -1; }
    if (hide()) { return -1; }
    name = StringOf(name);
    if (name.length > 256) { callFunction(natives.setError, gl, INVALID_VALUE); return -1; }
    if (!regExpTest(/^[ -~]*$/, name)) { callFunction(natives.setError, gl, INVALID_VALUE); return -1; }
    if (stringStartsWith(name, 'webgl_') || stringStartsWith(name, '_webgl_')) { return -1; }
    return p.linked ? arrayFindIndex(p.attributes, a => a.name === name) : -1;
  });
  const shaderQuery = (name, answer) => define(name, shader => {
    const s = check(gl, shader, 'Shader', name);
    if (!s) { return null; }
    return hide() ? null : answer(s);
  });
  shaderQuery('getShaderInfoLog', s => s.log);
  shaderQuery('getShaderSource', s => s.source);

  define('createBuffer', () => make(gl, 'Buffer', {size: 0, usage: constants.STATIC_DRAW}));
  define('bindBuffer', (target, buffer) => {
    if (target !== constants.ARRAY_BUFFER && target !== constants.ELEMENT_ARRAY_BUFFER) {
      callFunction(natives.setError, gl, INVALID_ENUM);
      return;
    }
    bound.buffers[target] = buffer === null ? null : weakMapGet(objects, buffer) || null;
  });
  define('bufferData', (target, data, usage) => {
    const buffer = bound.buffers[target];
    if (!buffer) { callFunction(natives.setError, gl, INVALID_OPERATION); return; }
    const view = typeof data === 'number' ? null : byteView(data);
    buffer.size = typeof data === 'number' ? data : view ? typedArrayLength(view) : 0;
    buffer.usage = usage;
  });
  define('getBufferParameter', (target, pname) => {
    if (target !== constants.ARRAY_BUFFER && target !== constants.ELEMENT_ARRAY_BUFFER) {
      callFunction(natives.setError, gl, INVALID_ENUM);
      return null;
    }
    if (hide()) { return null; }
    const buffer = bound.buffers[target];
    if (!buffer) { callFunction(natives.setError, gl, INVALID_OPERATION); return null; }
    if (pname === constants.BUFFER_SIZE) { return buffer.size; }
    if (pname === constants.BUFFER_USAGE) { return buffer.usage; }
    callFunction(natives.setError, gl, INVALID_ENUM);
    return null;
  });
  define('createTexture', () => make(gl, 'Texture', {parameters: {__proto__: null,
      [constants.TEXTURE_MAG_FILTER]: 0x2601, [constants.TEXTURE_MIN_FILTER]: 0x2702,
      [constants.TEXTURE_WRAP_S]: 0x2901, [constants.TEXTURE_WRAP_T]: 0x2901}}));
  define('bindTexture', (target, texture) => {
    bound.texture = texture === null ? null : weakMapGet(objects, texture) || null;
  });
  define('texParameteri', (target, pname, value) => {
    if (bound.texture && pname in bound.texture.parameters) { bound.texture.parameters[pname] = value; }
  });
  define('getTexParameter', (target, pname) => {
    if (hide()) { return null; }
    if (target !== constants.TEXTURE_2D) { callFunction(natives.setError, gl, INVALID_ENUM); return null; }
    if (!bound.texture) { callFunction(natives.setError, gl, INVALID_OPERATION); return null; }
    const value = bound.texture.parameters[pname];
    if (value === undefined) { callFunction(natives.setError, gl, INVALID_ENUM); return null; }
    return value;
  });
  define('createRenderbuffer', () => make(gl, 'Renderbuffer', {width: 0, height: 0, format: 0x80A4}));
  define('bindRenderbuffer', (target, renderbuffer) => {
    bound.renderbuffer = renderbuffer === null ? null : weakMapGet(objects, renderbuffer) || null;
  });
  define('renderbufferStorage', (target, format, width, height) => {
    if (!bound.renderbuffer) { callFunction(natives.setError, gl, INVALID_OPERATION); return; }
    assign(bound.renderbuffer, {format, width: width | 0, height: height | 0});
  });
  define('getRenderbufferParameter', (target, pname) => {
    if (hide()) { return null; }
    if (target !== constants.RENDERBUFFER) { callFunction(natives.setError, gl, INVALID_ENUM); return null; }
    const r = bound.renderbuffer;
    if (!r) { callFunction(natives.setError, gl, INVALID_OPERATION); return null; }
    switch (pname) {
      case constants.RENDERBUFFER_WIDTH: return r.width;
      case constants.RENDERBUFFER_HEIGHT: return r.height;
      case constants.RENDERBUFFER_INTERNAL_FORMAT: return r.format;
    }
    callFunction(natives.setError, gl, INVALID_ENUM);
    return null;
  });
  define('getFramebufferAttachmentParameter', (target, attachment, pname) => {
    if (target !== constants.FRAMEBUFFER || attachment !== constants.COLOR_ATTACHMENT0) {
      callFunction(natives.setError, gl, INVALID_ENUM);
      return null;
    }
    if (hide()) { return null; }
    // Only the default framebuffer is ever bound here.
    callFunction(natives.setError, gl, INVALID_OPERATION);
    return null;
  });
  define('getVertexAttrib', (index, pname) => {
    if (hide()) { return null; }
    if ((index >>> 0) >= 16) { callFunction(natives.setError, gl, INVALID_VALUE); return null; }
    if (pname === constants.CURRENT_VERTEX_ATTRIB) {
      const value = new Float32ArrayOf(4);
      value[3] = 1;
      return value;
    }
    if (pname === constants.VERTEX_ATTRIB_ARRAY_ENABLED) { return attributeArrays[index >>> 0] === 1; }
    callFunction(natives.setError, gl, INVALID_ENUM);
    return null;
  });
  define('getVertexAttribOffset', (index, pname) => {
    if (hide()) { return 0; }
    if (pname !== constants.VERTEX_ATTRIB_ARRAY_POINTER) { callFunction(natives.setError, gl, INVALID_ENUM); }
    return 0;
  });

  // Vertex attributes, uniforms and the viewport are kept as state; draws
  // run no shaders here, so a draw answers INVALID_OPERATION (and says why
  // on the console) instead of pretending to have drawn.
  const attributeArrays = new Uint8ArrayOf(16);
  const attributeIndex = (index, name) => {
    index = NumberOf(index) >>> 0;
    if (index >= 16) { callFunction(natives.setError, gl, INVALID_VALUE); return -1; }
    return index;
  };
  define('enableVertexAttribArray', index => {
    const i = attributeIndex(index, 'enableVertexAttribArray');
    if (i >= 0) { attributeArrays[i] = 1; }
  });
  define('disableVertexAttribArray', index => {
    const i = attributeIndex(index, 'disableVertexAttribArray');
    if (i >= 0) { attributeArrays[i] = 0; }
  });
  define('vertexAttribPointer', (index, size, type, normalized, stride, offset) => {
    const i = attributeIndex(index, 'vertexAttribPointer');
    size = NumberOf(size);
    if (i >= 0 && (size < 1 || size > 4 || NumberOf(stride) < 0 || NumberOf(offset) < 0)) {
      callFunction(natives.setError, gl, INVALID_VALUE);
    }
  });
  const uniform = name => define(name, (location, ...values) => {
    if (location === null || location === undefined) { return; }
    const record = weakMapGet(objects, location);
    if (!record || record.kind !== 'UniformLocation' || record.program.deleted ||
        record.program !== (bound.program && weakMapGet(objects, bound.program))) {
      callFunction(natives.setError, gl, INVALID_OPERATION);
      return;
    }
    const first = values[0];
    record.entry.value = first !== null && typeof first === 'object' ? NumberOf(first[0])
                                                                     : NumberOf(first);
  });
  const uniformNames = ['uniform1f', 'uniform2f', 'uniform3f', 'uniform4f', 'uniform1i',
                        'uniform2i', 'uniform3i', 'uniform4i', 'uniform1fv', 'uniform2fv',
                        'uniform3fv', 'uniform4fv', 'uniform1iv', 'uniform2iv', 'uniform3iv',
                        'uniform4iv', 'uniformMatrix2fv', 'uniformMatrix3fv', 'uniformMatrix4fv'];
  for (let i = 0; i < uniformNames.length; ++i) { uniform(uniformNames[i]); }
  define('viewport', (x, y, width, height) => {
    if (NumberOf(width) < 0 || NumberOf(height) < 0) {
      callFunction(natives.setError, gl, INVALID_VALUE);
    }
  });
  const draw = name => define(name, (mode, ...rest) => {
    callFunction(natives.setError, gl, INVALID_OPERATION);
    natives.warnNoDraw(name);
  });
  draw('drawArrays');
  draw('drawElements');
};
natives.keep(decorate);
