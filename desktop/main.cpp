// The desktop's entry, on Linux and Windows: the window, then freeglut's loop, which
// never returns (closing the window ends the process).
#include "shell.h"

#include <GL/freeglut.h>

int main(int argc, char** argv)
{
    createViewerWindow(&argc, argv);
    glutMainLoop();
    return 0;
}
