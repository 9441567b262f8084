// emscripten's legacy GL emulation, as the page's own drawing (markers.js, text.js)
// reads it and hands it back: the one place that names its internals.
// Supplies: $quarnelleEmulation, for the page's own drawing; and a fix of the
// emulation's own: it gives each new shader's colour input its default even when the
// shader has none, at index -1, which WebGL ignores and Firefox and WebKit report as
// a WebGL error each time, so the context leaves such calls out.
// Limits: written for the emulation of emscripten 3.1.6 (Debian 12's), whose internals
// are no API: GLEmulation's light and material, GLImmediate's matrices, their
// versions and gl-matrix, the program and buffers it believes are bound. As the
// context is made, each is checked; where one is missing (another emscripten), the
// page says so on the console and draws each marker at once, through the emulation.
// Depends on: emscripten's GL, GLEmulation and GLImmediate.
mergeInto(LibraryManager.library, {
  $quarnelleEmulation__deps: ['$GL', '$GLEmulation', '$GLImmediate', '$Browser'],
  $quarnelleEmulation__postset: 'Browser.moduleContextCreatedCallbacks.push(function () { quarnelleEmulation.ready(); });',
  $quarnelleEmulation: {
    writtenFor: '3.1.6',
    builtWith: '{{{ EMSCRIPTEN_VERSION }}}',
    context: null,
    usable: false,

    // Each internal the page reads, by where it is.
    internals: function () {
      const e = GLEmulation, i = GLImmediate;
      return {
        'GLEmulation.lightingEnabled': typeof e.lightingEnabled === 'boolean',
        'GLEmulation.lightEnabled': Array.isArray(e.lightEnabled),
        'GLEmulation.lightModelAmbient': !!e.lightModelAmbient && e.lightModelAmbient.length === 4,
        'GLEmulation.materialSpecular': !!e.materialSpecular && e.materialSpecular.length === 4,
        'GLEmulation.materialShininess': !!e.materialShininess && e.materialShininess.length === 1,
        'GLEmulation.materialEmission': !!e.materialEmission && e.materialEmission.length === 4,
        'GLEmulation.lightAmbient': Array.isArray(e.lightAmbient),
        'GLEmulation.lightDiffuse': Array.isArray(e.lightDiffuse),
        'GLEmulation.lightSpecular': Array.isArray(e.lightSpecular),
        'GLEmulation.lightPosition': Array.isArray(e.lightPosition),
        'GLImmediate.matrix': Array.isArray(i.matrix) && i.matrix.length >= 2,
        'GLImmediate.matrixVersion': Array.isArray(i.matrixVersion),
        'GLImmediate.matrixLib.mat4': !!i.matrixLib && !!i.matrixLib.mat4 &&
          ['create', 'set', 'inverse', 'transpose', 'toMat3'].every(function (f) {
            return typeof i.matrixLib.mat4[f] === 'function';
          }),
        'GLImmediate.fixedFunctionProgram': 'fixedFunctionProgram' in i,
        'GLImmediate.lastArrayBuffer': 'lastArrayBuffer' in i,
        'GL.programs': Array.isArray(GL.programs),
        'GL.buffers': Array.isArray(GL.buffers),
      };
    },

    // Once per context: the fix, and whether the page's own drawing can read the
    // emulation.
    ready: function () {
      const q = quarnelleEmulation, gl = GLctx;
      if (q.context === gl) return q.usable;
      q.context = gl;
      const setVertexAttrib = gl.vertexAttrib4fv;
      gl.vertexAttrib4fv = function (index, values) {
        if (index >= 0) setVertexAttrib.call(this, index, values);
      };
      const internals = q.internals();
      const missing = Object.keys(internals).filter(function (name) { return !internals[name]; });
      q.usable = missing.length === 0;
      if (!q.usable)
        console.warn('Quarnelle: this GL emulation (emscripten ' + q.builtWith + ', written for ' + q.writtenFor +
                     ') lacks ' + missing.join(', ') + '; markers are drawn one at a time.');
      return q.usable;
    },

    // Whether lighting, and light 0, are on.
    lit: function () {
      return GLEmulation.lightingEnabled && GLEmulation.lightEnabled[0] ? 1 : 0;
    },
    modelview: function () { return GLImmediate.matrix[0]; },
    projection: function () { return GLImmediate.matrix[1]; },
    // Changes whenever the projection does.
    projectionVersion: function () { return GLImmediate.matrixVersion[1]; },
    // Light 0 and the front material as the emulation's shader takes them.
    lighting: function () {
      const e = GLEmulation;
      return {
        u_lightModelAmbient: Array.from(e.lightModelAmbient),
        u_materialSpecular: Array.from(e.materialSpecular),
        u_materialShininess: e.materialShininess[0],
        u_materialEmission: Array.from(e.materialEmission),
        u_lightAmbient0: Array.from(e.lightAmbient[0]),
        u_lightDiffuse0: Array.from(e.lightDiffuse[0]),
        u_lightSpecular0: Array.from(e.lightSpecular[0]),
        u_lightPosition0: Array.from(e.lightPosition[0]),
      };
    },
    // The normal matrix of the modelview, as the emulation makes it for each draw,
    // into a 3x3 array.
    scratch: null,
    normalMatrixInto: function (out) {
      const mat4 = GLImmediate.matrixLib.mat4, q = quarnelleEmulation;
      q.scratch = q.scratch || mat4.create();
      mat4.set(GLImmediate.matrix[0], q.scratch);
      mat4.inverse(q.scratch);
      mat4.transpose(q.scratch);
      mat4.toMat3(q.scratch, out);
    },
    // The WebGL buffer behind a GL buffer name.
    buffer: function (name) { return GL.buffers[name]; },
    // After drawing with a program of the page's own, gives the emulation back the
    // program and the buffer it believes are bound: it binds its own program again,
    // and its buffer of the moment unless the program has one bound.
    handBack: function (gl) {
      GLImmediate.fixedFunctionProgram = 0;
      if (GL.currProgram) gl.useProgram(GL.programs[GL.currProgram]); // 0 or unset: none
      if (gl.currentArrayBufferBinding) gl.bindBuffer(gl.ARRAY_BUFFER, GL.buffers[gl.currentArrayBufferBinding]);
      else GLImmediate.lastArrayBuffer = null;
    },
  },
});
