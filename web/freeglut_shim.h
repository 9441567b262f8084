/* Included before the freeglut sources the web build compiles (its shapes and font data)
 * in place of freeglut's internal header: just what they use, their client-array
 * drawing sent to shapes.cpp. */
#ifndef QUARNELLE_FREEGLUT_SHIM_H
#define QUARNELLE_FREEGLUT_SHIM_H

#define FREEGLUT_INTERNAL_H /* freeglut's internal header stays out */

#include <GL/freeglut.h>

#include "bitmap_font.h"

/* No window of freeglut's own: the shapes take their OpenGL 1.1 path. */
typedef struct {
    struct {
        GLint attribute_v_coord, attribute_v_normal, attribute_v_texture;
    } Window;
    struct {
        GLboolean VisualizeNormals;
    } State;
} SFG_Window;
extern struct fgStructureShim {
    SFG_Window* CurrentWindow;
} fgStructure;
extern struct fgStateShim {
    GLboolean HasOpenGL20;
} fgState;

#define FREEGLUT_EXIT_IF_NOT_INITIALISED(name)
void fgError(const char* fmt, ...);
void fgWarning(const char* fmt, ...);

#include "client_arrays.h"

#define glEnableClientState webEnableClientState
#define glDisableClientState webDisableClientState
#define glVertexPointer webVertexPointer
#define glNormalPointer webNormalPointer
#define glTexCoordPointer webTexCoordPointer
#define glDrawArrays webDrawArrays
#define glDrawElements webDrawElements

#endif
