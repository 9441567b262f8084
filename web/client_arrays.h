/* What freeglut's shapes call in the web build instead of GL's client-array
 * functions (see freeglut_shim.h); shapes.cpp gathers them. */
#ifndef QUARNELLE_CLIENT_ARRAYS_H
#define QUARNELLE_CLIENT_ARRAYS_H

#include <GL/gl.h>

#ifdef __cplusplus
extern "C" {
#endif
void webEnableClientState(GLenum array);
void webDisableClientState(GLenum array);
void webVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void webNormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer);
void webTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void webDrawArrays(GLenum mode, GLint first, GLsizei count);
void webDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices);
#ifdef __cplusplus
}
#endif

#endif
