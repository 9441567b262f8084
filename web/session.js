// The page's side of a lost WebGL context (see window_status.cpp): what it says, and
// the session it carries over a fresh start in the tab's session storage. The C side
// names each piece of the program's state once, with its address and type.
mergeInto(LibraryManager.library, {
  quarnelleShowStatus: function (text) {
    showStatus(UTF8ToString(text));
  },

  // Each piece of state: its name, address and type. The heap view of a type is
  // looked up each time: memory growth replaces the views. (Plain loops below:
  // emscripten's library processing mangles destructuring in for-of.)
  $quarnelleSession: {
    fields: [],
    view: function (field) {
      const heap = { i32: HEAP32, f32: HEAPF32, f64: HEAPF64, u8: HEAPU8 }[field.type];
      return { heap: heap, index: field.address / heap.BYTES_PER_ELEMENT };
    },
    read: function () {
      const s = {};
      for (const f of quarnelleSession.fields) {
        const v = quarnelleSession.view(f);
        s[f.name] = v.heap[v.index];
      }
      return s;
    },
  },

  quarnelleCarry__deps: ['$quarnelleSession'],
  quarnelleCarry: function (name, address, type) {
    quarnelleSession.fields.push({ name: UTF8ToString(name), address: address, type: UTF8ToString(type) });
  },

  quarnelleTakeOverSession__deps: ['$GLUT', '$quarnelleSession'],
  quarnelleTakeOverSession: function () {
    const saved = sessionStorage.getItem('quarnelle');
    if (!saved) return;
    sessionStorage.removeItem('quarnelle');
    const s = JSON.parse(saved);
    for (const f of quarnelleSession.fields) {
      const v = quarnelleSession.view(f);
      v.heap[v.index] = s[f.name];
    }
    GLUT.initTime = Date.now() - s.elapsed;
  },

  quarnelleSaveSessionAndRestart__deps: ['$GLUT', '$quarnelleSession'],
  quarnelleSaveSessionAndRestart: function () {
    const s = quarnelleSession.read();
    s.elapsed = Date.now() - GLUT.initTime;
    sessionStorage.setItem('quarnelle', JSON.stringify(s));
    location.reload();
  },

  quarnelleSetDisplayFunc__deps: ['$GLUT'],
  quarnelleSetDisplayFunc: function (callback) {
    GLUT.displayFunc = callback;
  },
});
