// The screen's scale on Windows: the DPI Windows gives a per-monitor-aware program (its
// manifest, packaging/windows/quarnelle.manifest) over 96; before the window opens the
// system's, then the window's own; and when the window moves to a monitor of another
// DPI (WM_DPICHANGED), which freeglut's window procedure does not handle, the window
// takes the rectangle Windows suggests and the credits line follows the new scale.
// Limits: GetDpiForSystem and GetDpiForWindow are Windows 10's (1607 on), looked up as
// the program runs; where there are none, 96. A window sized by -geometry keeps its size.
// Depends on: user32, the current GL context's window (freeglut's, whose window
// procedure it wraps); the shared DPI rules (src/dpi.h) and command line
// (src/glut_options.h).
#include "screen.h"

#include "dpi.h"
#include "glut_options.h"
#include "screen_scale.h"
#include "window.h"

#include <GL/freeglut.h>
#include <windows.h>

static bool sizeGiven = false; // by -geometry: the screen's pixels, as given
static WNDPROC freeglutProcedure = nullptr;

template <typename Function> static Function user32(const char* name)
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

double learnScreenScale(int argc, char** argv)
{
    sizeGiven = geometryGivesSize(argc, argv);
    const auto dpiForSystem = user32<UINT(WINAPI*)()>("GetDpiForSystem");
    const double scale = scaleOfDpi(dpiForSystem ? dpiForSystem() : 96);
    setScreenScale(scale);
    return scale;
}

// The client area of a window at this scale, as the viewer opens it.
static void sizeAtScale(HWND window, double scale)
{
    RECT frame{0, 0, windowPixels(windowWidth, scale), windowPixels(windowHeight, scale)};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

static LRESULT CALLBACK followDpi(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_DPICHANGED)
        return CallWindowProcW(freeglutProcedure, window, message, wParam, lParam);
    setScreenScale(scaleOfDpi(HIWORD(wParam)));
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    SetWindowPos(window, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    glutPostRedisplay();
    return 0;
}

void followScreenScale()
{
    const HWND window = WindowFromDC(wglGetCurrentDC());
    if (!window)
        return;
    // The window may have opened on a monitor of another DPI than the system's.
    if (const auto dpiForWindow = user32<UINT(WINAPI*)(HWND)>("GetDpiForWindow")) {
        const double scale = scaleOfDpi(dpiForWindow(window));
        if (!sizeGiven && scale != screenScale())
            sizeAtScale(window, scale);
        setScreenScale(scale);
    }
    freeglutProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(followDpi)));
}
