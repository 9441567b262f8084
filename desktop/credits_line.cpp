// The desktop's credits line: at scale 1 as GLUT draws text (a bitmap a glyph), which
// llvmpipe draws for less of the machine than the line's 462 squares; at any other
// scale the squares, which a bitmap cannot be. The same pixels either way. Supplies
// drawCreditsLine (src/credits_line.h) for Linux and Windows.
// Limits: glBitmap, which the browser's GL lacks (web/credits_line.cpp draws the squares
// there). Depends on: freeglut's bitmap fonts, OpenGL 1.1.
#include "credits_line.h"

#include <GL/freeglut.h>

void drawCreditsLine(const CreditsLine& line)
{
    if (line.scale == 1.0) {
        glRasterPos2i(line.rasterX, line.rasterY);
        glutBitmapString(GLUT_BITMAP_9_BY_15, reinterpret_cast<const unsigned char*>(line.text));
        return;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_INT, 0, line.corners);
    glDrawArrays(GL_QUADS, 0, line.vertices);
    glDisableClientState(GL_VERTEX_ARRAY);
}
