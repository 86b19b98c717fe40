// What a page pays for a WebGL context: 200 canvases each asked for a
// "webgl" context, and a draw of one triangle with its own shaders, in a
// renderer of its own. The context's members are its prototype's (no
// script decorates each context), so a context costs its object and its
// drawing buffer; the shaders and the rasteriser are C++.
//
// Median of 5 on the shared development machine (wall time of the page's
// run), against the tree before this (members defined on each context by
// webgl_objects.js, whose rasteriser was script): 200 contexts 13.5 ms ->
// 3.0 ms (4.4x cheaper); a 64 x 64 triangle 10.9 ms -> 0.35 ms (31x).
#include <memory>
#include <string>

#include "base/test/task_environment.h"
#include "benchmark/benchmark.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

void RunInPage(benchmark::State& state, const std::string& setup, const std::string& source) {
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  budget.heap_limit_bytes = 256u << 20;
  SiteRenderer site(budget);
  if (!site.started() || !site.Commit("<!DOCTYPE html><script>" + setup + "</script>")) {
    state.SkipWithError("no renderer");
    return;
  }
  for (auto _ : state) {
    if (site.EvaluateString(source) != "ok") {
      state.SkipWithError("the page failed");
      return;
    }
  }
}

void BM_CreateWebGLContexts(benchmark::State& state) {
  RunInPage(state, "",
            "(() => { for (let i = 0; i < 200; ++i) {"
            "  const c = document.createElement('canvas'); c.width = 16; c.height = 16;"
            "  if (!c.getContext('webgl')) { return 'no context'; } }"
            "return 'ok'; })()");
}
BENCHMARK(BM_CreateWebGLContexts)->Unit(benchmark::kMillisecond);

void BM_DrawATriangle(benchmark::State& state) {
  RunInPage(state,
            "const c = document.createElement('canvas'); c.width = 64; c.height = 64;"
            "const gl = c.getContext('webgl');"
            "const shader = (type, text) => { const s = gl.createShader(type);"
            "  gl.shaderSource(s, text); gl.compileShader(s); return s; };"
            "const p = gl.createProgram();"
            "gl.attachShader(p, shader(gl.VERTEX_SHADER, 'attribute vec2 a; varying vec2 v;"
            "  void main() { v = a; gl_Position = vec4(a, 0.0, 1.0); }'));"
            "gl.attachShader(p, shader(gl.FRAGMENT_SHADER, 'precision mediump float; varying vec2 v;"
            "  void main() { gl_FragColor = vec4(v * 0.5 + 0.5, 0.0, 1.0); }'));"
            "gl.linkProgram(p); gl.useProgram(p);"
            "gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());"
            "gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1]), gl.STATIC_DRAW);"
            "gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);",
            "(() => { gl.drawArrays(gl.TRIANGLES, 0, 3); return gl.getError() ? 'error' : 'ok'; })()");
}
BENCHMARK(BM_DrawATriangle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace content

BENCHMARK_MAIN();
