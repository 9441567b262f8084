// The desktop program's two options of its own, answered before GLUT starts, with or
// without a display: --help and --version. Everything else on the command line is
// GLUT's.
#pragma once

// What the program says for the first of its own options on the command line, or null
// when there is none. The values of GLUT's options are never options (glut_options.h).
const char* ownOptionAnswer(int argc, char** argv);

// Hands the answer to the user: on standard output, or where the platform shows a GUI
// program's words (desktop/x11/console.cpp, desktop/windows/console.cpp).
void tellUser(const char* text);
