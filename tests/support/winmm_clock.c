/* A winmm.dll for the Windows build's test, put beside a copy of quarnelle.exe.
 * Supplies: the five winmm functions the program imports. timeGetTime, which GLUT's
 * elapsed-time clock reads, gives the milliseconds written in the file that
 * QUARNELLE_FIXED_MS_FILE names (read at every call, so the test can move the clock
 * on; 0 without one), as tools/fixed_clock does for the Linux build. The timer
 * period calls do nothing, and there is no joystick.
 * Limits: this program's imports only; a new import fails the program's start.
 * Why not freeze the process's clock (libfaketime): Wine 10 handles the X events of
 * a window only while its own clock moves, so a frozen one takes no key and no close.
 * Depends on: kernel32 and msvcrt. */
/* This is winmm itself: its functions are defined here, not imported. */
#define _WINMM_
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>
#include <mmsystem.h>

DWORD WINAPI timeGetTime(void)
{
    const char *path = getenv("QUARNELLE_FIXED_MS_FILE");
    unsigned long ms = 0;
    FILE *f = path ? fopen(path, "r") : NULL;
    if (f) {
        if (fscanf(f, "%lu", &ms) != 1)
            ms = 0;
        fclose(f);
    }
    return (DWORD)ms;
}

MMRESULT WINAPI timeBeginPeriod(UINT period)
{
    (void)period;
    return TIMERR_NOERROR;
}

MMRESULT WINAPI timeEndPeriod(UINT period)
{
    (void)period;
    return TIMERR_NOERROR;
}

MMRESULT WINAPI joyGetDevCapsA(UINT_PTR id, LPJOYCAPSA caps, UINT size)
{
    (void)id, (void)caps, (void)size;
    return JOYERR_UNPLUGGED;
}

MMRESULT WINAPI joyGetPosEx(UINT id, LPJOYINFOEX info)
{
    (void)id, (void)info;
    return JOYERR_UNPLUGGED;
}
