// freeglut's shapes in a page: each shape's client arrays gathered into indexed
// batches of triangles or lines, one a colour, for the marker cache.
// Limits: float positions and normals, 65535 vertices a batch, shapes only recorded.
// Depends on: freeglut's fg_geometry.c, gl.cpp.
#include "shapes.h"

#include <algorithm>
#include <cstddef>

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

// Recorded in the frame of the modelview matrix of the moment, with the current colour.
static void gather(GLenum mode, const std::vector<int>& order)
{
    GLenum kind;
    const std::vector<int> indices = primitives(mode, order, kind);
    if (!recording || indices.empty() || !positions || !normals)
        return;

    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    std::vector<ShapeBatch>& into = *recording;
    const float* c = currentColour();
    const int highestIndex = *std::max_element(indices.begin(), indices.end());
    if (into.empty() || into.back().mode != kind || !std::equal(c, c + 4, into.back().colour) ||
        into.back().vertices.size() + static_cast<std::size_t>(highestIndex) >= 65535)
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
    if (seen.index.size() <= static_cast<std::size_t>(highestIndex))
        seen.index.resize(static_cast<std::size_t>(highestIndex) + 1, -1);

    for (int i : indices) {
        int& at = seen.index[static_cast<std::size_t>(i)];
        if (at < 0) {
            const GLfloat* p = positions + 3 * i;
            const GLfloat* n = normals + 3 * i;
            // The marker's turns and moves keep lengths: normals take the turn alone.
            const double point[4] = {p[0], p[1], p[2], 1}, direction[4] = {n[0], n[1], n[2], 0};
            double position[4], normal[4];
            transform(m, point, position);
            transform(m, direction, normal);
            ShapeVertex v;
            std::copy(position, position + 3, v.position);
            std::copy(normal, normal + 3, v.normal);
            at = static_cast<int>(batch.vertices.size());
            batch.vertices.push_back(v);
        }
        batch.indices.push_back(static_cast<GLushort>(at));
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
