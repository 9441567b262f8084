// The page's side of a lost WebGL context (see window_status.cpp): what it says, and
// the session it carries over a fresh start in the tab's session storage. The C side
// names the program's state once, by address, as the page starts.
mergeInto(LibraryManager.library, {
  quarnelleShowStatus: function (text) {
    showStatus(UTF8ToString(text));
  },

  // Each piece of state: its key in the saved session, the heap view of its type (by
  // name: memory growth replaces the views) and its index there. (Plain loops below:
  // emscripten's library processing mangles destructuring in for-of.)
  $quarnelleSession: { fields: [] },

  quarnelleTakeOverSession__deps: ['$GLUT', '$quarnelleSession'],
  quarnelleTakeOverSession: function (amount, radius, spacing, overhang, xRot, yRot, style,
                                      r, g, b, count) {
    quarnelleSession.fields = [
      ['amount', 'HEAP32', amount >> 2], ['radius', 'HEAPF64', radius >> 3],
      ['spacing', 'HEAPF32', spacing >> 2], ['overhang', 'HEAPF32', overhang >> 2],
      ['xRot', 'HEAPF32', xRot >> 2], ['yRot', 'HEAPF32', yRot >> 2], ['style', 'HEAP32', style >> 2],
      ['r', 'HEAPU8', r], ['g', 'HEAPU8', g], ['b', 'HEAPU8', b], ['count', 'HEAP32', count >> 2],
    ];
    const saved = sessionStorage.getItem('quarnelle');
    if (!saved) return;
    sessionStorage.removeItem('quarnelle');
    const s = JSON.parse(saved);
    const heaps = { HEAP32: HEAP32, HEAPF32: HEAPF32, HEAPF64: HEAPF64, HEAPU8: HEAPU8 };
    for (const f of quarnelleSession.fields) heaps[f[1]][f[2]] = s[f[0]];
    GLUT.initTime = Date.now() - s.elapsed;
  },

  quarnelleSaveSessionAndRestart__deps: ['$GLUT', '$quarnelleSession'],
  quarnelleSaveSessionAndRestart: function () {
    const heaps = { HEAP32: HEAP32, HEAPF32: HEAPF32, HEAPF64: HEAPF64, HEAPU8: HEAPU8 };
    const s = { elapsed: Date.now() - GLUT.initTime };
    for (const f of quarnelleSession.fields) s[f[0]] = heaps[f[1]][f[2]];
    sessionStorage.setItem('quarnelle', JSON.stringify(s));
    location.reload();
  },
});
