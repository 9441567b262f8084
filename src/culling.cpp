#include "culling.h"

#include <cmath>

// The frame's camera as a rotation plus the fixed 30 units back, and the frustum's
// side planes as inward unit normals through the eye.
static struct {
    bool enabled;
    double rot[3][3];
    float spacing;
    double bound;
    double sides[4][3];
    double zNear, zFar;
} view;

double markerBound(double radius, double overhang)
{
    // Shaft and head lie on an axis from the centre out to |S + V| + S/4, never more
    // than the head's base radius S/6 off it.
    const double arrows = std::fabs(radius + overhang) + radius / 4 + radius / 6;
    return std::fmax(std::fabs(radius), arrows);
}

void cullingBegin(const Frustum& f, float xRot, float yRot, float spacing, double bound)
{
    const double values[] = {f.left, f.right, f.bottom, f.top, f.zNear, f.zFar, xRot, yRot,
                             spacing, bound};
    view.enabled = true;
    for (double v : values)
        view.enabled = view.enabled && std::isfinite(v);
    if (!view.enabled)
        return;

    // Rx(xRot) * Ry(yRot), as glRotatef builds them.
    const double pi = 3.14159265358979323846;
    const double cx = std::cos(xRot * pi / 180), sx = std::sin(xRot * pi / 180);
    const double cy = std::cos(yRot * pi / 180), sy = std::sin(yRot * pi / 180);
    const double rot[3][3] = {{cy, 0, sy}, {sx * sy, cx, -sx * cy}, {-cx * sy, sx, cx * cy}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            view.rot[i][j] = rot[i][j];

    const double n = f.zNear;
    const double sides[4][3] = {{n, 0, f.left}, {-n, 0, -f.right}, {0, n, f.bottom}, {0, -n, -f.top}};
    for (int i = 0; i < 4; i++) {
        const double len = std::sqrt(sides[i][0] * sides[i][0] + sides[i][1] * sides[i][1] +
                                     sides[i][2] * sides[i][2]);
        for (int j = 0; j < 3; j++)
            view.sides[i][j] = sides[i][j] / len;
    }
    view.zNear = f.zNear;
    view.zFar = f.zFar;
    view.spacing = spacing;
    // Room for the rounding of the float matrices that GL really uses.
    view.bound = bound * 1.01 + 1e-3;
}

bool markerMayShow(float x, float y, float z)
{
    if (!view.enabled)
        return true;
    const double p[3] = {view.spacing * x, view.spacing * y, view.spacing * z};
    double c[3];
    for (int i = 0; i < 3; i++)
        c[i] = view.rot[i][0] * p[0] + view.rot[i][1] * p[1] + view.rot[i][2] * p[2];
    c[2] -= 30.0;

    const double r = view.bound;
    if (-c[2] < view.zNear - r || -c[2] > view.zFar + r)
        return false;
    for (const auto& s : view.sides)
        if (s[0] * c[0] + s[1] * c[1] + s[2] * c[2] < -r)
            return false;
    return true;
}
