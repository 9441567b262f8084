// The window's identity on Windows: freeglut's window class takes the icon resource
// named GLUT_ICON (packaging/windows/quarnelle.rc.in), which the title bar, the task bar
// and Alt+Tab show, and Explorer shows it too, as the .exe's first icon; the window
// class's name is freeglut's. Nothing is left to do as the window opens.
// Limits: none. Depends on: the program's resources.
#include "identity.h"

void identifyWindow() {}
