// Shaders, programs, buffers, textures and renderbuffers: their objects and
// the queries about them. Shaders "compile" by reading their declarations
// (attributes, inputs and uniforms), programs "link" a compiled vertex and
// fragment shader; draws run what the rasteriser below can run. Each query
// first runs the checks the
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
  VERTEX_ATTRIB_ARRAY_POINTER: 0x8645, FLOAT: 0x1406, UNSIGNED_SHORT: 0x1403, INT: 0x1404,
  DYNAMIC_DRAW: 0x88E8, STREAM_DRAW: 0x88E0, POINTS: 0, LINES: 1, LINE_LOOP: 2, LINE_STRIP: 3,
  TRIANGLES: 4, TRIANGLE_STRIP: 5, TRIANGLE_FAN: 6, DEPTH_TEST: 0x0B71, NEVER: 0x0200,
  LESS: 0x0201, EQUAL: 0x0202, LEQUAL: 0x0203, GREATER: 0x0204, NOTEQUAL: 0x0205, GEQUAL: 0x0206,
  ALWAYS: 0x0207,
};
// object -> {context, kind, deleted, ...}: records without a prototype, so
// no setter or getter a page put on Object.prototype sees or answers them.
const objects = new WeakMapOf();
const make = (context, kind, fields) => {
  const object = objectCreate(null);
  weakMapSet(objects, object, assign(objectCreate(null), fields, {context, kind, deleted: false}));
  // Extensible, as the platform's are: scripts keep their own fields on them.
  return object;
};
const plainRecord = fields => assign(objectCreate(null), fields);
// A GL type's GLSL name ('' for none).
const typeNames = objectCreate(null);
{
  const names = objectKeys(types);
  for (let i = 0; i < names.length; ++i) { typeNames[types[names[i]]] = names[i]; }
}
const typeNameOf = type => typeNames[type] || '';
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
// Draws. A shader whose main() is a list of assignments (to gl_Position,
// gl_FragColor or a fragment output, varyings and locals) of expressions
// over its attributes, uniforms, varyings and numbers, with vector
// constructors, swizzles, + - * / and the common built-in functions, runs
// here: triangles (lists, strips, fans) and lines are rasterised into the
// colour buffer, varyings interpolated across them. Any other shader draws
// nothing: the draw answers INVALID_OPERATION and says why on the console.
const ReflectSetPrototypeOf = Reflect.setPrototypeOf;
const Float64ArrayOf = Float64Array, Uint16ArrayOf = Uint16Array, Float32View = Float32Array;
const mathFloor = Math.floor, mathMin = Math.min, mathMax = Math.max, mathAbs = Math.abs;
const mathRound = Math.round;
const builtins = {__proto__: null, sin: Math.sin, cos: Math.cos, tan: Math.tan, abs: Math.abs,
                  sqrt: Math.sqrt, exp: Math.exp, log: Math.log, floor: Math.floor,
                  ceil: Math.ceil, sign: Math.sign, fract: x => x - Math.floor(x)};
const builtins2 = {__proto__: null, pow: Math.pow, min: Math.min, max: Math.max,
                   mod: (x, y) => x - y * Math.floor(x / y), step: (e, x) => (x < e ? 0 : 1)};
const swizzleIndex = {__proto__: null, x: 0, y: 1, z: 2, w: 3, r: 0, g: 1, b: 2, a: 3,
                      s: 0, t: 1, p: 2, q: 3};
const vectorSize = {__proto__: null, float: 1, vec2: 2, vec3: 3, vec4: 4, int: 1};
// A value: a number (float) or a Float64Array (a vector).
const vec = n => new Float64ArrayOf(n);
const sizeOf = v => typeof v === 'number' ? 1 : typedArrayLength(v);
const component = (v, i) => typeof v === 'number' ? v : v[i];
function combine(a, b, op) {
  if (typeof a === 'number' && typeof b === 'number') { return op(a, b); }
  const n = mathMax(sizeOf(a), sizeOf(b));
  if (typeof a !== 'number' && typeof b !== 'number' && sizeOf(a) !== sizeOf(b)) { return null; }
  const out = vec(n);
  for (let i = 0; i < n; ++i) { out[i] = op(component(a, i), component(b, i)); }
  return out;
}
function construct(size, args) {
  const out = vec(size);
  let k = 0;
  if (args.length === 1 && typeof args[0] === 'number') {
    for (let i = 0; i < size; ++i) { out[i] = args[0]; }
    return out;
  }
  for (let a = 0; a < args.length; ++a) {
    const n = sizeOf(args[a]);
    for (let i = 0; i < n && k < size; ++i) { out[k++] = component(args[a], i); }
  }
  return k === size ? out : null;
}
// Tokens of a shader's text, without its comments.
function tokenize(text) {
  const tokens = [];
  const pattern = /\s*(?:(\d+\.\d*(?:[eE][-+]?\d+)?|\.\d+(?:[eE][-+]?\d+)?|\d+(?:[eE][-+]?\d+)?)|([A-Za-z_]\w*)|([-+*\/]=|[{}()\[\];,.=+\-*\/<>!?:&|^%#]))/y;
  pattern.lastIndex = 0;
  while (pattern.lastIndex < text.length) {
    const start = pattern.lastIndex;
    const match = regExpExec(pattern, text);
    if (!match) {
      if (regExpTest(/^\s*$/, stringSlice(text, start))) { break; }
      return null;
    }
    append(tokens, match[1] !== undefined ? plainRecord({kind: 'number', text: match[1]})
                   : match[2] !== undefined ? plainRecord({kind: 'name', text: match[2]})
                                            : plainRecord({kind: 'op', text: match[3]}));
  }
  return tokens;
}
// main()'s statements as closures over an environment (a record of
// names), or null when the shader has anything else in it.
function compileMain(source) {
  const tokens = tokenize(withoutComments(source));
  if (!tokens) { return null; }
  let at = 0;
  // Find "void main ( [void] ) {".
  for (; at + 3 < tokens.length; ++at) {
    if (tokens[at].text === 'void' && tokens[at + 1].text === 'main' && tokens[at + 2].text === '(') { break; }
  }
  at += 3;
  if (at < tokens.length && tokens[at].text === 'void') { ++at; }
  if (at + 1 >= tokens.length || tokens[at].text !== ')' || tokens[at + 1].text !== '{') { return null; }
  at += 2;
  const peek = () => (at < tokens.length ? tokens[at].text : '');
  const take = text => { if (peek() !== text) { throw 0; } ++at; };
  let expression;
  const primary = () => {
    const token = tokens[at++];
    if (!token) { throw 0; }
    if (token.kind === 'number') { const value = NumberOf(token.text); return () => value; }
    if (token.text === '(') { const inner = expression(); take(')'); return inner; }
    if (token.kind !== 'name') { throw 0; }
    const name = token.text;
    if (peek() !== '(') { return env => { const v = env[name]; if (v === undefined) { throw 0; } return v; }; }
    ++at;
    const args = [];
    if (peek() !== ')') {
      append(args, expression());
      while (peek() === ',') { ++at; append(args, expression()); }
    }
    take(')');
    const evalArgs = env => { const out = []; for (let i = 0; i < args.length; ++i) { append(out, args[i](env)); } return out; };
    if (name in vectorSize) {
      const size = vectorSize[name];
      return env => {
        const values = evalArgs(env);
        if (size === 1) { return component(values[0], 0); }
        const made = construct(size, values);
        if (!made) { throw 0; }
        return made;
      };
    }
    if (name in builtins && args.length === 1) {
      const f = builtins[name];
      return env => { const v = args[0](env); return typeof v === 'number' ? f(v) : combine(v, 0, x => f(x)); };
    }
    if (name in builtins2 && args.length === 2) {
      const f = builtins2[name];
      return env => { const r = combine(args[0](env), args[1](env), f); if (r === null) { throw 0; } return r; };
    }
    if (name === 'clamp' && args.length === 3) {
      return env => {
        const low = combine(args[0](env), args[1](env), mathMax);
        const r = low === null ? null : combine(low, args[2](env), mathMin);
        if (r === null) { throw 0; }
        return r;
      };
    }
    if (name === 'mix' && args.length === 3) {
      return env => {
        const a = args[0](env), b = args[1](env), t = args[2](env);
        const d = combine(b, a, (x, y) => x - y);
        const s = d === null ? null : combine(d, t, (x, y) => x * y);
        const r = s === null ? null : combine(a, s, (x, y) => x + y);
        if (r === null) { throw 0; }
        return r;
      };
    }
    if ((name === 'dot' || name === 'length') && args.length === (name === 'dot' ? 2 : 1)) {
      return env => {
        const a = args[0](env), b = name === 'dot' ? args[1](env) : a;
        const p = combine(a, b, (x, y) => x * y);
        if (p === null) { throw 0; }
        let sum = 0;
        for (let i = 0; i < sizeOf(p); ++i) { sum += component(p, i); }
        return name === 'dot' ? sum : Math.sqrt(sum);
      };
    }
    throw 0;
  };
  const postfix = () => {
    let value = primary();
    while (peek() === '.') {
      ++at;
      const letters = tokens[at++];
      if (!letters || letters.kind !== 'name' || letters.text.length > 4) { throw 0; }
      const indices = [];
      for (let i = 0; i < letters.text.length; ++i) {
        const index = swizzleIndex[letters.text[i]];
        if (index === undefined) { throw 0; }
        append(indices, index);
      }
      const inner = value;
      value = env => {
        const v = inner(env);
        if (typeof v === 'number') { throw 0; }
        for (let i = 0; i < indices.length; ++i) { if (indices[i] >= typedArrayLength(v)) { throw 0; } }
        if (indices.length === 1) { return v[indices[0]]; }
        const out = vec(indices.length);
        for (let i = 0; i < indices.length; ++i) { out[i] = v[indices[i]]; }
        return out;
      };
    }
    return value;
  };
  const unary = () => {
    if (peek() === '-') { ++at; const inner = unary(); return env => combine(0, inner(env), (x, y) => x - y); }
    if (peek() === '+') { ++at; return unary(); }
    return postfix();
  };
  const binary = (next, ops) => () => {
    let left = next();
    while (arrayIncludes(ops, peek())) {
      const op = tokens[at++].text;
      const right = next(), l = left;
      const f = op === '+' ? (x, y) => x + y : op === '-' ? (x, y) => x - y
              : op === '*' ? (x, y) => x * y : (x, y) => x / y;
      left = env => { const r = combine(l(env), right(env), f); if (r === null) { throw 0; } return r; };
    }
    return left;
  };
  expression = binary(binary(unary, ['*', '/']), ['+', '-']);
  const statements = [];
  try {
    while (peek() !== '}') {
      if (at >= tokens.length) { return null; }
      // [precision] type name = ...;  name[.swizzle] (=|op=) ...;
      let declared = null;
      if (peek() in vectorSize || peek() === 'highp' || peek() === 'mediump' || peek() === 'lowp') {
        if (!(peek() in vectorSize)) { ++at; }
        declared = vectorSize[tokens[at++].text];
      }
      const target = tokens[at++];
      if (!target || target.kind !== 'name') { return null; }
      let lane = -1;
      if (peek() === '.') {
        ++at;
        const letter = tokens[at++];
        if (!letter || letter.text.length !== 1 || !(letter.text in swizzleIndex)) { return null; }
        lane = swizzleIndex[letter.text];
      }
      const op = tokens[at++];
      if (!op || !(op.text === '=' || op.text === '+=' || op.text === '-=' || op.text === '*=' || op.text === '/=')) { return null; }
      const value = expression();
      take(';');
      const name = target.text;
      const operator = op.text;
      append(statements, env => {
        let v = value(env);
        if (operator !== '=') {
          const old = lane >= 0 ? env[name][lane] : env[name];
          const f = operator === '+=' ? (x, y) => x + y : operator === '-=' ? (x, y) => x - y
                  : operator === '*=' ? (x, y) => x * y : (x, y) => x / y;
          v = combine(old, v, f);
          if (v === null) { throw 0; }
        }
        if (lane >= 0) {
          const whole = env[name];
          if (whole === undefined || typeof whole === 'number' || typeof v !== 'number') { throw 0; }
          whole[lane] = v;
        } else {
          if (declared !== null && sizeOf(v) !== declared) { throw 0; }
          env[name] = v;
        }
      });
    }
  } catch (e) {
    if (e !== 0) { throw e; }
    return null;
  }
  return statements;
}
const kFloat = 0x1406, kUnsignedShort = 0x1403, kUnsignedByte = 0x1401;
const declaredNames = (source, pattern) => {
  const names = [];
  const text = withoutComments(source);
  let match;
  while ((match = regExpExec(pattern, text))) {
    append(names, plainRecord({name: match[2], size: vectorSize[match[1]] || 0}));
  }
  return names;
};
// What a linked program needs to draw, or null when it cannot be drawn here.
function drawableProgram(vertex, fragment) {
  const vertexMain = compileMain(vertex.source);
  const fragmentMain = compileMain(fragment.source);
  if (!vertexMain || !fragmentMain) { return null; }
  const varyings = declaredNames(vertex.source, /\b(?:varying|out)\s+(?:(?:lowp|mediump|highp)\s+)?(float|vec2|vec3|vec4)\s+(\w+)\s*;/g);
  const outputs = declaredNames(fragment.source, /\bout\s+(?:(?:lowp|mediump|highp)\s+)?(vec4)\s+(\w+)\s*;/g);
  return plainRecord({vertexMain, fragmentMain, varyings,
                      output: outputs.length ? outputs[0].name : 'gl_FragColor'});
}
// Runs `statements` over a fresh environment of `inputs` (name -> value).
function runMain(statements, inputs) {
  const env = objectCreate(null);
  const names = objectKeys(inputs);
  for (let i = 0; i < names.length; ++i) {
    const v = inputs[names[i]];
    if (typeof v === 'number') { env[names[i]] = v; continue; }
    const copy = vec(typedArrayLength(v));
    for (let k = 0; k < typedArrayLength(v); ++k) { copy[k] = v[k]; }
    env[names[i]] = copy;
  }
  for (let i = 0; i < statements.length; ++i) { statements[i](env); }
  return env;
}
const toByte = c => { c = c !== c ? 0 : mathMin(1, mathMax(0, c)); return mathRound(c * 255); };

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
    p.drawable = p.linked ? drawableProgram(vertex, fragment) : null;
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
    // Its own copy, for the draws (a size alone: zeros, up to 64 MiB).
    const size = NumberOf(buffer.size);
    // (Copied by index: a typed array made from another asks the other's
    // buffer for its constructor, which a page can replace.)
    let bytes = null;
    if (view) {
      const length = typedArrayLength(view);
      bytes = new Uint8ArrayOf(length);
      for (let i = 0; i < length; ++i) { bytes[i] = view[i]; }
    } else if (size >= 0 && size <= (64 << 20)) {
      bytes = new Uint8ArrayOf(size);
    }
    buffer.bytes = bytes;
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
  const pointers = [];
  define('vertexAttribPointer', (index, size, type, normalized, stride, offset) => {
    const i = attributeIndex(index, 'vertexAttribPointer');
    size = NumberOf(size);
    if (i >= 0 && (size < 1 || size > 4 || NumberOf(stride) < 0 || NumberOf(offset) < 0)) {
      callFunction(natives.setError, gl, INVALID_VALUE);
      return;
    }
    if (i >= 0) {
      pointers[i] = plainRecord({buffer: bound.buffers[constants.ARRAY_BUFFER] || null, size,
                                 type: NumberOf(type) >>> 0, stride: NumberOf(stride) >>> 0,
                                 offset: NumberOf(offset) >>> 0});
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
    // All its components, for the draws.
    const list = first !== null && typeof first === 'object' ? first : values;
    const count = mathMin(16, NumberOf(list.length) >>> 0);
    const all = new Float64ArrayOf(count);
    for (let i = 0; i < count; ++i) { all[i] = NumberOf(list[i]); }
    record.entry.values = all;
  });
  const uniformNames = ['uniform1f', 'uniform2f', 'uniform3f', 'uniform4f', 'uniform1i',
                        'uniform2i', 'uniform3i', 'uniform4i', 'uniform1fv', 'uniform2fv',
                        'uniform3fv', 'uniform4fv', 'uniform1iv', 'uniform2iv', 'uniform3iv',
                        'uniform4iv', 'uniformMatrix2fv', 'uniformMatrix3fv', 'uniformMatrix4fv'];
  for (let i = 0; i < uniformNames.length; ++i) { uniform(uniformNames[i]); }
  // The depth function is kept (the buffer has no depth to test).
  let depthFunction = constants.LESS;
  define('depthFunc', func => {
    func = NumberOf(func) >>> 0;
    if (func < constants.NEVER || func > constants.ALWAYS) {
      callFunction(natives.setError, gl, INVALID_ENUM);
      return;
    }
    depthFunction = func;
  });
  let viewport = null;
  define('viewport', (x, y, width, height) => {
    if (NumberOf(width) < 0 || NumberOf(height) < 0) {
      callFunction(natives.setError, gl, INVALID_VALUE);
      return;
    }
    viewport = [NumberOf(x) | 0, NumberOf(y) | 0, NumberOf(width) | 0, NumberOf(height) | 0];
  });
  // The program's inputs at vertex `index`: its attributes (from their
  // arrays, else (0, 0, 0, 1)) and uniforms (what the page set, else 0).
  const uniformInputs = p => {
    const inputs = objectCreate(null);
    for (let i = 0; i < p.uniforms.length; ++i) {
      const entry = p.uniforms[i];
      const size = vectorSize[typeNameOf(entry.type)] || 0;
      if (!size) { continue; }
      const values = entry.values;
      if (size === 1) { inputs[entry.name] = values ? values[0] || 0 : 0; continue; }
      const v = new Float64ArrayOf(size);
      for (let k = 0; values && k < size && k < typedArrayLength(values); ++k) { v[k] = values[k]; }
      inputs[entry.name] = v;
    }
    return inputs;
  };
  const attributeReader = (p, attribute, location) => {
    const size = vectorSize[typeNameOf(attribute.type)] || 0;
    if (!size) { return null; }
    const pointer = attributeArrays[location] === 1 ? pointers[location] : undefined;
    if (!pointer) {
      const constant = new Float64ArrayOf(size);
      if (size === 4) { constant[3] = 1; }
      return () => (size === 1 ? 0 : constant);
    }
    const bytes = pointer.buffer && pointer.buffer.bytes;
    if (!bytes || pointer.type !== kFloat || pointer.offset % 4 || pointer.stride % 4) { return null; }
    const floats = new Float32View(typedArrayBuffer(bytes), 0, mathFloor(typedArrayLength(bytes) / 4));
    const step = pointer.stride ? pointer.stride / 4 : pointer.size, base = pointer.offset / 4;
    return vertex => {
      const at = base + vertex * step;
      if (at + pointer.size > typedArrayLength(floats)) { return undefined; }
      const v = new Float64ArrayOf(size);
      if (size === 4) { v[3] = 1; }
      for (let k = 0; k < size && k < pointer.size; ++k) { v[k] = floats[at + k]; }
      return size === 1 ? v[0] : v;
    };
  };
  // Runs the draw; false when this program or these arrays cannot be drawn
  // here (nothing was drawn).
  const rasterise = (mode, indices) => {
    const p = bound.program && weakMapGet(objects, bound.program);
    if (!p || !p.linked || !p.drawable) { return false; }
    const size = callFunction(natives.bufferSize, gl);
    const width = size[0], height = size[1];
    const view = viewport || [0, 0, width, height];
    const uniforms = uniformInputs(p);
    const readers = [];
    for (let i = 0; i < p.attributes.length; ++i) {
      const reader = attributeReader(p, p.attributes[i], i);
      if (!reader) { return false; }
      append(readers, reader);
    }
    // Each vertex: window position, 1/w and its varyings.
    const vertices = [];
    for (let n = 0; n < indices.length; ++n) {
      const inputs = objectCreate(null);
      const names = objectKeys(uniforms);
      for (let i = 0; i < names.length; ++i) { inputs[names[i]] = uniforms[names[i]]; }
      for (let i = 0; i < readers.length; ++i) {
        const value = readers[i](indices[n]);
        if (value === undefined) { callFunction(natives.setError, gl, INVALID_OPERATION); return true; }
        inputs[p.attributes[i].name] = value;
      }
      const env = runMain(p.drawable.vertexMain, inputs);
      const position = env.gl_Position;
      if (!position || typeof position === 'number' || typedArrayLength(position) !== 4) { return false; }
      const w = position[3];
      const varyings = [];
      for (let i = 0; i < p.drawable.varyings.length; ++i) {
        const value = env[p.drawable.varyings[i].name];
        append(varyings, value === undefined ? 0 : value);
      }
      append(vertices, plainRecord({
        x: (position[0] / w + 1) * view[2] / 2 + view[0],
        y: (position[1] / w + 1) * view[3] / 2 + view[1],
        z: position[2] / w, w, varyings}));
    }
    const shade = (weights, corners, px, py) => {
      const inputs = objectCreate(null);
      const names = objectKeys(uniforms);
      for (let i = 0; i < names.length; ++i) { inputs[names[i]] = uniforms[names[i]]; }
      for (let v = 0; v < p.drawable.varyings.length; ++v) {
        let value = 0;
        for (let c = 0; c < corners.length; ++c) {
          value = combine(value, combine(corners[c].varyings[v], weights[c], (a, b) => a * b),
                          (a, b) => a + b);
        }
        inputs[p.drawable.varyings[v].name] = value;
      }
      const coord = new Float64ArrayOf(4);
      coord[0] = px + 0.5; coord[1] = py + 0.5; coord[3] = 1;
      inputs.gl_FragCoord = coord;
      const color = runMain(p.drawable.fragmentMain, inputs)[p.drawable.output];
      if (!color || typeof color === 'number' || typedArrayLength(color) !== 4) { throw 0; }
      return color;
    };
    // Perspective-correct weights of a window point's screen weights.
    const correct = (screen, corners) => {
      const weights = [];
      let sum = 0;
      for (let c = 0; c < corners.length; ++c) { const b = screen[c] / corners[c].w; append(weights, b); sum += b; }
      for (let c = 0; c < corners.length; ++c) { weights[c] /= sum; }
      return weights;
    };
    const triangle = (a, b, c) => {
      if (a.w <= 0 || b.w <= 0 || c.w <= 0) { return; }
      const area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      if (area === 0 || area !== area) { return; }
      const x0 = mathMax(0, mathFloor(mathMin(a.x, b.x, c.x))), x1 = mathMin(width - 1, mathFloor(mathMax(a.x, b.x, c.x)));
      const y0 = mathMax(0, mathFloor(mathMin(a.y, b.y, c.y))), y1 = mathMin(height - 1, mathFloor(mathMax(a.y, b.y, c.y)));
      const corners = [a, b, c];
      for (let py = y0; py <= y1; ++py) {
        let first = -1, pixels = null;
        const cy = py + 0.5;
        for (let px = x0; px <= x1; ++px) {
          const cx = px + 0.5;
          const wa = ((b.x - cx) * (c.y - cy) - (b.y - cy) * (c.x - cx)) / area;
          const wb = ((c.x - cx) * (a.y - cy) - (c.y - cy) * (a.x - cx)) / area;
          const wc = 1 - wa - wb;
          if (wa < 0 || wb < 0 || wc < 0) { if (first >= 0) { break; } continue; }
          if (first < 0) { first = px; pixels = new Uint8ArrayOf((x1 - px + 1) * 4); }
          const color = shade(correct([wa, wb, wc], corners), corners, px, py);
          const o = (px - first) * 4;
          for (let k = 0; k < 4; ++k) { pixels[o + k] = toByte(color[k]); }
          last = px;
        }
        if (first >= 0) {
          callFunction(natives.writeSpan, gl, first, py, new Uint8ArrayOf(typedArrayBuffer(pixels), 0, (last - first + 1) * 4));
        }
      }
    };
    let last = 0;
    const line = (a, b) => {
      if (a.w <= 0 || b.w <= 0) { return; }
      const steps = mathMax(1, mathRound(mathMax(mathAbs(b.x - a.x), mathAbs(b.y - a.y))));
      const corners = [a, b];
      for (let i = 0; i < steps; ++i) {
        const t = i / steps;
        const px = mathFloor(a.x + (b.x - a.x) * t), py = mathFloor(a.y + (b.y - a.y) * t);
        if (px < 0 || py < 0 || px >= width || py >= height) { continue; }
        const color = shade(correct([1 - t, t], corners), corners, px, py);
        const pixel = new Uint8ArrayOf(4);
        for (let k = 0; k < 4; ++k) { pixel[k] = toByte(color[k]); }
        callFunction(natives.writeSpan, gl, px, py, pixel);
      }
    };
    const v = vertices;
    switch (mode) {
      case 4: for (let i = 0; i + 2 < v.length; i += 3) { triangle(v[i], v[i + 1], v[i + 2]); } break;
      case 5: for (let i = 0; i + 2 < v.length; ++i) { triangle(v[i], v[i + 1], v[i + 2]); } break;
      case 6: for (let i = 1; i + 1 < v.length; ++i) { triangle(v[0], v[i], v[i + 1]); } break;
      case 1: for (let i = 0; i + 1 < v.length; i += 2) { line(v[i], v[i + 1]); } break;
      case 3: for (let i = 0; i + 1 < v.length; ++i) { line(v[i], v[i + 1]); } break;
      case 2: for (let i = 0; i + 1 < v.length; ++i) { line(v[i], v[i + 1]); }
              if (v.length > 2) { line(v[v.length - 1], v[0]); } break;
      default: return false;
    }
    return true;
  };
  // WEBGL_lose_context: the page loses its context and gets it back. A
  // lost context says so (isContextLost(), one CONTEXT_LOST_WEBGL error)
  // and draws nothing.
  let lost = false, lossReported = true;
  const nativeGetExtension = gl.getExtension, nativeGetError = gl.getError;
  define('getExtension', (...args) => {
    if (args.length === 0) { return callFunction(nativeGetExtension, gl); }
    // Converted once, as a DOMString (a symbol throws).
    const name = `${args[0]}`;
    const extension = callFunction(nativeGetExtension, gl, name);
    if (extension !== null && typeof extension === 'object' && name === 'WEBGL_lose_context') {
      defineData(extension, 'loseContext', () => { if (!lost) { lost = true; lossReported = false; } });
      defineData(extension, 'restoreContext', () => {
        if (!lost) { callFunction(natives.setError, gl, INVALID_OPERATION); return; }
        lost = false;
      });
    }
    return extension;
  });
  define('isContextLost', () => lost);
  define('getError', () => {
    if (!lossReported) { lossReported = true; return 0x9242; }
    return lost ? 0 : callFunction(nativeGetError, gl);
  });
  const tryDraw = (name, mode, indices) => {
    if (lost) { return; }
    let drawn = false;
    try {
      drawn = rasterise(NumberOf(mode) >>> 0, indices);
    } catch (e) {
      if (e !== 0) { throw e; }
    }
    if (!drawn) {
      callFunction(natives.setError, gl, INVALID_OPERATION);
      natives.warnNoDraw(name);
    }
  };
  const kMaxDrawVertices = 1 << 20;
  define('drawArrays', (mode, first, count) => {
    first = NumberOf(first) | 0;
    count = NumberOf(count) | 0;
    if (first < 0 || count < 0) { callFunction(natives.setError, gl, INVALID_VALUE); return; }
    if (count > kMaxDrawVertices) { callFunction(natives.setError, gl, INVALID_OPERATION); natives.warnNoDraw('drawArrays'); return; }
    const indices = new Float64ArrayOf(count);
    for (let i = 0; i < count; ++i) { indices[i] = first + i; }
    tryDraw('drawArrays', mode, indices);
  });
  define('drawElements', (mode, count, type, offset) => {
    count = NumberOf(count) | 0;
    offset = NumberOf(offset) | 0;
    type = NumberOf(type) >>> 0;
    const elements = bound.buffers[constants.ELEMENT_ARRAY_BUFFER];
    if (count < 0 || offset < 0) { callFunction(natives.setError, gl, INVALID_VALUE); return; }
    const width = type === kUnsignedShort ? 2 : type === kUnsignedByte ? 1 : 0;
    if (!width) { callFunction(natives.setError, gl, INVALID_ENUM); return; }
    const bytes = elements && elements.bytes;
    if (!bytes || offset % width || offset + count * width > typedArrayLength(bytes) || count > kMaxDrawVertices) {
      callFunction(natives.setError, gl, INVALID_OPERATION);
      return;
    }
    const indices = new Float64ArrayOf(count);
    for (let i = 0; i < count; ++i) {
      const at = offset + i * width;
      indices[i] = width === 2 ? bytes[at] | (bytes[at + 1] << 8) : bytes[at];
    }
    tryDraw('drawElements', mode, indices);
  });
};
natives.keep(decorate);
