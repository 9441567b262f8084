// The fixed-function GL the shared code calls, over WebGL 2.
// Supplies: the matrix stacks (glMatrixMode, glLoadIdentity, glPushMatrix,
// glPopMatrix, glRotatef, glRotated, glTranslatef, glTranslated, glFrustum, glOrtho);
// glEnable and glDisable, glCullFace, glFrontFace, glDepthFunc, glClearColor, glClear
// and glViewport; light 0 and the front material (glLightfv, glMaterialfv); the colour
// (glColor3f, glColor3ub, glColor4f), which is the material's ambient and diffuse, as
// colour tracking makes it; the queries the shared code makes (glGetIntegerv,
// glGetFloatv); and for this folder (gl.h) geometry drawn by instancing and the credits
// line's squares.
// Every piece of state lives here, in memory: WebGL hears a change as it is made, and
// the whole of it again, with the programs and buffers made anew, once a lost context
// is restored. The matrices are computed in double precision and kept in single, and
// lit vertex by vertex with GL 1.1's formula: of the ways tried, the nearest the
// desktop's pictures on Mesa (a dozen pixels, each a level of shading off). Two
// programs: one lit (or not, as GL_LIGHTING says), drawing every placement of the kept
// geometry by instancing; and one unlit, for the credits line's squares.
// Limits: light 0 alone, directional, and GL's default scene ambient; colour tracking
// always on (GL_COLOR_MATERIAL's default mode, which the scene turns on), so the
// material's ambient and diffuse are the colour's; normals always normalised; no
// texture, no blending, no display lists; only the queries listed.
// Depends on: WebGL 2 through emscripten's webgl headers and html5 API; density.cpp.
#include "gl.h"

#include "density.h"

#include <GL/freeglut.h>
#include <emscripten/html5_webgl.h>
#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct Matrix {
    GLfloat m[16];
};
static const Matrix identity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// GL's state, with GL's defaults, as the program set it.
static struct {
    std::vector<Matrix> modelview{identity}, projection{identity};
    GLenum matrixMode = GL_MODELVIEW;
    bool lighting = false, light0 = false, cullFace = false, depthTest = false;
    GLenum cullFaceMode = GL_BACK, frontFace = GL_CCW, depthFunc = GL_LESS;
    GLfloat clearColour[4] = {0, 0, 0, 0};
    GLint viewport[4] = {0, 0, 0, 0};
    GLfloat colour[4] = {1, 1, 1, 1};
    GLfloat lightAmbient[4] = {0, 0, 0, 1}, lightDiffuse[4] = {1, 1, 1, 1},
            lightSpecular[4] = {1, 1, 1, 1}, lightPosition[4] = {0, 0, 1, 0};
    GLfloat specular[4] = {0, 0, 0, 1}, emission[4] = {0, 0, 0, 1}, shininess = 0;
    GLfloat sceneAmbient[4] = {0.2f, 0.2f, 0.2f, 1};
    GLint largestViewport[2] = {0, 0};
} gl;

// What WebGL holds: the programs, their uniforms and the values last sent, the
// buffers and vertex arrays.
struct Program {
    GLuint id;
    std::vector<const char*> uniforms;
    std::vector<GLint> at;
    std::vector<std::vector<GLfloat>> sent;
};
// The lit program's uniforms, in the order of their names.
// clang-format off
enum { Projection, Lit, Colour, Specular, Shininess, Emission, SceneAmbient, LightAmbient,
       LightDiffuse, LightSpecular, LightPosition };
static Program lit = {0, {"u_projection", "u_lit", "u_colour", "u_specular", "u_shininess",
                          "u_emission", "u_sceneAmbient", "u_lightAmbient", "u_lightDiffuse",
                          "u_lightSpecular", "u_lightPosition"}, {}, {}};
// clang-format on
static Program unlit = {0, {"u_viewport", "u_colour"}, {}, {}};
enum { Viewport, SquareColour };
static bool linked = false, linkedInBackground = false;

// The geometry kept, as given and as uploaded: a vertex array a batch.
static std::vector<ShapeBatch> kept;
static unsigned keptVersion = 0;
static GLuint geometryVertices, geometryIndices, placementBuffer, squareBuffer, squareArray;
static std::vector<GLuint> batchArrays;

// Placements not yet drawn: 16 floats of modelview and 9 of normal matrix each.
static const int perPlacement = 25;
static std::vector<GLfloat> placements;

// GL 1.1's light with colour tracking: the colour is the ambient and diffuse
// reflectance.
static const char* const litVertexShader = R"(#version 300 es
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 a_modelView;
layout(location = 6) in mat3 a_normalMatrix;
uniform mat4 u_projection;
uniform float u_lit; // 1 or 0
uniform vec4 u_colour, u_specular, u_emission, u_sceneAmbient;
uniform vec4 u_lightAmbient, u_lightDiffuse, u_lightSpecular, u_lightPosition;
uniform float u_shininess;
out vec4 v_colour;
void main()
{
  gl_Position = u_projection * (a_modelView * a_position);
  v_colour = u_colour;
  if (u_lit > 0.5) {
    vec3 normal = normalize(a_normalMatrix * a_normal);
    vec3 light = normalize(u_lightPosition).xyz;
    vec3 halfway = normalize(light + vec3(0, 0, 1));
    float diffuseI = max(dot(normal, light), 0.0);
    float specularI = max(dot(normal, halfway), 0.0);
    specularI = (diffuseI > 0.0 && specularI > 0.0) ? exp2(u_shininess * log2(specularI)) : 0.0;
    // In the order Mesa's fixed-function vertex program sums it.
    vec3 sceneColour = u_emission.xyz + u_sceneAmbient.xyz * u_colour.xyz;
    vec3 diffuseProduct = u_lightDiffuse.xyz * u_colour.xyz;
    vec3 specularProduct = u_lightSpecular.xyz * u_specular.xyz;
    v_colour.xyz = sceneColour + u_lightAmbient.xyz * u_colour.xyz;
    v_colour.xyz = diffuseI * diffuseProduct + v_colour.xyz;
    v_colour.xyz = specularI * specularProduct + v_colour.xyz;
    v_colour = clamp(v_colour, 0.0, 1.0);
  }
}
)";
static const char* const litFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 v_colour;
out vec4 fragColour;
void main()
{
  fragColour = v_colour;
}
)";
// Window coordinates to clip space, as glOrtho over the viewport does.
static const char* const unlitVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_position;
uniform vec4 u_viewport;
void main()
{
  gl_Position = vec4((a_position - u_viewport.xy) / u_viewport.zw * 2.0 - 1.0, 0.0, 1.0);
}
)";
static const char* const unlitFragmentShader = R"(#version 300 es
precision mediump float;
uniform vec4 u_colour;
out vec4 fragColour;
void main()
{
  fragColour = u_colour;
}
)";

// ---- Matrices.

static std::vector<Matrix>& stack()
{
    return gl.matrixMode == GL_PROJECTION ? gl.projection : gl.modelview;
}

// The projection changes what placements are drawn with.
static GLfloat* changingTop()
{
    if (gl.matrixMode == GL_PROJECTION)
        drawPlacements();
    return stack().back().m;
}

// top = top * b.
static void multiply(const GLfloat* b)
{
    GLfloat* a = changingTop();
    GLfloat p[16];
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            p[j * 4 + i] = static_cast<GLfloat>(
                double(a[i]) * b[j * 4] + double(a[4 + i]) * b[j * 4 + 1] +
                double(a[8 + i]) * b[j * 4 + 2] + double(a[12 + i]) * b[j * 4 + 3]);
    std::copy(p, p + 16, a);
}

static void rotate(double angle, double x, double y, double z)
{
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0)
        return;
    x /= length;
    y /= length;
    z /= length;
    const double s = std::sin(angle * M_PI / 180.0), c = std::cos(angle * M_PI / 180.0), t = 1 - c;
    const double r[9] = {x * x * t + c,     y * x * t + z * s, z * x * t - y * s,
                         x * y * t - z * s, y * y * t + c,     z * y * t + x * s,
                         x * z * t + y * s, y * z * t - x * s, z * z * t + c};
    GLfloat* m = changingTop();
    const double a[12] = {m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]};
    for (int col = 0; col < 3; col++)
        for (int row = 0; row < 4; row++)
            m[col * 4 + row] = static_cast<GLfloat>(
                a[row] * r[col * 3] + a[4 + row] * r[col * 3 + 1] + a[8 + row] * r[col * 3 + 2]);
}

static void translate(double x, double y, double z)
{
    GLfloat* m = changingTop();
    for (int row = 0; row < 4; row++)
        m[12 + row] =
            static_cast<GLfloat>(m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row]);
}

extern "C" {

void glMatrixMode(GLenum mode)
{
    gl.matrixMode = mode;
}

void glLoadIdentity()
{
    std::copy(identity.m, identity.m + 16, changingTop());
}

void glPushMatrix()
{
    stack().push_back(stack().back());
}

void glPopMatrix()
{
    if (stack().size() > 1) { // GL: a stack underflow, and nothing changes
        changingTop();
        stack().pop_back();
    }
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    rotate(angle, x, y, z);
}

void glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z)
{
    rotate(angle, x, y, z);
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    translate(x, y, z);
}

void glTranslated(GLdouble x, GLdouble y, GLdouble z)
{
    translate(x, y, z);
}

void glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f)
{
    const double m[16] = {2 * n / (r - l),
                          0,
                          0,
                          0,
                          0,
                          2 * n / (t - b),
                          0,
                          0,
                          (r + l) / (r - l),
                          (t + b) / (t - b),
                          -(f + n) / (f - n),
                          -1,
                          0,
                          0,
                          -(2 * f * n) / (f - n),
                          0};
    GLfloat single[16];
    std::copy(m, m + 16, single);
    multiply(single);
}

void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f)
{
    const double m[16] = {2 / (r - l),
                          0,
                          0,
                          0,
                          0,
                          2 / (t - b),
                          0,
                          0,
                          0,
                          0,
                          -2 / (f - n),
                          0,
                          -(r + l) / (r - l),
                          -(t + b) / (t - b),
                          -(f + n) / (f - n),
                          1};
    GLfloat single[16];
    std::copy(m, m + 16, single);
    multiply(single);
}

} // extern "C"

// ---- Switches, and the state WebGL holds.

// The viewport in the drawing buffer's pixels.
static void deviceViewport(GLint v[4])
{
    const double scale = deviceScale();
    for (int i = 0; i < 4; i++)
        v[i] = static_cast<GLint>(std::lround(gl.viewport[i] * scale));
}

static void sendViewport()
{
    GLint v[4];
    deviceViewport(v);
    emscripten_glViewport(v[0], v[1], v[2], v[3]);
}

// All that WebGL holds of GL's state, as the program set it.
static void sendState()
{
    (gl.cullFace ? emscripten_glEnable : emscripten_glDisable)(GL_CULL_FACE);
    (gl.depthTest ? emscripten_glEnable : emscripten_glDisable)(GL_DEPTH_TEST);
    emscripten_glCullFace(gl.cullFaceMode);
    emscripten_glFrontFace(gl.frontFace);
    emscripten_glDepthFunc(gl.depthFunc);
    emscripten_glClearColor(gl.clearColour[0], gl.clearColour[1], gl.clearColour[2],
                            gl.clearColour[3]);
    sendViewport();
}

// A change to the state placements are drawn in: they are drawn first. Says whether
// it changed.
template <typename T> static bool changes(T& value, T to)
{
    if (value == to)
        return false;
    drawPlacements();
    value = to;
    return true;
}

static void setSwitch(GLenum cap, bool on)
{
    if (cap == GL_LIGHTING)
        changes(gl.lighting, on);
    else if (cap == GL_LIGHT0)
        changes(gl.light0, on);
    else if ((cap == GL_CULL_FACE && changes(gl.cullFace, on)) ||
             (cap == GL_DEPTH_TEST && changes(gl.depthTest, on)))
        (on ? emscripten_glEnable : emscripten_glDisable)(cap);
    // GL_NORMALIZE and GL_COLOR_MATERIAL are always on.
}

extern "C" {

void glEnable(GLenum cap)
{
    setSwitch(cap, true);
}

void glDisable(GLenum cap)
{
    setSwitch(cap, false);
}

void glCullFace(GLenum mode)
{
    if (changes(gl.cullFaceMode, mode))
        emscripten_glCullFace(mode);
}

void glFrontFace(GLenum mode)
{
    if (changes(gl.frontFace, mode))
        emscripten_glFrontFace(mode);
}

void glDepthFunc(GLenum func)
{
    if (changes(gl.depthFunc, func))
        emscripten_glDepthFunc(func);
}

void glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    const GLfloat c[4] = {r, g, b, a};
    std::copy(c, c + 4, gl.clearColour);
    emscripten_glClearColor(r, g, b, a);
}

void glClear(GLbitfield mask)
{
    drawPlacements();
    emscripten_glClear(mask);
}

// The program's viewport, in its own pixels; WebGL's in the drawing buffer's.
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    drawPlacements();
    const GLint v[4] = {x, y, width, height};
    std::copy(v, v + 4, gl.viewport);
    sendViewport();
}

// ---- Light, material and colour.

void glLightfv(GLenum light, GLenum pname, const GLfloat* params)
{
    drawPlacements();
    const GLfloat* m = gl.modelview.back().m;
    if (light != GL_LIGHT0)
        return;
    if (pname == GL_AMBIENT)
        std::copy(params, params + 4, gl.lightAmbient);
    else if (pname == GL_DIFFUSE)
        std::copy(params, params + 4, gl.lightDiffuse);
    else if (pname == GL_SPECULAR)
        std::copy(params, params + 4, gl.lightSpecular);
    else if (pname == GL_POSITION) // in the eye's frame, as the modelview puts it now
        for (int row = 0; row < 4; row++)
            gl.lightPosition[row] = m[row] * params[0] + m[4 + row] * params[1] +
                                    m[8 + row] * params[2] + m[12 + row] * params[3];
}

// The ambient and diffuse reflectance are the colour's (colour tracking).
void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params)
{
    drawPlacements();
    if (face == GL_BACK)
        return;
    if (pname == GL_SPECULAR)
        std::copy(params, params + 4, gl.specular);
    else if (pname == GL_EMISSION)
        std::copy(params, params + 4, gl.emission);
    else if (pname == GL_SHININESS)
        gl.shininess = params[0];
}

// The colour goes with each shape recorded; a placement's batches keep their own.
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    const GLfloat c[4] = {r, g, b, a};
    std::copy(c, c + 4, gl.colour);
}

void glColor3f(GLfloat r, GLfloat g, GLfloat b)
{
    glColor4f(r, g, b, 1.0f);
}

void glColor3ub(GLubyte r, GLubyte g, GLubyte b)
{
    glColor4f(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

// ---- Queries.

void glGetIntegerv(GLenum pname, GLint* params)
{
    if (pname == GL_VIEWPORT)
        std::copy(gl.viewport, gl.viewport + 4, params);
    else if (pname == GL_MAX_VIEWPORT_DIMS)
        std::copy(gl.largestViewport, gl.largestViewport + 2, params);
    else
        std::fprintf(stderr, "quarnelle: glGetIntegerv(0x%x) is not supplied\n", pname);
}

void glGetFloatv(GLenum pname, GLfloat* params)
{
    const std::vector<Matrix>* stack = pname == GL_MODELVIEW_MATRIX    ? &gl.modelview
                                       : pname == GL_PROJECTION_MATRIX ? &gl.projection
                                                                       : nullptr;
    if (stack)
        std::copy(stack->back().m, stack->back().m + 16, params);
    else
        std::fprintf(stderr, "quarnelle: glGetFloatv(0x%x) is not supplied\n", pname);
}

} // extern "C"

const GLfloat* currentColour()
{
    return gl.colour;
}

// ---- Programs.

static GLuint makeProgram(const char* vertexSource, const char* fragmentSource)
{
    const GLuint program = emscripten_glCreateProgram();
    for (const auto& [kind, source] : {std::pair{GL_VERTEX_SHADER, vertexSource},
                                       std::pair{GL_FRAGMENT_SHADER, fragmentSource}}) {
        const GLuint shader = emscripten_glCreateShader(kind);
        emscripten_glShaderSource(shader, 1, &source, nullptr);
        emscripten_glCompileShader(shader);
        emscripten_glAttachShader(program, shader);
        emscripten_glDeleteShader(shader);
    }
    emscripten_glLinkProgram(program);
    return program;
}

bool programsLinked()
{
    if (linked)
        return true;
    // Linked in the background where the browser can: asked only until it is, and the
    // uniforms looked up after, since asking earlier would wait for the link.
    for (Program* p : {&lit, &unlit}) {
        GLint done = GL_TRUE;
        if (linkedInBackground)
            emscripten_glGetProgramiv(p->id, 0x91B1 /* GL_COMPLETION_STATUS_KHR */, &done);
        if (!done)
            return false;
    }
    for (Program* p : {&lit, &unlit}) {
        p->at.clear();
        for (const char* name : p->uniforms)
            p->at.push_back(emscripten_glGetUniformLocation(p->id, name));
        p->sent.assign(p->uniforms.size(), {});
    }
    return linked = true;
}

// A uniform, sent only when its value differs from the one last sent.
static void send(Program& p, int uniform, const GLfloat* value, std::size_t count = 4)
{
    std::vector<GLfloat>& last = p.sent[static_cast<std::size_t>(uniform)];
    if (last.size() == count && std::equal(value, value + count, last.begin()))
        return;
    last.assign(value, value + count);
    const GLint at = p.at[static_cast<std::size_t>(uniform)];
    if (count == 16)
        emscripten_glUniformMatrix4fv(at, 1, GL_FALSE, value);
    else if (count == 4)
        emscripten_glUniform4fv(at, 1, value);
    else
        emscripten_glUniform1f(at, value[0]);
}

// ---- Geometry and its placements.

// A vertex array a batch: its vertices from where the batch starts, and the
// placements, one an instance; then the geometry uploaded.
static void makeBatchArrays()
{
    emscripten_glDeleteVertexArrays(static_cast<GLsizei>(batchArrays.size()), batchArrays.data());
    batchArrays.assign(kept.size(), 0);
    emscripten_glGenVertexArrays(static_cast<GLsizei>(kept.size()), batchArrays.data());
    std::vector<ShapeVertex> vertices;
    std::vector<GLushort> indices;
    for (std::size_t i = 0; i < kept.size(); i++) {
        emscripten_glBindVertexArray(batchArrays[i]);
        emscripten_glBindBuffer(GL_ARRAY_BUFFER, geometryVertices);
        const std::size_t base = vertices.size() * sizeof(ShapeVertex);
        for (GLuint at : {0u, 1u}) {
            const std::size_t offset =
                base + (at ? offsetof(ShapeVertex, normal) : offsetof(ShapeVertex, position));
            emscripten_glVertexAttribPointer(at, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                                             reinterpret_cast<void*>(offset));
            emscripten_glEnableVertexAttribArray(at);
        }
        emscripten_glBindBuffer(GL_ARRAY_BUFFER, placementBuffer);
        for (GLuint column = 0; column < 7;
             column++) { // the modelview's four, the normal matrix's three
            const bool modelview = column < 4;
            const std::size_t offset =
                (modelview ? column * 4 : 16 + (column - 4) * 3) * sizeof(GLfloat);
            emscripten_glVertexAttribPointer(2 + column, modelview ? 4 : 3, GL_FLOAT, GL_FALSE,
                                             perPlacement * sizeof(GLfloat),
                                             reinterpret_cast<void*>(offset));
            emscripten_glEnableVertexAttribArray(2 + column);
            emscripten_glVertexAttribDivisor(2 + column, 1);
        }
        emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometryIndices);
        vertices.insert(vertices.end(), kept[i].vertices.begin(), kept[i].vertices.end());
        indices.insert(indices.end(), kept[i].indices.begin(), kept[i].indices.end());
    }
    emscripten_glBindVertexArray(0);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, geometryVertices);
    emscripten_glBufferData(GL_ARRAY_BUFFER,
                            static_cast<GLsizeiptr>(vertices.size() * sizeof(ShapeVertex)),
                            vertices.data(), GL_STATIC_DRAW);
    emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometryIndices);
    emscripten_glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                            static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                            indices.data(), GL_STATIC_DRAW);
    emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void keepGeometry(const std::vector<ShapeBatch>& batches)
{
    drawPlacements();
    kept = batches;
    keptVersion++;
    makeBatchArrays();
}

unsigned keptGeometry()
{
    return keptVersion;
}

void placeGeometry()
{
    const GLfloat* m = gl.modelview.back().m;
    placements.insert(placements.end(), m, m + 16);
    // The normal matrix: the inverse transpose of the modelview, its upper 3 by 3, by
    // the 2-by-2 minors in double precision (of the ways tried, the nearest Mesa's).
    double a[16];
    std::copy(m, m + 16, a);
    const double b00 = a[0] * a[5] - a[1] * a[4], b01 = a[0] * a[6] - a[2] * a[4],
                 b02 = a[0] * a[7] - a[3] * a[4], b03 = a[1] * a[6] - a[2] * a[5],
                 b04 = a[1] * a[7] - a[3] * a[5], b05 = a[2] * a[7] - a[3] * a[6],
                 b06 = a[8] * a[13] - a[9] * a[12], b07 = a[8] * a[14] - a[10] * a[12],
                 b08 = a[8] * a[15] - a[11] * a[12], b09 = a[9] * a[14] - a[10] * a[13],
                 b10 = a[9] * a[15] - a[11] * a[13], b11 = a[10] * a[15] - a[11] * a[14];
    const double det = b00 * b11 - b01 * b10 + b02 * b09 + b03 * b08 - b04 * b07 + b05 * b06;
    const double k = det != 0 ? 1 / det : 0;
    // The inverse's rows 0 to 2 of its columns 0 to 2, column by column, are the
    // transpose's columns.
    const double normal[9] = {(a[5] * b11 - a[6] * b10 + a[7] * b09) * k,
                              (-a[4] * b11 + a[6] * b08 - a[7] * b07) * k,
                              (a[4] * b10 - a[5] * b08 + a[7] * b06) * k,
                              (-a[1] * b11 + a[2] * b10 - a[3] * b09) * k,
                              (a[0] * b11 - a[2] * b08 + a[3] * b07) * k,
                              (-a[0] * b10 + a[1] * b08 - a[3] * b06) * k,
                              (a[13] * b05 - a[14] * b04 + a[15] * b03) * k,
                              (-a[12] * b05 + a[14] * b02 - a[15] * b01) * k,
                              (a[12] * b04 - a[13] * b02 + a[15] * b00) * k};
    placements.insert(placements.end(), normal, normal + 9);
}

void drawPlacements()
{
    if (placements.empty() || !linked)
        return;
    const GLsizei count = static_cast<GLsizei>(placements.size() / perPlacement);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, placementBuffer);
    emscripten_glBufferData(GL_ARRAY_BUFFER,
                            static_cast<GLsizeiptr>(placements.size() * sizeof(GLfloat)),
                            placements.data(), GL_STREAM_DRAW);
    placements.clear();
    emscripten_glUseProgram(lit.id);
    send(lit, Projection, gl.projection.back().m, 16);
    const GLfloat lightOn = gl.lighting && gl.light0;
    send(lit, Lit, &lightOn, 1);
    if (lightOn) {
        send(lit, Specular, gl.specular);
        send(lit, Shininess, &gl.shininess, 1);
        send(lit, Emission, gl.emission);
        send(lit, SceneAmbient, gl.sceneAmbient);
        send(lit, LightAmbient, gl.lightAmbient);
        send(lit, LightDiffuse, gl.lightDiffuse);
        send(lit, LightSpecular, gl.lightSpecular);
        send(lit, LightPosition, gl.lightPosition);
    }
    std::uintptr_t indexOffset = 0;
    for (std::size_t i = 0; i < kept.size(); i++) {
        emscripten_glBindVertexArray(batchArrays[i]);
        send(lit, Colour, kept[i].colour);
        const GLsizei indices = static_cast<GLsizei>(kept[i].indices.size());
        emscripten_glDrawElementsInstanced(kept[i].mode, indices, GL_UNSIGNED_SHORT,
                                           reinterpret_cast<void*>(indexOffset), count);
        indexOffset += kept[i].indices.size() * sizeof(GLushort);
    }
}

void drawSquares(const std::vector<GLfloat>& corners, const GLfloat colour[4])
{
    drawPlacements();
    if (!linked)
        return;
    GLint device[4];
    deviceViewport(device);
    const GLfloat viewport[4] = {GLfloat(device[0]), GLfloat(device[1]), GLfloat(device[2]),
                                 GLfloat(device[3])};
    emscripten_glUseProgram(unlit.id);
    send(unlit, Viewport, viewport);
    send(unlit, SquareColour, colour);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, squareBuffer);
    emscripten_glBufferData(GL_ARRAY_BUFFER,
                            static_cast<GLsizeiptr>(corners.size() * sizeof(GLfloat)),
                            corners.data(), GL_STREAM_DRAW);
    emscripten_glBindVertexArray(squareArray);
    emscripten_glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size() / 2));
}

void makeGLObjects()
{
    // What WebGL can draw, asked once: it answers nothing while its context is lost.
    if (!gl.largestViewport[0])
        emscripten_glGetIntegerv(GL_MAX_VIEWPORT_DIMS, gl.largestViewport);
    linkedInBackground = emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(),
                                                           "KHR_parallel_shader_compile");
    lit.id = makeProgram(litVertexShader, litFragmentShader);
    unlit.id = makeProgram(unlitVertexShader, unlitFragmentShader);
    linked = false;
    placements.clear();
    for (GLuint* buffer : {&geometryVertices, &geometryIndices, &placementBuffer, &squareBuffer})
        emscripten_glGenBuffers(1, buffer);
    emscripten_glGenVertexArrays(1, &squareArray);
    emscripten_glBindVertexArray(squareArray);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, squareBuffer);
    emscripten_glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    emscripten_glEnableVertexAttribArray(0);
    batchArrays.clear(); // those of a lost context went with it
    makeBatchArrays();
    sendState();
}
