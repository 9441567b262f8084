/* What freeglut's shapes expect of the rest of freeglut, in the web build. */
#include "freeglut_shim.h"
#include "fg_gl2.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

struct fgStructureShim fgStructure = {NULL};
struct fgStateShim fgState = {GL_FALSE};

static void report(const char* fmt, va_list args)
{
    fputs("freeglut: ", stderr);
    vfprintf(stderr, fmt, args);
    fputc('\n', stderr);
}

void fgError(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    report(fmt, args);
    va_end(args);
    exit(1);
}

void fgWarning(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    report(fmt, args);
    va_end(args);
}

/* The OpenGL 2.0 path, never taken without a window of freeglut's own. */
FGH_PFNGLGENBUFFERSPROC fghGenBuffers;
FGH_PFNGLDELETEBUFFERSPROC fghDeleteBuffers;
FGH_PFNGLBINDBUFFERPROC fghBindBuffer;
FGH_PFNGLBUFFERDATAPROC fghBufferData;
FGH_PFNGLENABLEVERTEXATTRIBARRAYPROC fghEnableVertexAttribArray;
FGH_PFNGLDISABLEVERTEXATTRIBARRAYPROC fghDisableVertexAttribArray;
FGH_PFNGLVERTEXATTRIBPOINTERPROC fghVertexAttribPointer;
