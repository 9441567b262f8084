// The sphere markers of a frame, drawn by instancing.
// Supplies: jsMarkersInstanced, jsMarkerGeometry, jsMarkerBatch, jsRecordMarker and
// jsDrawMarkers, for marker_cache.cpp.
// Each marker's placement is recorded as the frame goes (its modelview, and the normal
// matrix the GL emulation would give it), and all of them are drawn with one instanced
// draw per batch of the marker's geometry: a handful of WebGL calls a frame, where a
// draw per batch per marker takes dozens per marker through the emulation. The shader
// lights as the emulation's own fixed-function shader does, line for line (GL 1.1's
// light with colour tracking: the batch's colour is the ambient and diffuse material),
// with the light, the material and the projection read from the emulation
// (emulation.js), so that the pixels are the same as drawn marker by marker.
// Limits: needs WebGL 1's ANGLE_instanced_arrays and OES_vertex_array_object, nine
// vertex attributes and the emulation's internals; without them marker_cache.cpp draws
// each marker at once. The GL emulation runs on WebGL 1 only, so WebGL 2's own
// instancing is not at hand.
// Depends on: emscripten's GL, emulation.js, programs.js.
// (Plain loops: emscripten's library processing mangles destructuring.)
mergeInto(LibraryManager.library, {
  $quarnelleMarkers__deps: ['$Browser', '$quarnelleEmulation', '$quarnellePrograms'],
  $quarnelleMarkers__postset: 'Browser.moduleContextCreatedCallbacks.push(function () { quarnelleMarkers.setUp(); });',
  $quarnelleMarkers: {
    // The geometry: one GL buffer of vertices, one of indices, a batch per colour.
    geometry: null,
    batches: [],
    // Placements recorded since the last draw: 16 floats of modelview and 9 of
    // normal matrix each; and the GL state they were recorded in, which they are
    // drawn in (the frame changes the projection and lighting before it draws
    // anything else).
    perMarker: 25,
    placements: null,
    count: 0,
    state: null,
    projectionVersion: -1,
    // Per context: the program, its locations, the extensions and the vertex arrays.
    gl: null,
    arrays: null,
    sent: {},

    vertexShader: [
      'attribute vec4 a_position;',
      'attribute vec3 a_normal;',
      'attribute vec4 a_modelView0, a_modelView1, a_modelView2, a_modelView3;',
      'attribute vec3 a_normalMatrix0, a_normalMatrix1, a_normalMatrix2;',
      'uniform mat4 u_projection;',
      'uniform bool u_lit;',
      'uniform vec4 u_colour;',
      'uniform vec4 u_lightModelAmbient;',
      'uniform vec4 u_materialSpecular;',
      'uniform float u_materialShininess;',
      'uniform vec4 u_materialEmission;',
      'uniform vec4 u_lightAmbient0;',
      'uniform vec4 u_lightDiffuse0;',
      'uniform vec4 u_lightSpecular0;',
      'uniform vec4 u_lightPosition0;',
      'varying vec4 v_color;',
      'void main()',
      '{',
      '  mat4 modelView = mat4(a_modelView0, a_modelView1, a_modelView2, a_modelView3);',
      '  mat3 normalMatrix = mat3(a_normalMatrix0, a_normalMatrix1, a_normalMatrix2);',
      '  vec4 ecPosition = modelView * a_position;',
      '  gl_Position = u_projection * ecPosition;',
      '  v_color = u_colour;',
      '  if (u_lit) {',
      '    vec3 ecNormal = normalize(normalMatrix * a_normal);',
      '    v_color.w = u_colour.w;',
      '    v_color.xyz = u_materialEmission.xyz;',
      '    v_color.xyz += u_lightModelAmbient.xyz * u_colour.xyz;',
      '    vec3 lightDirection = normalize(u_lightPosition0).xyz;',
      '    vec3 halfVector = normalize(lightDirection + vec3(0,0,1));',
      '    vec3 ambient = u_lightAmbient0.xyz * u_colour.xyz;',
      '    float diffuseI = max(dot(ecNormal, lightDirection), 0.0);',
      '    float specularI = max(dot(ecNormal, halfVector), 0.0);',
      '    vec3 diffuse = diffuseI * u_lightDiffuse0.xyz * u_colour.xyz;',
      '    specularI = (diffuseI > 0.0 && specularI > 0.0) ? exp(u_materialShininess * log(specularI)) : 0.0;',
      '    vec3 specular = specularI * u_lightSpecular0.xyz * u_materialSpecular.xyz;',
      '    v_color.xyz += ambient + diffuse + specular;',
      '    v_color = clamp(v_color, 0.0, 1.0);',
      '  }',
      '}',
    ].join('\n'),
    fragmentShader: 'precision mediump float;\nvarying vec4 v_color;\nvoid main()\n{\n  gl_FragColor = v_color;\n}\n',
    uniforms: ['u_projection', 'u_lit', 'u_colour', 'u_lightModelAmbient', 'u_materialSpecular',
      'u_materialShininess', 'u_materialEmission', 'u_lightAmbient0', 'u_lightDiffuse0', 'u_lightSpecular0',
      'u_lightPosition0'],
    // Attribute locations: the vertex's two, then the placement's seven.
    attributes: ['a_position', 'a_normal', 'a_modelView0', 'a_modelView1', 'a_modelView2', 'a_modelView3',
      'a_normalMatrix0', 'a_normalMatrix1', 'a_normalMatrix2'],

    // The program and what it needs, once per context, from the context's creation
    // on; not usable where instancing is not to be had.
    setUp: function () {
      const m = quarnelleMarkers;
      if (m.gl && m.gl.context === GLctx) return m.gl;
      m.arrays = null;
      m.sent = {};
      const gl = GLctx;
      const instancing = gl.getExtension('ANGLE_instanced_arrays');
      const arrays = gl.getExtension('OES_vertex_array_object');
      if (!quarnelleEmulation.ready() || !instancing || !arrays ||
          gl.getParameter(gl.MAX_VERTEX_ATTRIBS) < m.attributes.length) {
        m.gl = { context: gl, usable: false };
        return m.gl;
      }
      const program = quarnellePrograms.make(gl, m.vertexShader, m.fragmentShader, m.attributes, m.uniforms);
      m.gl = {
        context: gl, usable: true, program: program, instancing: instancing,
        vertexArrays: arrays, placements: gl.createBuffer(),
      };
      m.placements = m.placements || new Float32Array(m.perMarker * 128);
      return m.gl;
    },

    // A vertex array per batch: its vertices from where the batch starts, and the
    // placements, one per instance.
    makeArrays: function () {
      const m = quarnelleMarkers, s = m.gl, gl = GLctx, g = m.geometry;
      return m.batches.map(function (batch) {
        const array = s.vertexArrays.createVertexArrayOES();
        s.vertexArrays.bindVertexArrayOES(array);
        gl.bindBuffer(gl.ARRAY_BUFFER, quarnelleEmulation.buffer(g.vertices));
        gl.vertexAttribPointer(0, 3, gl.FLOAT, false, g.stride, batch.vertexOffset + g.position);
        gl.vertexAttribPointer(1, 3, gl.FLOAT, false, g.stride, batch.vertexOffset + g.normal);
        gl.enableVertexAttribArray(0);
        gl.enableVertexAttribArray(1);
        gl.bindBuffer(gl.ARRAY_BUFFER, s.placements);
        const stride = m.perMarker * 4;
        for (let i = 0; i < 7; i++) {
          const at = 2 + i;
          const column = i < 4 ? [4, i * 16] : [3, 64 + (i - 4) * 12];
          gl.vertexAttribPointer(at, column[0], gl.FLOAT, false, stride, column[1]);
          gl.enableVertexAttribArray(at);
          s.instancing.vertexAttribDivisorANGLE(at, 1);
        }
        gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, quarnelleEmulation.buffer(g.indices));
        return array;
      });
    },

    // A uniform sent only when its value changed since it was last sent.
    send: function (name, value) {
      const m = quarnelleMarkers, gl = GLctx, at = m.gl.program.at[name];
      const last = m.sent[name];
      if (typeof value === 'number') {
        if (last === value) return;
        m.sent[name] = value;
        gl.uniform1f(at, value);
        return;
      }
      if (last && last.length === value.length && last.every(function (v, i) { return v === value[i]; })) return;
      m.sent[name] = Array.from(value);
      if (value.length === 16) gl.uniformMatrix4fv(at, false, value);
      else gl.uniform4fv(at, value);
    },

    draw: function () {
      const m = quarnelleMarkers, s = m.gl, gl = GLctx;
      if (!m.count) return;
      if (!m.arrays) {
        m.arrays = m.makeArrays();
        s.vertexArrays.bindVertexArrayOES(null);
      }
      gl.bindBuffer(gl.ARRAY_BUFFER, s.placements);
      gl.bufferData(gl.ARRAY_BUFFER, m.placements.subarray(0, m.count * m.perMarker), gl.STREAM_DRAW);
      gl.useProgram(s.program.program);
      for (const name in m.state) m.send(name, m.state[name]);
      m.batches.forEach(function (batch, i) {
        s.vertexArrays.bindVertexArrayOES(m.arrays[i]);
        m.send('u_colour', batch.colour);
        s.instancing.drawElementsInstancedANGLE(batch.mode, batch.count, gl.UNSIGNED_SHORT, batch.indexOffset, m.count);
      });
      s.vertexArrays.bindVertexArrayOES(null);
      m.count = 0;
      quarnelleEmulation.handBack(gl);
    },
  },

  // Whether markers are recorded and drawn by instancing in this context.
  jsMarkersInstanced__deps: ['$quarnelleMarkers'],
  jsMarkersInstanced: function () {
    return quarnelleMarkers.setUp().usable ? 1 : 0;
  },

  // The marker's geometry anew: its buffers and the layout of a vertex, then each
  // batch through jsMarkerBatch.
  jsMarkerGeometry__deps: ['$quarnelleMarkers'],
  jsMarkerGeometry: function (vertices, indices, stride, position, normal) {
    const m = quarnelleMarkers;
    m.geometry = { vertices: vertices, indices: indices, stride: stride, position: position, normal: normal };
    m.batches = [];
    m.arrays = null;
  },

  jsMarkerBatch__deps: ['$quarnelleMarkers'],
  jsMarkerBatch: function (mode, colour, count, indexOffset, vertexOffset) {
    quarnelleMarkers.batches.push({
      mode: mode, colour: HEAPF32.slice(colour >> 2, (colour >> 2) + 4), count: count,
      indexOffset: indexOffset, vertexOffset: vertexOffset,
    });
  },

  // One marker where the modelview puts it now.
  jsRecordMarker__deps: ['$quarnelleMarkers'],
  jsRecordMarker: function () {
    const m = quarnelleMarkers, e = quarnelleEmulation;
    const lit = e.lit();
    if (m.count && (lit !== m.state.u_lit || e.projectionVersion() !== m.projectionVersion)) m.draw();
    if (!m.count) {
      m.projectionVersion = e.projectionVersion();
      m.state = Object.assign({ u_projection: Array.from(e.projection()), u_lit: lit }, e.lighting());
    }
    if ((m.count + 1) * m.perMarker > m.placements.length) {
      const more = new Float32Array(m.placements.length * 2);
      more.set(m.placements);
      m.placements = more;
    }
    const at = m.count * m.perMarker;
    m.placements.set(e.modelview(), at);
    e.normalMatrixInto(m.placements.subarray(at + 16, at + 25));
    m.count++;
  },

  // Every marker recorded and not yet drawn.
  jsDrawMarkers__deps: ['$quarnelleMarkers'],
  jsDrawMarkers: function () {
    quarnelleMarkers.draw();
  },
});
