// The program's words to the user on Windows, where a GUI program has no console of its
// own: where its output was sent (a file or a pipe); else the console it was started
// from, if any (cmd or PowerShell, the words then coming after the prompt, which does
// not wait for a GUI program); else a message box, as when started from Explorer.
// Limits: none. Depends on: kernel32 and user32.
#include "command_line.h"

#include <cstdio>
#include <cstring>
#include <windows.h>

void tellUser(const char* text)
{
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const bool sent = out && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN;
    if (!sent && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (std::FILE* console = std::fopen("CONOUT$", "w")) {
            std::fputs(text, console);
            std::fclose(console);
        }
        return;
    }
    if (!sent) {
        MessageBoxA(nullptr, text, "Quarnelle", MB_OK | MB_ICONINFORMATION);
        return;
    }
    DWORD written = 0;
    WriteFile(out, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}
