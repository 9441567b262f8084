// The browser's entry: the shared window set-up, then what the page adds to it, then
// GLUT's loop, which hands the page to the browser's frames.
#include "canvas.h"
#include "density.h"
#include "fault.h"
#include "keys.h"
#include "link.h"
#include "pause.h"
#include "pointer.h"
#include "shell.h"

#include <GL/freeglut.h>

int main(int argc, char** argv)
{
    guardCalls(); // before anything can call in
    createViewerWindow(&argc, argv, 1.0); // in CSS pixels: the density goes to the buffer
    startMotion();
    followDensity();
    watchKeys();
    watchPointer(viewerCanvas);
    showKeyButtons();
    followAddress(); // tells the page the state it reaches
    glutMainLoop();
    return 0;
}
