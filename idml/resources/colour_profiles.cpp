// The CMYK profile catalogue, its sampled tables and the interpolation through them.
#include "idml/resources/colour_profiles.h"

#include <algorithm>
#include <cmath>

namespace idml {
namespace {

struct Rgb {
    double r, g, b;
};

// What each press profile is known to give for its solid inks, their overprints and black; the
// tables are built from these so that every listed node holds exactly its measured colour, with
// tone curves fitted so that mid-range mixes (20/40/60/10) come within a few units of the
// profiles' own conversion.
struct ProfileFacts {
    const char* display_name;
    const char* file_name;
    Rgb cyan, magenta, yellow, red, green, blue, three_colour;  // solids and overprints
    Rgb black50, black875, black100;                            // K alone
    Rgb cyan50;
    double tone[3];     // exponents of the tone curves of C, M and Y
    double black_tone;  // exponent of the black ramp below 50 %
};

constexpr ProfileFacts kFacts[2] = {
    {"U.S. Web Coated (SWOP) v2", "USWebCoatedSWOP.icc", {0, 174, 239}, {236, 0, 140},
     {255, 242, 0}, {237, 29, 36}, {0, 166, 81}, {47, 49, 146}, {54, 54, 57}, {147, 149, 152},
     {71, 70, 72}, {35, 31, 32}, {109, 207, 246}, {1.25, 1.0, 0.9}, 1.8},
    {"Coated FOGRA39 (ISO 12647-2:2004)", "CoatedFOGRA39.icc", {0, 159, 227}, {230, 0, 126},
     {255, 237, 0}, {227, 7, 20}, {0, 150, 65}, {49, 39, 131}, {50, 50, 49}, {157, 157, 156},
     {67, 67, 66}, {29, 29, 28}, {131, 208, 245}, {0.95, 0.8, 0.8}, 1.6},
};

constexpr int index_of(int c, int m, int y, int k) { return ((c * 9 + m) * 9 + y) * 9 + k; }

std::uint32_t pack(const Rgb& v) {
    auto ch = [](double x) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(x), 0L, 255L));
    };
    return (ch(v.r) << 16) | (ch(v.g) << 8) | ch(v.b);
}

// One channel of the black ramp at K percent through the measured levels: a tone curve up to
// 50 %, linear beyond.
double black_ramp(double k, double tone, double at50, double at875, double at100) {
    if (k <= 50) return 255 + (at50 - 255) * std::pow(k / 50, tone);
    if (k <= 87.5) return at50 + (at875 - at50) * (k - 50) / 37.5;
    return at875 + (at100 - at875) * (k - 87.5) / 12.5;
}

// Coverage-weighted mix of the eight solid and overprint colours of C, M and Y, then the black
// ramp printed over it.
Rgb model_colour(const ProfileFacts& f, double c, double m, double y, double k) {
    auto cover = [&](double v, int ink) { return 1 - std::pow(1 - v / 100, f.tone[ink]); };
    const double a[3] = {cover(c, 0), cover(m, 1), cover(y, 2)};
    const Rgb white{255, 255, 255};
    const Rgb* primary[8] = {&white, &f.cyan, &f.magenta, &f.blue,
                             &f.yellow, &f.green, &f.red, &f.three_colour};
    Rgb out{0, 0, 0};
    for (int mask = 0; mask < 8; ++mask) {
        double w = 1;
        for (int i = 0; i < 3; ++i) w *= (mask & (1 << i)) ? a[i] : 1 - a[i];
        out.r += w * primary[mask]->r;
        out.g += w * primary[mask]->g;
        out.b += w * primary[mask]->b;
    }
    out.r *= black_ramp(k, f.black_tone, f.black50.r, f.black875.r, f.black100.r) / 255;
    out.g *= black_ramp(k, f.black_tone, f.black50.g, f.black875.g, f.black100.g) / 255;
    out.b *= black_ramp(k, f.black_tone, f.black50.b, f.black875.b, f.black100.b) / 255;
    return out;
}

CmykProfile build_profile(const ProfileFacts& f) {
    CmykProfile p;
    p.display_name = f.display_name;
    p.file_name = f.file_name;
    for (int c = 0; c < 9; ++c)
        for (int m = 0; m < 9; ++m)
            for (int y = 0; y < 9; ++y)
                for (int k = 0; k < 9; ++k)
                    p.table[index_of(c, m, y, k)] =
                        pack(model_colour(f, c * 12.5, m * 12.5, y * 12.5, k * 12.5));
    // The measured nodes hold their measurements exactly.
    p.table[index_of(0, 0, 0, 0)] = pack({255, 255, 255});
    p.table[index_of(8, 0, 0, 0)] = pack(f.cyan);
    p.table[index_of(0, 8, 0, 0)] = pack(f.magenta);
    p.table[index_of(0, 0, 8, 0)] = pack(f.yellow);
    p.table[index_of(0, 0, 0, 4)] = pack(f.black50);
    p.table[index_of(0, 0, 0, 7)] = pack(f.black875);
    p.table[index_of(0, 0, 0, 8)] = pack(f.black100);
    p.table[index_of(4, 0, 0, 0)] = pack(f.cyan50);
    p.table[index_of(0, 8, 8, 0)] = pack(f.red);
    p.table[index_of(8, 0, 8, 0)] = pack(f.green);
    p.table[index_of(8, 8, 0, 0)] = pack(f.blue);
    p.table[index_of(8, 8, 8, 0)] = pack(f.three_colour);
    p.table[index_of(8, 8, 8, 8)] = pack({0, 0, 0});
    return p;
}

struct Axis {
    int index = 0;
    double fraction = 0;
};

Axis grid_axis(double value) {
    if (!(value >= 0)) return {};  // below 0 (and NaN) acts as no ink
    const double p = std::min(value, 100.0) * 8 / 100;
    const int i = std::min(static_cast<int>(p), 7);
    return {i, p - i};
}

double to_linear(double x) { return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); }
double to_srgb(double y) { return y <= 0.0031308 ? 12.92 * y : 1.055 * std::pow(y, 1 / 2.4) - 0.055; }

}  // namespace

const std::vector<CmykProfile>& cmyk_profile_table() {
    static const std::vector<CmykProfile> table = {build_profile(kFacts[0]),
                                                   build_profile(kFacts[1])};
    return table;
}

std::string normalize_profile_name(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (unsigned char ch : name) {
        if (ch >= 'A' && ch <= 'Z') out += static_cast<char>(ch - 'A' + 'a');
        else if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) out += static_cast<char>(ch);
    }
    if (out.size() >= 4) {
        const std::string tail = out.substr(out.size() - 3);
        if (tail == "icc" || tail == "icm") out.resize(out.size() - 3);
    }
    return out;
}

const CmykProfile& cmyk_profile_lookup(const std::string& name, bool* found) {
    const std::vector<CmykProfile>& rows = cmyk_profile_table();
    if (found) *found = false;
    const std::string wanted = normalize_profile_name(name);
    if (wanted.empty()) return rows.front();
    for (const CmykProfile& row : rows) {
        if (normalize_profile_name(row.display_name) == wanted ||
            normalize_profile_name(row.file_name) == wanted) {
            if (found) *found = true;
            return row;
        }
    }
    return rows.front();
}

double cmyk_black_factor(double k) {
    static constexpr double kKnots[11] = {1.0,    0.9667, 0.9095, 0.852,  0.7913, 0.6962,
                                          0.5998, 0.4724, 0.3478, 0.1743, 0.0};
    if (!(k > 90)) return 1;
    if (k >= 100) return 0;
    // The first knot at or above k and the one before it.
    const int upper = static_cast<int>(std::ceil(k - 90));
    const double t = k - (90 + upper - 1);
    return kKnots[upper - 1] + (kKnots[upper] - kKnots[upper - 1]) * t;
}

void cmyk_profile_to_rgb(const CmykProfile& profile, double c, double m, double y, double k,
                         double& r, double& g, double& b) {
    const Axis axes[4] = {grid_axis(c), grid_axis(m), grid_axis(y), grid_axis(k)};
    double sum[3] = {0, 0, 0};
    for (int corner = 0; corner < 16; ++corner) {
        double w = 1;
        int at[4];
        for (int i = 0; i < 4; ++i) {
            const bool high = corner & (8 >> i);
            at[i] = axes[i].index + (high ? 1 : 0);
            w *= high ? axes[i].fraction : 1 - axes[i].fraction;
        }
        if (w == 0) continue;
        const std::uint32_t v = profile.table[index_of(at[0], at[1], at[2], at[3])];
        sum[0] += w * ((v >> 16) & 0xff);
        sum[1] += w * ((v >> 8) & 0xff);
        sum[2] += w * (v & 0xff);
    }
    const double kk = !(k >= 0) ? 0 : std::min(k, 100.0);
    const double factor = cmyk_black_factor(kk);
    if (factor < 1) {
        for (double& v : sum) {
            const double lin = std::clamp(to_linear(std::clamp(v / 255, 0.0, 1.0)) * factor, 0.0, 1.0);
            v = to_srgb(lin) * 255;
        }
    }
    r = sum[0];
    g = sum[1];
    b = sum[2];
}

void cmyk_to_rgb(double c, double m, double y, double k, const std::string& profile_name,
                 double& r, double& g, double& b) {
    cmyk_profile_to_rgb(cmyk_profile_lookup(profile_name), c, m, y, k, r, g, b);
}

MeasuredSeparation rgb_to_cmyk_measured(double r, double g, double b, const std::string& profile_name) {
    const CmykProfile& profile = cmyk_profile_lookup(profile_name);
    const auto squared = [&](const double v[4]) {
        double pr = 0, pg = 0, pb = 0;
        cmyk_profile_to_rgb(profile, v[0], v[1], v[2], v[3], pr, pg, pb);
        return (pr - r) * (pr - r) + (pg - g) * (pg - g) + (pb - b) * (pb - b);
    };
    double best[4] = {0, 0, 0, 0};
    double best_d = squared(best);
    const double step = 100.0 / (kCmykGridLevels - 1);
    for (int node = 0; node < kCmykTableSize; ++node) {
        const double v[4] = {step * (node / 729), step * (node / 81 % 9), step * (node / 9 % 9), step * (node % 9)};
        const double d = squared(v);
        if (d < best_d) {
            best_d = d;
            std::copy(v, v + 4, best);
        }
    }
    // Between the nodes: move one ink at a time while that comes nearer, halving the step.
    for (double delta = step / 2; delta >= 0.01; delta /= 2) {
        bool moved = true;
        while (moved) {
            moved = false;
            for (int ink = 0; ink < 4; ++ink)
                for (const double sign : {-1.0, 1.0}) {
                    double v[4] = {best[0], best[1], best[2], best[3]};
                    v[ink] = std::clamp(v[ink] + sign * delta, 0.0, 100.0);
                    const double d = squared(v);
                    if (d + 1e-12 < best_d) {
                        best_d = d;
                        std::copy(v, v + 4, best);
                        moved = true;
                    }
                }
        }
    }
    MeasuredSeparation out{best[0], best[1], best[2], best[3], std::sqrt(best_d), true};
    out.in_gamut = out.distance <= 1;
    return out;
}

}  // namespace idml
