/* A Windows program for the Windows build's test: tells the viewer's window that it is
 * now on a monitor of the DPI given, as Windows tells a per-monitor-aware program whose
 * window moves to another monitor: WM_DPICHANGED, with the rectangle that gives a
 * client area of the size given where the window is. Windows hands the message's
 * pointer over as it is, so the rectangle is written into the viewer's own memory.
 * usage: dpi_changed DPI WIDTH HEIGHT; exit 0 once the viewer has handled it.
 * Depends on: kernel32 and user32. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: dpi_changed DPI WIDTH HEIGHT\n");
        return 2;
    }
    const WORD dpi = (WORD)atoi(argv[1]);
    RECT client = {0, 0, atoi(argv[2]), atoi(argv[3])};
    /* The viewer's own pixels, not ones Windows scaled for a program unaware of DPI. */
    SetProcessDPIAware();
    const HWND window = FindWindowW(NULL, L"Quarnelle");
    if (!window) {
        fprintf(stderr, "dpi_changed: no window titled Quarnelle\n");
        return 1;
    }
    RECT now;
    GetWindowRect(window, &now);
    AdjustWindowRectEx(&client, (DWORD)GetWindowLongW(window, GWL_STYLE), FALSE,
                       (DWORD)GetWindowLongW(window, GWL_EXSTYLE));
    const RECT suggested = {now.left, now.top, now.left + client.right - client.left,
                            now.top + client.bottom - client.top};
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    const HANDLE viewer = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
    void *there = viewer ? VirtualAllocEx(viewer, NULL, sizeof suggested, MEM_COMMIT, PAGE_READWRITE) : NULL;
    if (!there || !WriteProcessMemory(viewer, there, &suggested, sizeof suggested, NULL)) {
        fprintf(stderr, "dpi_changed: cannot write into the viewer\n");
        return 1;
    }
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), (LPARAM)there);
    VirtualFreeEx(viewer, there, 0, MEM_RELEASE);
    CloseHandle(viewer);
    return 0;
}
