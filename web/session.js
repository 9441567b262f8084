// The page's side of a lost WebGL context (see window_status.cpp): what it says, and
// the session it carries over a fresh start in the tab's session storage. The C side
// passes the addresses of the program's state, so that the layout is written once.
mergeInto(LibraryManager.library, {
  quarnelleShowStatus: function (text) {
    showStatus(UTF8ToString(text));
  },

  quarnelleSaveSessionAndRestart__deps: ['$GLUT'],
  quarnelleSaveSessionAndRestart: function (amount, radius, spacing, overhang, xRot, yRot, style,
                                            r, g, b, count) {
    sessionStorage.setItem('quarnelle', JSON.stringify({
      amount: HEAP32[amount >> 2], radius: HEAPF64[radius >> 3], spacing: HEAPF32[spacing >> 2],
      overhang: HEAPF32[overhang >> 2], xRot: HEAPF32[xRot >> 2], yRot: HEAPF32[yRot >> 2],
      style: HEAP32[style >> 2], rgb: [HEAPU8[r], HEAPU8[g], HEAPU8[b]], count: HEAP32[count >> 2],
      elapsed: Date.now() - GLUT.initTime,
    }));
    location.reload();
  },

  quarnelleTakeOverSession__deps: ['$GLUT'],
  quarnelleTakeOverSession: function (amount, radius, spacing, overhang, xRot, yRot, style,
                                      r, g, b, count) {
    const saved = sessionStorage.getItem('quarnelle');
    if (!saved) return;
    sessionStorage.removeItem('quarnelle');
    const s = JSON.parse(saved);
    HEAP32[amount >> 2] = s.amount;
    HEAPF64[radius >> 3] = s.radius;
    HEAPF32[spacing >> 2] = s.spacing;
    HEAPF32[overhang >> 2] = s.overhang;
    HEAPF32[xRot >> 2] = s.xRot;
    HEAPF32[yRot >> 2] = s.yRot;
    HEAP32[style >> 2] = s.style;
    [HEAPU8[r], HEAPU8[g], HEAPU8[b]] = s.rgb;
    HEAP32[count >> 2] = s.count;
    GLUT.initTime = Date.now() - s.elapsed;
  },
});
