// The desktop's entry, on Linux and Windows: the window at the screen's scale, then
// freeglut's loop, which never returns (closing the window ends the process).
#include "screen.h"
#include "shell.h"

#include <GL/freeglut.h>

int main(int argc, char** argv)
{
    const double scale = learnScreenScale(argc, argv);
    createViewerWindow(&argc, argv, scale);
    followScreenScale();
    glutMainLoop();
    return 0;
}
