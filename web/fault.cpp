// The page's one way from JavaScript into its code, and what it does when a call
// throws: a wasm trap (WebKitGTK's compiler breaks a frame now and then), or an error
// from a GL call. The stack pointer goes back to where the call began (a trap leaves
// it wherever the code stood), the state a frame leaves half done is made sound, the
// page is told once, and the next frame is asked for. A few in a row, and the page
// stops and says so.
// Limits: what a fault leaves in the heap (inside malloc, say) is beyond repair; the
// bound on faults in a row is what stops a page that cannot go on.
// Depends on: emscripten's ccall, stackSave and stackRestore; gl.cpp, density.cpp,
// frame.cpp; the page's Module.onFault.
#include "fault.h"

#include "density.h"
#include "frame.h"
#include "gl.h"

#include <cstddef>
#include <cstdint>
#include <emscripten/emscripten.h>
#include <emscripten/stack.h>

// AddressSanitizer's, where the page is built with it (its tests): null otherwise.
extern "C" void __asan_unpoison_memory_region(void const volatile* at, std::size_t size)
    __attribute__((weak));

// Faults in a row, with no frame drawn to its end between them, that stop the page.
static const int faultsThatStop = 3;

// clang-format off
EM_JS(void, jsGuardCalls, (int stopAfter), {
    let depth = 0, inRow = 0, stopped = false;
    const named = function(e) { return e && e.name && e.message ? e.name + ': ' + e.message : String(e); };
    // Every call into the page's code from JavaScript, as ccall takes it.
    Module.callViewer = function(name, returns, types, args) {
        if (stopped)
            return null;
        if (depth > 0) // within a call already: its guard takes what this throws
            return Module.ccall(name, returns, types || [], args || []);
        const stack = Module.stackSave();
        depth++;
        try {
            const result = Module.ccall(name, returns, types || [], args || []);
            if (name === 'wasmAnimationFrame' && result) // a frame drawn to its end
                inRow = 0;
            return result;
        } catch (e) {
            Module.stackRestore(stack);
            stopped = ++inRow >= stopAfter;
            Module.onFault(name, named(e), stopped);
            if (!stopped) {
                try {
                    Module.ccall('wasmRecover', null, [], []);
                } catch (again) {
                    Module.stackRestore(stack);
                    stopped = true;
                    Module.onFault('wasmRecover', named(again), true);
                }
            }
            return null;
        } finally {
            depth--;
        }
    };
});
// clang-format on

void guardCalls()
{
    jsGuardCalls(faultsThatStop);
}

// After a fault, whatever it left half done: the next frame asked for, drawn from
// scratch (first, so that no frame is asked for before it), GL's state in memory back
// to where a frame starts, and the shell's window heard again (the viewport and the
// projection).
extern "C" EMSCRIPTEN_KEEPALIVE void wasmRecover()
{
    // The frames a fault left behind, below this one, keep their variables' poison
    // under AddressSanitizer, which no return took away.
    if (__asan_unpoison_memory_region) {
        const std::uintptr_t end = emscripten_stack_get_end();
        __asan_unpoison_memory_region(reinterpret_cast<void*>(end),
                                      emscripten_stack_get_current() - end);
    }
    frameFailed();
    resetAfterFault();
    resendWindowSize();
}
