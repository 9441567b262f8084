// freeglut's shapes in a page.
// Supplies: freeglut's client-array calls, as freeglut_shim.h renames them for its
// fg_geometry.c (webEnableClientState, webDisableClientState, webVertexPointer,
// webNormalPointer, webTexCoordPointer, webDrawArrays, webDrawElements);
// recordShapesInto (shapes.h).
// freeglut hands each shape to GL as client arrays in several draws, which WebGL has
// not: here each shape is gathered into indexed batches of triangles or lines, one a
// colour, with interleaved positions and normals, and either drawn at once or
// recorded for the marker cache.
// Limits: the arrays freeglut's shapes use (positions and normals as floats), and at
// most 65535 vertices a batch; a shape drawn at once takes the place of the geometry
// kept (gl.h).
// Depends on: freeglut's fg_geometry.c, gl.cpp.
#include "shapes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The arrays freeglut points at; it always hands over tightly packed floats.
static const GLfloat* positions = nullptr;
static const GLfloat* normals = nullptr;
static std::vector<ShapeBatch>* recording = nullptr;

// freeglut draws one shape in several parts over the same arrays: the batch index of
// each of their vertices, kept while the arrays, the matrix and the batch stay.
static struct {
    const GLfloat *positions, *normals;
    GLfloat matrix[16];
    std::size_t batch;
    std::vector<int> index;
} seen;

void recordShapesInto(std::vector<ShapeBatch>* batches)
{
    recording = batches;
    seen.positions = nullptr;
}

extern "C" {
void webEnableClientState(GLenum) {}
void webDisableClientState(GLenum) {}
void webTexCoordPointer(GLint, GLenum, GLsizei, const GLvoid*) {}

void webVertexPointer(GLint, GLenum, GLsizei, const GLvoid* pointer)
{
    positions = static_cast<const GLfloat*>(pointer);
}

void webNormalPointer(GLenum, GLsizei, const GLvoid* pointer)
{
    normals = static_cast<const GLfloat*>(pointer);
}
}

// The shape's vertices, in drawing order, as separate triangles or line segments.
static std::vector<int> primitives(GLenum mode, const std::vector<int>& order, GLenum& out)
{
    std::vector<int> v;
    const std::size_t n = order.size();
    switch (mode) {
    case GL_TRIANGLES:
    case GL_LINES:
        out = mode;
        return order;
    case GL_TRIANGLE_STRIP:
        // Every other triangle is turned back to keep the strip's winding.
        out = GL_TRIANGLES;
        for (std::size_t i = 0; i + 2 < n; i++) {
            const bool odd = i % 2;
            v.insert(v.end(), {order[odd ? i + 1 : i], order[odd ? i : i + 1], order[i + 2]});
        }
        return v;
    case GL_TRIANGLE_FAN:
        out = GL_TRIANGLES;
        for (std::size_t i = 1; i + 1 < n; i++)
            v.insert(v.end(), {order[0], order[i], order[i + 1]});
        return v;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        out = GL_LINES;
        for (std::size_t i = 0; i + 1 < n; i++)
            v.insert(v.end(), {order[i], order[i + 1]});
        if (mode == GL_LINE_LOOP && n > 2)
            v.insert(v.end(), {order[n - 1], order[0]});
        return v;
    default:
        out = GL_POINTS;
        return {};
    }
}

static void gather(GLenum mode, const std::vector<int>& order)
{
    GLenum kind;
    const std::vector<int> indices = primitives(mode, order, kind);
    if (indices.empty() || !positions || !normals)
        return;

    // Recorded in the frame of the modelview matrix of the moment; drawn at once in
    // the current one.
    GLfloat m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (recording)
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
    std::vector<ShapeBatch> now;
    std::vector<ShapeBatch>& into = recording ? *recording : now;
    const float* c = currentColour();
    const int most = *std::max_element(indices.begin(), indices.end());
    if (into.empty() || into.back().mode != kind || !std::equal(c, c + 4, into.back().colour) ||
        into.back().vertices.size() + static_cast<std::size_t>(most) >= 65535)
        into.push_back({kind, {c[0], c[1], c[2], c[3]}, {}, {}});
    ShapeBatch& batch = into.back();

    if (seen.positions != positions || seen.normals != normals || seen.batch != into.size() ||
        !std::equal(m, m + 16, seen.matrix)) {
        seen.positions = positions;
        seen.normals = normals;
        seen.batch = into.size();
        std::copy(m, m + 16, seen.matrix);
        seen.index.clear();
    }
    if (seen.index.size() <= static_cast<std::size_t>(most))
        seen.index.resize(static_cast<std::size_t>(most) + 1, -1);

    for (int i : indices) {
        int& at = seen.index[static_cast<std::size_t>(i)];
        if (at < 0) {
            const GLfloat* p = positions + 3 * i;
            const GLfloat* n = normals + 3 * i;
            ShapeVertex v;
            for (int row = 0; row < 3; row++) {
                v.position[row] =
                    m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
                // The marker's turns and moves keep lengths: normals take the turn alone.
                v.normal[row] = m[row] * n[0] + m[4 + row] * n[1] + m[8 + row] * n[2];
            }
            at = static_cast<int>(batch.vertices.size());
            batch.vertices.push_back(v);
        }
        batch.indices.push_back(static_cast<GLushort>(at));
    }
    if (!recording) {
        seen.positions = nullptr;
        keepGeometry(now);
        placeGeometry();
        drawPlacements();
    }
}

extern "C" void webDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    std::vector<int> order(static_cast<std::size_t>(count));
    for (GLsizei i = 0; i < count; i++)
        order[static_cast<std::size_t>(i)] = first + i;
    gather(mode, order);
}

extern "C" void webDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
{
    std::vector<int> order(static_cast<std::size_t>(count));
    for (GLsizei i = 0; i < count; i++)
        order[static_cast<std::size_t>(i)] =
            type == GL_UNSIGNED_SHORT ? static_cast<const GLushort*>(indices)[i]
                                      : static_cast<int>(static_cast<const GLuint*>(indices)[i]);
    gather(mode, order);
}
