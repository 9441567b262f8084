#include "shell.h"

#include <GL/freeglut.h>

int main(int argc, char** argv)
{
    createViewerWindow(&argc, argv);
    glutMainLoop();
    return 0;
}
