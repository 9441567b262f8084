// The desktop's entry, on Linux and Windows: --help and --version answered at once,
// else the window at the screen's scale, then freeglut's loop, which never returns
// (closing the window ends the process).
#include "command_line.h"
#include "identity.h"
#include "screen.h"
#include "shell.h"

#include <GL/freeglut.h>

int main(int argc, char** argv)
{
    if (const char* answer = ownOptionAnswer(argc, argv)) {
        tellUser(answer);
        return 0;
    }
    const double scale = learnScreenScale(argc, argv);
    createViewerWindow(&argc, argv, scale);
    identifyWindow();
    followScreenScale();
    glutMainLoop();
    return 0;
}
