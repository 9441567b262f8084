// The credits line's glyphs, drawn by a program of the page's own.
// Supplies: jsDrawText, for text.cpp: one draw of the one-pixel squares in one colour,
// at the middle of the depth range, as the GL emulation would draw them with glOrtho's
// -1 to 1 and its unlit program, but without that program, which the emulation would
// compile while the page waited (see programs.js).
// Limits: needs OES_vertex_array_object and the emulation's internals; without them
// text.cpp draws through the emulation.
// Depends on: emscripten's GL, emulation.js, programs.js.
mergeInto(LibraryManager.library, {
  $quarnelleText__deps: ['$Browser', '$quarnelleEmulation', '$quarnellePrograms'],
  $quarnelleText__postset: 'Browser.moduleContextCreatedCallbacks.push(function () { quarnelleText.setUp(); });',
  $quarnelleText: {
    gl: null,
    // Window coordinates to clip space, as glOrtho over the viewport does.
    vertexShader: [
      'attribute vec2 a_position;',
      'uniform vec4 u_viewport;',
      'void main()',
      '{',
      '  gl_Position = vec4((a_position - u_viewport.xy) / u_viewport.zw * 2.0 - 1.0, 0.0, 1.0);',
      '}',
    ].join('\n'),
    fragmentShader: 'precision mediump float;\nuniform vec4 u_colour;\nvoid main()\n{\n  gl_FragColor = u_colour;\n}\n',

    setUp: function () {
      const t = quarnelleText, gl = GLctx;
      const arrays = gl.getExtension('OES_vertex_array_object');
      if (!quarnelleEmulation.ready() || !arrays) {
        t.gl = { context: gl, usable: false };
        return;
      }
      const program = quarnellePrograms.make(gl, t.vertexShader, t.fragmentShader, ['a_position'],
        ['u_viewport', 'u_colour']);
      const squares = gl.createBuffer();
      const array = arrays.createVertexArrayOES();
      arrays.bindVertexArrayOES(array);
      gl.bindBuffer(gl.ARRAY_BUFFER, squares);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
      gl.enableVertexAttribArray(0);
      arrays.bindVertexArrayOES(null);
      gl.bindBuffer(gl.ARRAY_BUFFER, null);
      t.gl = { context: gl, usable: true, program: program, arrays: arrays, array: array, squares: squares };
    },
  },

  // Draws `count` vertices of squares (x, y pairs in window pixels) in the colour and
  // over the viewport given; says whether it could.
  jsDrawText__deps: ['$quarnelleText'],
  jsDrawText: function (squares, count, colour, viewport) {
    const t = quarnelleText.gl, gl = GLctx;
    if (!t || !t.usable || t.context !== gl) return 0;
    const at = t.program.at;
    gl.useProgram(t.program.program);
    gl.uniform4fv(at.u_viewport, Float32Array.from(HEAP32.subarray(viewport >> 2, (viewport >> 2) + 4)));
    gl.uniform4fv(at.u_colour, HEAPF32.subarray(colour >> 2, (colour >> 2) + 4));
    gl.bindBuffer(gl.ARRAY_BUFFER, t.squares);
    gl.bufferData(gl.ARRAY_BUFFER, HEAPF32.subarray(squares >> 2, (squares >> 2) + count * 2), gl.STREAM_DRAW);
    t.arrays.bindVertexArrayOES(t.array);
    gl.drawArrays(gl.TRIANGLES, 0, count);
    t.arrays.bindVertexArrayOES(null);
    quarnelleEmulation.handBack(gl);
    return 1;
  },
});
