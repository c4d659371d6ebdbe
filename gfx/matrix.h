#pragma once
// A 2-D affine matrix (a, b, c, d, e, f) mapping (x, y) to (a·x + c·y + e, b·x + d·y + f): the
// transform of canvas drawing, of recorded pictures and of paths.

namespace gfx {

struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Matrix translate(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
    static Matrix scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // this × m: m applies first.
    [[nodiscard]] Matrix concat(const Matrix& m) const {
        return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.e + c * m.f + e, b * m.e + d * m.f + f};
    }
    void map(double& x, double& y) const {
        double nx = a * x + c * y + e;
        y = b * x + d * y + f;
        x = nx;
    }
    [[nodiscard]] double det() const { return a * d - b * c; }
    [[nodiscard]] bool is_identity() const {
        return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0;
    }
    // The inverse; false (out unchanged) when singular or not finite.
    bool invert(Matrix& out) const;
    // Every entry finite and the linear part invertible: what a canvas may be given.
    [[nodiscard]] bool is_drawable() const;
};

}  // namespace gfx
