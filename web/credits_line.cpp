// The page's credits line: its squares at every scale, which the page's GL draws
// together in one call as the frame goes on (web/gl.cpp), where it has no bitmaps.
// Supplies drawCreditsLine (src/credits_line.h).
// Limits: the squares alone. Depends on: gl.cpp's client arrays.
#include "credits_line.h"

#include <GL/freeglut.h>

void drawCreditsLine(const CreditsLine& line)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_INT, 0, line.corners);
    glDrawArrays(GL_QUADS, 0, line.vertices);
    glDisableClientState(GL_VERTEX_ARRAY);
}
