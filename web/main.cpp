// The browser's entry: the shared window set-up, then the page's own start, then
// GLUT's loop, which in a browser hands the page to the browser's frames.
#include "page.h"
#include "shell.h"

#include <GL/freeglut.h>

int main(int argc, char** argv)
{
    createViewerWindow(&argc, argv);
    startPage();
    glutMainLoop();
    return 0;
}
