// The fixed-function GL the shared code calls, over WebGL 2: its state in memory, the
// matrix stacks, light 0 and the front material, the credits' squares, and two
// programs that draw them.
// Limits: what the scene asks of GL (web/README.md); only the queries listed.
// Depends on: WebGL 2 through emscripten's webgl headers and html5 API.
#include "gl.h"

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
    double deviceScale = 1.0; // device pixels to the program's pixels
} gl;

// ---- The programs' inputs, each written once: the C++ and the shaders' declarations
// both come from these lists.

// A vertex attribute: a matrix takes a location a column, in the order listed.
struct Attribute {
    const char* type;
    const char* name;
    int rows, columns; // floats a column, and columns
    bool perPlacement; // from the placements, one an instance; else from the vertices
};
static constexpr Attribute litAttributes[] = {
    {"vec4", "a_position", 3, 1, false}, // w is 1
    {"vec3", "a_normal", 3, 1, false},
    {"mat4", "a_modelView", 4, 4, true},
    {"mat3", "a_normalMatrix", 3, 3, true},
};
static constexpr Attribute squareAttributes[] = {{"vec2", "a_position", 2, 1, false}};

template <std::size_t n> constexpr int floatsOf(const Attribute (&attributes)[n], bool perPlacement)
{
    int floats = 0;
    for (const Attribute& a : attributes)
        floats += a.perPlacement == perPlacement ? a.rows * a.columns : 0;
    return floats;
}
// A placement is its modelview and its normal matrix, in that order.
static constexpr int perPlacement = floatsOf(litAttributes, true);
static_assert(floatsOf(litAttributes, false) * sizeof(float) == sizeof(ShapeVertex));

// Uniforms, all of the vertex stage: (GLSL type, name without its u_).
#define LIT_UNIFORMS(X)                                                                            \
    X(mat4, projection)                                                                            \
    X(float, lit)                                                                                  \
    X(vec4, colour)                                                                                \
    X(vec4, specular)                                                                              \
    X(float, shininess)                                                                            \
    X(vec4, emission) X(vec4, sceneAmbient) X(vec4, lightAmbient) X(vec4, lightDiffuse)            \
        X(vec4, lightSpecular) X(vec4, lightPosition)
#define SQUARE_UNIFORMS(X) X(vec4, viewport) X(vec4, colour)
#define UNIFORM_ENUM(type, name) u_##name,
#define UNIFORM_NAME(type, name) "u_" #name,
#define UNIFORM_DECLARATION(type, name) "uniform " #type " u_" #name ";\n"
struct Lit {
    enum { LIT_UNIFORMS(UNIFORM_ENUM) };
};
struct Square {
    enum { SQUARE_UNIFORMS(UNIFORM_ENUM) };
};

// GL 1.1's light with colour tracking: the colour is the ambient and diffuse
// reflectance.
static const char* const litVertexMain = R"(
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
// Window coordinates to clip space, as glOrtho over the viewport does.
static const char* const squareVertexMain = R"(
out vec4 v_colour;
void main()
{
  gl_Position = vec4((a_position - u_viewport.xy) / u_viewport.zw * 2.0 - 1.0, 0.0, 1.0);
  v_colour = u_colour;
}
)";
// Both programs' colour, as their vertices give it.
static const char* const fragmentSource = R"(#version 300 es
precision mediump float;
in vec4 v_colour;
out vec4 fragColour;
void main()
{
  fragColour = v_colour;
}
)";

// What WebGL holds of a program: its shaders until it is linked, its uniforms and the
// values last sent them.
struct Program {
    std::vector<const char*> uniforms;
    GLuint id = 0, vertexShader = 0, fragmentShader = 0;
    std::vector<GLint> at;
    std::vector<std::vector<GLfloat>> sent;
};
static Program lit{{LIT_UNIFORMS(UNIFORM_NAME)}, 0, 0, 0, {}, {}},
    squares{{SQUARE_UNIFORMS(UNIFORM_NAME)}, 0, 0, 0, {}, {}};
static bool linkedInBackground = false;

// The geometry kept, as given and as uploaded: a vertex array a batch.
static std::vector<ShapeBatch> kept;
static GLuint geometryVertices, geometryIndices, placementBuffer, squareBuffer, squareArray;
static std::vector<GLuint> batchArrays;
static bool geometryWhole = false;      // kept and uploaded to the end
static std::vector<GLfloat> placements; // not yet drawn, perPlacement floats each
// The credits' squares not yet drawn: x, y in the drawing buffer's pixels, two
// triangles a square, all in one colour; and the client array they come from.
static std::vector<GLfloat> pendingSquares;
static GLfloat pendingSquaresColour[4];
static struct {
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const GLvoid* pointer = nullptr;
} vertexArray;
static GLsync frameFence = nullptr;

// ---- Matrices.

void transform(const GLfloat m[16], const double v[4], double out[4])
{
    for (int row = 0; row < 4; row++)
        out[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
}

static std::vector<Matrix>& stack()
{
    return gl.matrixMode == GL_PROJECTION ? gl.projection : gl.modelview;
}

static void flushSquares();
// Draws all that waits to be drawn: the placements or the squares.
static void flushPending()
{
    flushPlacements();
    flushSquares();
}

// The projection changes what placements are drawn with.
static GLfloat* changingTop()
{
    if (gl.matrixMode == GL_PROJECTION)
        flushPending();
    return stack().back().m;
}

// The top matrix's columns from the first on: the top matrix times the columns given,
// the others kept.
static void multiplyColumns(const double columns[][4], int first, int count)
{
    GLfloat* top = changingTop();
    const Matrix before = stack().back();
    for (int c = 0; c < count; c++) {
        double column[4];
        transform(before.m, columns[c], column);
        std::copy(column, column + 4, top + 4 * (first + c));
    }
}

static void multiply(const double b[16])
{
    GLfloat single[16]; // as GL takes a matrix, in single precision
    std::copy(b, b + 16, single);
    double columns[4][4];
    std::copy(single, single + 16, &columns[0][0]);
    multiplyColumns(columns, 0, 4);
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
    const double r[3][4] = {{x * x * t + c, y * x * t + z * s, z * x * t - y * s, 0},
                            {x * y * t - z * s, y * y * t + c, z * y * t + x * s, 0},
                            {x * z * t + y * s, y * z * t - x * s, z * z * t + c, 0}};
    multiplyColumns(r, 0, 3);
}

static void translate(double x, double y, double z)
{
    const double moved[1][4] = {{x, y, z, 1}};
    multiplyColumns(moved, 3, 1);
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

// clang-format off
void glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f)
{
    const double m[16] = {2 * n / (r - l), 0, 0, 0,
                          0, 2 * n / (t - b), 0, 0,
                          (r + l) / (r - l), (t + b) / (t - b), -(f + n) / (f - n), -1,
                          0, 0, -(2 * f * n) / (f - n), 0};
    multiply(m);
}

void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f)
{
    const double m[16] = {2 / (r - l), 0, 0, 0,
                          0, 2 / (t - b), 0, 0,
                          0, 0, -2 / (f - n), 0,
                          -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n), 1};
    multiply(m);
}
// clang-format on

} // extern "C"

// ---- Switches, and the state WebGL holds.

void setDeviceScale(double scale)
{
    gl.deviceScale = scale;
}

GLfloat toDevicePixels(double length)
{
    return static_cast<GLfloat>(std::round(length * gl.deviceScale));
}

// The viewport in the drawing buffer's pixels.
static void deviceViewport(GLfloat v[4])
{
    for (int i = 0; i < 4; i++)
        v[i] = toDevicePixels(gl.viewport[i]);
}

static void sendViewport()
{
    GLfloat v[4];
    deviceViewport(v);
    emscripten_glViewport(GLint(v[0]), GLint(v[1]), GLsizei(v[2]), GLsizei(v[3]));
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

// A piece of the state placements are drawn in: those placed so far are drawn before
// it changes. Says whether it changed.
template <typename T> static bool flushAndSet(T& value, T to)
{
    if (value == to)
        return false;
    flushPending();
    value = to;
    return true;
}

static void setSwitch(GLenum cap, bool on)
{
    if (cap == GL_LIGHTING)
        flushAndSet(gl.lighting, on);
    else if (cap == GL_LIGHT0)
        flushAndSet(gl.light0, on);
    else if ((cap == GL_CULL_FACE && flushAndSet(gl.cullFace, on)) ||
             (cap == GL_DEPTH_TEST && flushAndSet(gl.depthTest, on)))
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
    if (flushAndSet(gl.cullFaceMode, mode))
        emscripten_glCullFace(mode);
}

void glFrontFace(GLenum mode)
{
    if (flushAndSet(gl.frontFace, mode))
        emscripten_glFrontFace(mode);
}

void glDepthFunc(GLenum func)
{
    if (flushAndSet(gl.depthFunc, func))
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
    flushPending();
    emscripten_glClear(mask);
}

// The program's viewport, in its own pixels; WebGL's in the drawing buffer's.
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    flushPending();
    const GLint v[4] = {x, y, width, height};
    std::copy(v, v + 4, gl.viewport);
    sendViewport();
}

// ---- Light, material and colour.

void glLightfv(GLenum light, GLenum pname, const GLfloat* params)
{
    flushPending();
    if (light != GL_LIGHT0)
        return;
    if (pname == GL_AMBIENT)
        std::copy(params, params + 4, gl.lightAmbient);
    else if (pname == GL_DIFFUSE)
        std::copy(params, params + 4, gl.lightDiffuse);
    else if (pname == GL_SPECULAR)
        std::copy(params, params + 4, gl.lightSpecular);
    else if (pname == GL_POSITION) { // in the eye's frame, as the modelview puts it now
        const double given[4] = {params[0], params[1], params[2], params[3]};
        double eye[4];
        transform(gl.modelview.back().m, given, eye);
        std::copy(eye, eye + 4, gl.lightPosition);
    }
}

// The ambient and diffuse reflectance are the colour's (colour tracking).
void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params)
{
    flushPending();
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
    if (pname == GL_VIEWPORT) { // in the drawing buffer's pixels, as the desktop has them
        GLfloat v[4];
        deviceViewport(v);
        std::copy(v, v + 4, params);
    } else if (pname == GL_MAX_VIEWPORT_DIMS)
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

template <std::size_t n>
static std::string vertexSource(const Attribute (&attributes)[n], const char* uniforms,
                                const char* main)
{
    std::string source = "#version 300 es\n";
    int location = 0;
    for (const Attribute& a : attributes) {
        const char digit[2] = {static_cast<char>('0' + location), 0}; // at most 9 locations
        source = source + "layout(location = " + digit + ") in " + a.type + " " + a.name + ";\n";
        location += a.columns;
    }
    return source + uniforms + main;
}

static GLuint compiledShader(GLenum kind, const std::string& source)
{
    const GLuint shader = emscripten_glCreateShader(kind);
    const char* text = source.c_str();
    emscripten_glShaderSource(shader, 1, &text, nullptr);
    emscripten_glCompileShader(shader);
    return shader;
}

// Compiled and linked in the background where the browser can; asked only once done.
template <std::size_t n>
static void makeProgram(Program& p, const Attribute (&attributes)[n], const char* uniforms,
                        const char* vertexMain)
{
    p.id = emscripten_glCreateProgram();
    p.at.clear(); // found once it is linked
    p.vertexShader =
        compiledShader(GL_VERTEX_SHADER, vertexSource(attributes, uniforms, vertexMain));
    p.fragmentShader = compiledShader(GL_FRAGMENT_SHADER, fragmentSource);
    emscripten_glAttachShader(p.id, p.vertexShader);
    emscripten_glAttachShader(p.id, p.fragmentShader);
    emscripten_glLinkProgram(p.id);
}

// The driver's words on a shader or a program, if it has any.
static void appendLog(std::string& log, GLuint object, bool shader)
{
    GLint length = 0;
    (shader ? emscripten_glGetShaderiv : emscripten_glGetProgramiv)(object, GL_INFO_LOG_LENGTH,
                                                                    &length);
    if (length <= 1)
        return;
    std::string text(static_cast<std::size_t>(length), '\0');
    (shader ? emscripten_glGetShaderInfoLog : emscripten_glGetProgramInfoLog)(object, length,
                                                                              nullptr, text.data());
    text.resize(text.find('\0'));
    log += (log.empty() ? "" : " ") + text;
}

Programs linkPrograms(std::string& log)
{
    for (Program* p : {&lit, &squares}) {
        GLint done = GL_TRUE;
        if (linkedInBackground)
            emscripten_glGetProgramiv(p->id, 0x91B1 /* GL_COMPLETION_STATUS_KHR */, &done);
        if (!done)
            return Programs::Linking;
    }
    bool rejected = false;
    for (Program* p : {&lit, &squares}) {
        GLint ok = GL_FALSE;
        emscripten_glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
        if (!ok) {
            rejected = true;
            for (GLuint shader : {p->vertexShader, p->fragmentShader})
                appendLog(log, shader, true);
            appendLog(log, p->id, false);
        }
    }
    if (rejected)
        return Programs::Rejected;
    for (Program* p : {&lit, &squares}) {
        for (GLuint shader : {p->vertexShader, p->fragmentShader})
            emscripten_glDeleteShader(shader);
        p->at.clear();
        for (const char* name : p->uniforms)
            p->at.push_back(emscripten_glGetUniformLocation(p->id, name));
        p->sent.assign(p->uniforms.size(), {});
    }
    return Programs::Linked;
}

// A uniform, sent only when its value differs from the one last sent.
static void send(Program& p, int uniform, const GLfloat* value, std::size_t count = 4)
{
    std::vector<GLfloat>& last = p.sent[static_cast<std::size_t>(uniform)];
    if (last.size() == count && std::equal(value, value + count, last.begin()))
        return;
    const GLint at = p.at[static_cast<std::size_t>(uniform)];
    if (count == 16)
        emscripten_glUniformMatrix4fv(at, 1, GL_FALSE, value);
    else if (count == 4)
        emscripten_glUniform4fv(at, 1, value);
    else
        emscripten_glUniform1f(at, value[0]);
    last.assign(value, value + count); // once sent: a call that throws sends it again
}

// ---- Geometry and its placements.

// The attributes' pointers into the bound buffer of their kind, from an offset.
template <std::size_t n>
static void pointAttributes(const Attribute (&attributes)[n], bool perPlacement, std::size_t offset)
{
    const GLsizei stride = floatsOf(attributes, perPlacement) * sizeof(GLfloat);
    GLuint location = 0;
    for (const Attribute& a : attributes) {
        for (int column = 0; column < a.columns; column++, location++) {
            if (a.perPlacement != perPlacement)
                continue;
            emscripten_glVertexAttribPointer(location, a.rows, GL_FLOAT, GL_FALSE, stride,
                                             reinterpret_cast<void*>(offset));
            emscripten_glEnableVertexAttribArray(location);
            emscripten_glVertexAttribDivisor(location, perPlacement ? 1 : 0);
            offset += a.rows * sizeof(GLfloat);
        }
    }
}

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
        pointAttributes(litAttributes, false, vertices.size() * sizeof(ShapeVertex));
        emscripten_glBindBuffer(GL_ARRAY_BUFFER, placementBuffer);
        pointAttributes(litAttributes, true, 0);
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
    flushPending();
    geometryWhole = false;
    kept = batches;
    makeBatchArrays();
    geometryWhole = true;
}

bool geometryKept()
{
    return geometryWhole;
}

void placeGeometry()
{
    flushSquares();
    const GLfloat* m = gl.modelview.back().m;
    placements.insert(placements.end(), m, m + 16);
    // The normal matrix: the inverse transpose of the modelview's upper 3 by 3, which is
    // its cofactors over its determinant, in double precision, column by column.
    const auto at = [m](int row, int column) { return static_cast<double>(m[column * 4 + row]); };
    double normal[9];
    for (int column = 0; column < 3; column++)
        for (int row = 0; row < 3; row++) {
            const int r0 = (row + 1) % 3, r1 = (row + 2) % 3;
            const int c0 = (column + 1) % 3, c1 = (column + 2) % 3;
            normal[column * 3 + row] = at(r0, c0) * at(r1, c1) - at(r0, c1) * at(r1, c0);
        }
    const double det = at(0, 0) * normal[0] + at(0, 1) * normal[3] + at(0, 2) * normal[6];
    for (double& n : normal)
        n = det != 0 ? n / det : 0;
    placements.insert(placements.end(), normal, normal + 9);
}

void flushPlacements()
{
    if (placements.empty() || lit.at.empty()) // nothing drawn before the uniforms are found
        return;
    const GLsizei count = static_cast<GLsizei>(placements.size() / perPlacement);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, placementBuffer);
    emscripten_glBufferData(GL_ARRAY_BUFFER,
                            static_cast<GLsizeiptr>(placements.size() * sizeof(GLfloat)),
                            placements.data(), GL_STREAM_DRAW);
    placements.clear();
    emscripten_glUseProgram(lit.id);
    send(lit, Lit::u_projection, gl.projection.back().m, 16);
    const GLfloat lightOn = gl.lighting && gl.light0;
    send(lit, Lit::u_lit, &lightOn, 1);
    if (lightOn) {
        send(lit, Lit::u_specular, gl.specular);
        send(lit, Lit::u_shininess, &gl.shininess, 1);
        send(lit, Lit::u_emission, gl.emission);
        send(lit, Lit::u_sceneAmbient, gl.sceneAmbient);
        send(lit, Lit::u_lightAmbient, gl.lightAmbient);
        send(lit, Lit::u_lightDiffuse, gl.lightDiffuse);
        send(lit, Lit::u_lightSpecular, gl.lightSpecular);
        send(lit, Lit::u_lightPosition, gl.lightPosition);
    }
    std::uintptr_t indexOffset = 0;
    for (std::size_t i = 0; i < kept.size(); i++) {
        emscripten_glBindVertexArray(batchArrays[i]);
        send(lit, Lit::u_colour, kept[i].colour);
        const GLsizei indices = static_cast<GLsizei>(kept[i].indices.size());
        emscripten_glDrawElementsInstanced(kept[i].mode, indices, GL_UNSIGNED_SHORT,
                                           reinterpret_cast<void*>(indexOffset), count);
        indexOffset += kept[i].indices.size() * sizeof(GLushort);
    }
}

static void flushSquares()
{
    if (!pendingSquares.empty() && !squares.at.empty()) {
        GLfloat viewport[4];
        deviceViewport(viewport);
        emscripten_glUseProgram(squares.id);
        send(squares, Square::u_viewport, viewport);
        send(squares, Square::u_colour, pendingSquaresColour);
        emscripten_glBindBuffer(GL_ARRAY_BUFFER, squareBuffer);
        emscripten_glBufferData(GL_ARRAY_BUFFER,
                                static_cast<GLsizeiptr>(pendingSquares.size() * sizeof(GLfloat)),
                                pendingSquares.data(), GL_STREAM_DRAW);
        emscripten_glBindVertexArray(squareArray);
        emscripten_glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pendingSquares.size() / 2));
    }
    pendingSquares.clear();
}

// A corner of the client array in the drawing buffer's pixels (the viewport in them),
// as GL transforms it, on the nearest pixel.
static void cornerInBuffer(GLint i, const GLfloat viewport[4], GLfloat at[2])
{
    const GLsizei stride = vertexArray.stride ? vertexArray.stride : 2 * 4;
    const auto* bytes = static_cast<const unsigned char*>(vertexArray.pointer) + i * stride;
    double corner[4] = {0, 0, 0, 1}, eye[4], clip[4];
    for (int c = 0; c < 2; c++)
        corner[c] = vertexArray.type == GL_INT ? reinterpret_cast<const GLint*>(bytes)[c]
                                               : reinterpret_cast<const GLfloat*>(bytes)[c];
    transform(gl.modelview.back().m, corner, eye);
    transform(gl.projection.back().m, eye, clip);
    for (int c = 0; c < 2; c++)
        at[c] = std::round(viewport[c] + (clip[c] / clip[3] + 1) * viewport[2 + c] / 2);
}

extern "C" {

void glEnableClientState(GLenum) {}
void glDisableClientState(GLenum) {}

void glVertexPointer(GLint, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    vertexArray = {type, stride, pointer};
}

// The credits' squares: quads of the client array, unlit, in the colour, drawn with
// the rest of them once the state changes.
void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    if (mode != GL_QUADS || !vertexArray.pointer)
        return;
    flushPlacements();
    if (!std::equal(gl.colour, gl.colour + 4, pendingSquaresColour))
        flushSquares();
    std::copy(gl.colour, gl.colour + 4, pendingSquaresColour);
    GLfloat viewport[4];
    deviceViewport(viewport);
    for (GLint q = first; q + 3 < first + count; q += 4) {
        GLfloat c[4][2];
        for (int i = 0; i < 4; i++)
            cornerInBuffer(q + i, viewport, c[i]);
        for (int i : {0, 1, 2, 0, 2, 3})
            pendingSquares.insert(pendingSquares.end(), c[i], c[i] + 2);
    }
}

} // extern "C"

void makeGLObjects()
{
    // What WebGL can draw, asked once: it answers nothing while its context is lost.
    if (!gl.largestViewport[0])
        emscripten_glGetIntegerv(GL_MAX_VIEWPORT_DIMS, gl.largestViewport);
    linkedInBackground = emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(),
                                                           "KHR_parallel_shader_compile");
    makeProgram(lit, litAttributes, LIT_UNIFORMS(UNIFORM_DECLARATION), litVertexMain);
    makeProgram(squares, squareAttributes, SQUARE_UNIFORMS(UNIFORM_DECLARATION), squareVertexMain);
    placements.clear();
    pendingSquares.clear();
    frameFence = nullptr; // a lost context's went with it
    for (GLuint* buffer : {&geometryVertices, &geometryIndices, &placementBuffer, &squareBuffer})
        emscripten_glGenBuffers(1, buffer);
    emscripten_glGenVertexArrays(1, &squareArray);
    emscripten_glBindVertexArray(squareArray);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, squareBuffer);
    pointAttributes(squareAttributes, false, 0);
    batchArrays.clear(); // those of a lost context went with it
    makeBatchArrays();
    sendState();
}

// ---- Frames.

static void deleteFence()
{
    const GLsync fence = frameFence;
    frameFence = nullptr; // never left naming a fence deleted
    if (fence)
        emscripten_glDeleteSync(fence);
}

void endFrame()
{
    flushPending();
    deleteFence();
    frameFence = emscripten_glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

bool lastFrameFinished()
{
    if (!frameFence)
        return true;
    GLint status = GL_UNSIGNALED;
    emscripten_glGetSynciv(frameFence, GL_SYNC_STATUS, 1, nullptr, &status);
    if (status != GL_SIGNALED)
        return false;
    deleteFence();
    return true;
}

// A frame starts with both stacks at their bottom matrix and the modelview current
// (resize leaves the modelview's the identity, and the shell hears its window again
// for the projection's). What waited to be drawn is dropped, the kept geometry too,
// so that the next marker builds it anew, and WebGL is told the state afresh: what it
// binds, its switches, and every uniform.
void resetAfterFault()
{
    gl.modelview.assign(1, identity);
    gl.projection.resize(1);
    gl.matrixMode = GL_MODELVIEW;
    placements.clear();
    pendingSquares.clear();
    vertexArray = {};
    geometryWhole = false;
    kept.clear();
    makeBatchArrays();
    for (Program* p : {&lit, &squares})
        p->sent.assign(p->uniforms.size(), {});
    emscripten_glUseProgram(0);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, 0);
    deleteFence();
    sendState();
}
