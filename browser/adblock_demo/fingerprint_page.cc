#include "browser/adblock_demo/fingerprint_page.h"

namespace talvex_demo {

// Each reading is guarded: an interface the renderer lacks reads as
// "none" instead of stopping the script.
const char kFingerprintPage[] = R"(<!doctype html>
<html><head><title>Fingerprint</title></head><body>
<canvas id="scene" width="220" height="60"></canvas>
<script>
const readings = {};
const read = (name, fn) => { try { readings[name] = fn(); } catch (e) { readings[name] = 'none'; } };
const hash = text => {
  let h = 2166136261;
  for (let i = 0; i < text.length; ++i) h = Math.imul(h ^ text.charCodeAt(i), 16777619) >>> 0;
  return h.toString(16).padStart(8, '0');
};
read('userAgent', () => navigator.userAgent);
read('languages', () => navigator.languages.join(','));
read('cores', () => navigator.hardwareConcurrency);
read('memory', () => navigator.deviceMemory);
read('keyboard', () => navigator.keyboard === null ? 'null' : typeof navigator.keyboard);
read('plugins', () => Array.from(navigator.plugins).map(p => p.name).join('|'));
read('mimeTypes', () => Array.from(navigator.mimeTypes).map(m => m.type).join('|'));
read('screen', () => [screen.width, screen.height, screen.availWidth, screen.availHeight,
                      screen.colorDepth, window.outerWidth, window.outerHeight,
                      window.screenX, window.screenY].join(','));
read('fonts', () => ['Arial', 'DejaVu Sans', 'Calibri', 'Helvetica Neue', 'Menlo', 'Gill Sans',
                     'Segoe UI Light', 'Comic Sans MS', 'Liberation Serif', 'Noto Sans']
    .filter(name => document.fonts.check('12px "' + name + '"')).join('|'));
read('canvas', () => {
  const canvas = document.getElementById('scene');
  const ctx = canvas.getContext('2d');
  const gradient = ctx.createLinearGradient(0, 0, 220, 0);
  gradient.addColorStop(0, '#f60');
  gradient.addColorStop(1, 'rgba(0, 80, 200, 0.8)');
  ctx.fillStyle = gradient;
  ctx.fillRect(4, 4, 150, 40);
  ctx.font = '18px Arial';
  ctx.fillStyle = '#069';
  ctx.fillText('Cwm fjordbank glyphs vext quiz', 6, 30);
  ctx.strokeStyle = 'rgba(102, 204, 0, 0.7)';
  ctx.lineWidth = 3;
  ctx.beginPath();
  ctx.arc(180, 30, 20, 0, Math.PI * 2, true);
  ctx.closePath();
  ctx.stroke();
  return hash(canvas.toDataURL());
});
read('imageData', () => hash(Array.from(document.getElementById('scene').getContext('2d')
                                  .getImageData(0, 0, 220, 60).data).join(',')));
read('textWidth', () => document.getElementById('scene').getContext('2d')
                             .measureText('Cwm fjordbank').width.toFixed(3));
read('inPath', () => document.getElementById('scene').getContext('2d').isPointInPath(180, 30));
read('webgl', () => {
  const gl = document.createElement('canvas').getContext('webgl');
  const debug = gl.getExtension('WEBGL_debug_renderer_info');
  gl.clearColor(0.2, 0.4, 0.6, 1);
  gl.enable(gl.SCISSOR_TEST);
  gl.scissor(0, 0, 2, 2);
  gl.clear(gl.COLOR_BUFFER_BIT);
  const pixel = new Uint8Array(4);
  gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
  return [gl.getParameter(gl.VERSION), gl.getParameter(debug.UNMASKED_VENDOR_WEBGL),
          gl.getParameter(debug.UNMASKED_RENDERER_WEBGL), gl.getParameter(gl.MAX_TEXTURE_SIZE),
          gl.getSupportedExtensions().length, Array.from(pixel).join(':')].join('|');
});
read('webgl2', () => {
  const gl = document.createElement('canvas').getContext('webgl2');
  return [gl.getParameter(gl.VERSION), gl.getParameter(gl.MAX_VERTEX_UNIFORM_COMPONENTS),
          gl.getParameter(gl.MAX_COMBINED_FRAGMENT_UNIFORM_COMPONENTS)].join('|');
});
// The browser's fingerprint check reads the same as the page's report.
let handOver;
window.fingerprintReport = new Promise(resolve => { handOver = resolve; });
const finish = () => {
  const summary = JSON.stringify(readings);
  console.error('fingerprint ' + hash(summary) + ' ' + summary);
  const sources = {};
  for (const name of Object.keys(readings)) sources[name] = String(readings[name]);
  handOver({page: {id: hash(summary), sources, errors: []}});
};
const devices = navigator.mediaDevices ? navigator.mediaDevices.enumerateDevices()
                                        : Promise.resolve([]);
devices.then(list => { readings.devices = list.map(d => d.kind + ':' + d.deviceId).join('|'); },
             () => { readings.devices = 'none'; });
try {
  const audio = new OfflineAudioContext(1, 5000, 44100);
  const oscillator = audio.createOscillator();
  oscillator.type = 'triangle';
  oscillator.frequency.value = 10000;
  const compressor = audio.createDynamicsCompressor();
  oscillator.connect(compressor);
  compressor.connect(audio.destination);
  oscillator.start(0);
  audio.startRendering().then(buffer => {
    const samples = buffer.getChannelData(0);
    let sum = 0;
    for (let i = 4500; i < 5000; ++i) sum += Math.abs(samples[i]);
    readings.audio = sum.toFixed(9);
    finish();
  }, () => { readings.audio = 'none'; finish(); });
} catch (e) {
  readings.audio = 'none';
  finish();
}
</script></body></html>
)";

}  // namespace talvex_demo
