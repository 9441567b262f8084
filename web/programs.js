// The page's own WebGL programs (markers.js, text.js).
// Supplies: $quarnellePrograms, which makes them; jsProgramsReady, for frames.cpp.
// Each is made as soon as the context exists and linked in the background where the
// browser can (KHR_parallel_shader_compile); frames wait until all are ready
// (frames.cpp), instead of the page's main thread waiting for the shader compiler,
// which on a software renderer takes a good part of a second.
// Limits: without the extension the first frame waits for the compiler, as it would
// anyway.
// Depends on: WebGL 1.
mergeInto(LibraryManager.library, {
  $quarnellePrograms: {
    made: [],
    ready: false,

    // A program of the given sources, its attributes bound to locations in the order
    // given. Its uniforms' locations (`at`, by name) come once every program is ready,
    // before anything is drawn with them: asked for after a draw, they would wait for
    // it.
    make: function (gl, vertexSource, fragmentSource, attributes, uniforms) {
      const program = gl.createProgram();
      const stages = [[gl.VERTEX_SHADER, vertexSource], [gl.FRAGMENT_SHADER, fragmentSource]];
      for (const stage of stages) {
        const shader = gl.createShader(stage[0]);
        gl.shaderSource(shader, stage[1]);
        gl.compileShader(shader);
        gl.attachShader(program, shader);
      }
      attributes.forEach(function (name, i) { gl.bindAttribLocation(program, i, name); });
      gl.linkProgram(program);
      const made = { gl: gl, program: program, uniforms: uniforms, at: null };
      quarnellePrograms.made.push(made);
      quarnellePrograms.ready = false;
      return made;
    },
  },

  // Whether every program made is linked, and its uniforms found; asks the browser
  // only until they are.
  jsProgramsReady__deps: ['$quarnellePrograms'],
  jsProgramsReady: function () {
    const p = quarnellePrograms;
    if (!p.ready) {
      p.ready = p.made.every(function (m) {
        const parallel = m.gl.getExtension('KHR_parallel_shader_compile');
        return !parallel || m.gl.getProgramParameter(m.program, parallel.COMPLETION_STATUS_KHR);
      });
      if (p.ready) {
        for (const m of p.made) {
          m.at = {};
          for (const name of m.uniforms) m.at[name] = m.gl.getUniformLocation(m.program, name);
        }
      }
    }
    return p.ready ? 1 : 0;
  },
});
