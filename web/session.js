// The page's side of the program's state (see window_status.cpp and keys.cpp): what
// it says of a lost WebGL context, the session it carries over a fresh start in the
// tab's session storage, and the state it shows in words. The C side names each
// piece of the state once, with its address and type.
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

  quarnelleTakeOverSession__deps: ['$quarnelleSession'],
  quarnelleTakeOverSession: function () {
    const saved = sessionStorage.getItem('quarnelle');
    if (!saved) return;
    sessionStorage.removeItem('quarnelle');
    const s = JSON.parse(saved);
    for (const f of quarnelleSession.fields) {
      const v = quarnelleSession.view(f);
      v.heap[v.index] = s[f.name];
    }
  },

  quarnelleSaveSessionAndRestart__deps: ['$quarnelleSession'],
  quarnelleSaveSessionAndRestart: function () {
    sessionStorage.setItem('quarnelle', JSON.stringify(quarnelleSession.read()));
    location.reload();
  },

  // The page hears of the state after each key and pause, and once at the start,
  // by its name for each piece (Module.onStateChanged, in shell.html).
  quarnelleStateChanged__deps: ['$quarnelleSession'],
  quarnelleStateChanged: function () {
    if (Module.onStateChanged) Module.onStateChanged(quarnelleSession.read());
  },

  // Keys act while the focus is in the page's viewer (its canvas and buttons).
  quarnelleFocusInViewer: function () {
    const viewer = document.getElementById('viewer');
    return !viewer || viewer.contains(document.activeElement) ? 1 : 0;
  },

  quarnelleSetDisplayFunc__deps: ['$GLUT'],
  quarnelleSetDisplayFunc: function (callback) {
    GLUT.displayFunc = callback;
  },
});
