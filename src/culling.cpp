#include "culling.h"

#include <cmath>

double markerBound(double radius, double overhang)
{
    // Shaft and head lie on an axis from the centre out to |S + V| + S/4, never more
    // than the head's base radius S/6 off it.
    const double arrows = std::fabs(radius + overhang) + radius / 4 + radius / 6;
    return std::fmax(std::fabs(radius), arrows);
}

CullView cullView(const float modelview[16], const float projection[16], double bound)
{
    CullView view{};
    // Rows of projection × modelview, in doubles, so that the product adds no rounding
    // of its own to the floats GL holds.
    double clip[4][4];
    for (int row = 0; row < 4; row++)
        for (int col = 0; col < 4; col++) {
            clip[row][col] = 0;
            for (int k = 0; k < 4; k++)
                clip[row][col] += double(projection[k * 4 + row]) * modelview[col * 4 + k];
        }

    // -w <= x, y, z <= w: each plane is the last row plus or minus one of the others.
    view.enabled = std::isfinite(bound);
    for (int p = 0; p < 6; p++) {
        const double sign = p % 2 ? -1.0 : 1.0;
        double len = 0;
        for (int col = 0; col < 4; col++) {
            view.planes[p][col] = clip[3][col] + sign * clip[p / 2][col];
            if (col < 3)
                len += view.planes[p][col] * view.planes[p][col];
        }
        len = std::sqrt(len);
        // A window without height leaves GL a projection of infinities and NaNs.
        view.enabled =
            view.enabled && std::isfinite(len) && len > 0 && std::isfinite(view.planes[p][3]);
        for (double& c : view.planes[p])
            c /= len;
    }
    for (int row = 0; row < 3; row++)
        for (int col = 0; col < 4; col++)
            view.modelview[row][col] = modelview[col * 4 + row];
    view.bound = bound;
    return view;
}

bool markerMayShow(const CullView& view, const float centre[3])
{
    if (!view.enabled)
        return true;
    const double c[4] = {centre[0], centre[1], centre[2], 1.0};

    // GL rounds every vertex of a marker on its way to the clip volume: the rest of
    // the modelview chain (the marker's place and turns, each arrow's turn), the
    // product with the projection and the vertex transform, about forty float
    // operations, each off by at most 2^-24 of the magnitudes it combines. Those are
    // at most the eye distance plus the bound (and 1 for the projection's constant
    // terms), scaled by projection entries of at most 4 here and measured against
    // plane normals no shorter than 1: 40 x 4 x 2^-24 < 2^-16.
    double eye = 0;
    for (const auto& row : view.modelview) {
        const double e = row[0] * c[0] + row[1] * c[1] + row[2] * c[2] + row[3];
        eye += e * e;
    }
    const double reach = view.bound + 0x1p-16 * (std::sqrt(eye) + view.bound + 1.0);

    for (const auto& p : view.planes)
        if (p[0] * c[0] + p[1] * c[1] + p[2] * c[2] + p[3] < -reach)
            return false;
    return true;
}
