// The page's own code, outside any browser: its emscripten glue and wasm (build/web) in
// a JavaScript shell, Debian's jsc (WebKitGTK's JavaScriptCore) or node (V8), with the
// browser stubbed (a canvas whose WebGL 2 context draws nothing) and frames driven by
// hand. Prints one line of JSON: the frames run, and each fault the page's own guard
// reported (the frame, the call, the error). tools/wasm-traps runs it in fresh
// processes and counts. A tool for a report to WebKit, not a test.
// usage: jsc [JSC OPTIONS] tools/wasm-traps.js -- PAGE-FOLDER [FRAMES]
//        node tools/wasm-traps.js PAGE-FOLDER [FRAMES]
/* global print, readFile, load, sleepSeconds */
const shellArguments = typeof process === 'object' ? process.argv.slice(2) : arguments;
(function (args) {
  const inNode = typeof process === 'object' && !!process.versions && !!process.versions.node;
  const folder = args[0];
  const frames = Number(args[1] || 500);
  // Milliseconds between frames, as a browser leaves them: the engine's compiler threads
  // finish their work meanwhile, not only while a frame runs.
  const pause = Number(args[2] || 0);
  const wait = (ms) => {
    if (!ms) return;
    if (inNode) Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, ms);
    else sleepSeconds(ms / 1000);
  };
  const say = inNode ? (line) => console.log(line) : print;
  const bytes = inNode ? require('fs').readFileSync(`${folder}/quarnelle.wasm`)
    : new Uint8Array(readFile(`${folder}/quarnelle.wasm`, 'binary'));
  // In node, the glue runs in a context of its own, where it finds no node to run in.
  const world = inNode ? require('vm').createContext({ console, WebAssembly, Date, Math }) : globalThis;
  const run = inNode ? (path) => require('vm').runInContext(require('fs').readFileSync(path, 'utf8'), world, path)
    : load;

  // A WebGL 2 context that answers what the page asks and draws nothing: its programs'
  // uniforms are those their shaders declare, so that the page sends them all.
  const object = () => ({});
  const uniformsOf = (program) => program.shaders.flatMap((shader) =>
    [...shader.source.matchAll(/uniform (\w+) (\w+);/g)].map(([, type, name]) => ({ name, size: 1, type })));
  const answers = {
    createShader: () => ({ source: '' }),
    shaderSource: (shader, source) => { shader.source = source; },
    createProgram: () => ({ shaders: [] }),
    attachShader: (program, shader) => { program.shaders.push(shader); },
    getActiveUniform: (program, i) => uniformsOf(program)[i],
    getUniformLocation: (program, name) => ({ name }),
    getContextAttributes: () => ({ alpha: false, depth: true, stencil: false, antialias: false }),
    getSupportedExtensions: () => [],
    getExtension: () => null,
    getParameter: (name) => (name === 0x0D3A ? new Int32Array([16384, 16384]) : 0),
    getProgramParameter: (program, name) => (name === 0x8B86 ? uniformsOf(program).length : true),
    getShaderParameter: () => true,
    getSyncParameter: () => 0x9119, // SIGNALED
    getError: () => 0,
    isContextLost: () => false,
    createBuffer: object, createVertexArray: object, fenceSync: object,
  };
  // Each call the page makes of it, counted by name.
  const calls = {};
  const gl = new Proxy({ drawingBufferWidth: 640, drawingBufferHeight: 480 }, {
    get: (target, name) => {
      if (name in target) return target[name];
      const answer = answers[name] || (() => undefined);
      return (...a) => {
        calls[name] = (calls[name] || 0) + 1;
        return answer(...a);
      };
    },
  });
  const nothing = () => {};
  const canvas = {
    width: 640, height: 480, style: {}, addEventListener: nothing,
    getBoundingClientRect: () => ({ left: 0, top: 0, width: 640, height: 480 }),
    getContext: (type) => (type === 'webgl2' ? gl : null),
  };
  let pending = [];
  const stubs = {
    window: null, devicePixelRatio: 1, addEventListener: nothing,
    document: { hidden: false, querySelector: () => canvas, addEventListener: nothing, getElementById: () => canvas },
    matchMedia: () => ({ matches: false, addEventListener: nothing }),
    requestAnimationFrame: (callback) => pending.push(callback),
    IntersectionObserver: class { observe() {} },
    WebGLRenderingContext: class {},
    WebGL2RenderingContext: class {},
  };
  for (const [name, value] of Object.entries(stubs)) world[name] = value;
  world.window = world;

  let frame = 0;
  const faults = [];
  let stopped = false;
  const Module = world.Module = {
    noInitialRun: true,
    wasmBinary: bytes,
    print: nothing, printErr: nothing,
    onKeyButton: nothing, onStateChanged: nothing, focusInViewer: () => true,
    onContextLost: nothing, onContextRestored: nothing, onNoWebGL2: () => { throw new Error('no WebGL 2'); },
    onProgramsRejected: (log) => { throw new Error(`shaders rejected: ${log}`); },
    onFault: (call, error, stops) => {
      faults.push({ frame, call, error });
      stopped = stops;
    },
    onRuntimeInitialized: () => {
      try {
        Module.callMain([]);
      } catch (e) {
        if (!(e && e.name === 'ExitStatus')) throw e;
      }
      for (; frame < frames && !stopped; frame++) {
        wait(pause);
        const now = pending;
        pending = [];
        for (const callback of now) {
          try {
            callback(frame * 16);
          } catch (e) { // a build without the guard
            faults.push({ frame, call: 'an animation frame, unguarded', error: String(e) });
          }
        }
      }
      say(JSON.stringify({ engine: inNode ? `node ${process.versions.node}` : 'jsc', frames: frame,
        drawn: calls.clear || 0, uniforms: calls.uniform4fv || 0, faults }));
    },
  };
  run(`${folder}/quarnelle.js`);
})(shellArguments);
