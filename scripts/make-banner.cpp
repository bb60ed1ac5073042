// Draws the options dialog's banner (resources/OptionsBanner.bmp, bitmap 203): "Lumora" in
// thin strokes with a soft warm glow on a dark ground, 418 x 86 pixels, 24-bit BMP.
// Build and run by hand when the picture changes; the build uses the committed file:
//   g++ -O2 -std=c++17 scripts/make-banner.cpp -o /tmp/make-banner && /tmp/make-banner resources/OptionsBanner.bmp
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 418, kHeight = 86;
constexpr double kPi = 3.14159265358979323846;

// A stroke of a letter in glyph units (x right, y down; the x-height runs from y 4 to 10): a
// segment, or an arc from angle a0 to a1 (radians, counter-clockwise on screen: y down).
struct Stroke {
    bool arc;
    double x0, y0, x1, y1; // segment ends, or centre and radius (x1) for an arc
    double a0, a1;
};

constexpr Stroke seg(double x0, double y0, double x1, double y1) { return {false, x0, y0, x1, y1, 0, 0}; }
constexpr Stroke arc(double cx, double cy, double r, double a0, double a1) { return {true, cx, cy, r, 0, a0, a1}; }

struct Glyph {
    double advance;
    std::vector<Stroke> strokes;
};

// Angles: 0 right, pi/2 down, pi left, 3pi/2 up.
const std::vector<Glyph> &glyphs() {
    static const std::vector<Glyph> word = {
        {7.0, {seg(0, 0, 0, 10), seg(0, 10, 5.5, 10)}},                           // L
        {7.0, {seg(0, 4, 0, 7.5), arc(2.5, 7.5, 2.5, 0, kPi), seg(5, 4, 5, 10)}}, // u
        {10.5,
         {seg(0, 4, 0, 10), arc(2.25, 6.25, 2.25, kPi, 2 * kPi), seg(4.5, 6.25, 4.5, 10),
          arc(6.75, 6.25, 2.25, kPi, 2 * kPi), seg(9, 6.25, 9, 10)}}, // m
        {7.0, {arc(3, 7, 3, 0, 2 * kPi)}},                            // o
        {5.0, {seg(0, 4, 0, 10), arc(3, 7, 3, kPi, 1.6 * kPi)}},      // r
        {6.5, {arc(2.7, 7, 2.7, 0, 2 * kPi), seg(5.4, 4, 5.4, 10)}},  // a
    };
    return word;
}

double distanceTo(const Stroke &s, double x, double y) {
    if (!s.arc) {
        const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
        const double t = std::clamp(((x - s.x0) * dx + (y - s.y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(x - (s.x0 + t * dx), y - (s.y0 + t * dy));
    }
    double angle = std::atan2(y - s.y0, x - s.x0);
    if (angle < s.a0)
        angle += 2 * kPi;
    if (angle <= s.a1)
        return std::fabs(std::hypot(x - s.x0, y - s.y0) - s.x1);
    const auto end = [&](double a) {
        return std::hypot(x - (s.x0 + s.x1 * std::cos(a)), y - (s.y0 + s.x1 * std::sin(a)));
    };
    return std::min(end(s.a0), end(s.a1));
}

void put16(std::vector<std::uint8_t> &out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<std::uint8_t> &out, unsigned v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-banner OUTPUT.bmp\n");
        return 2;
    }
    // The word, centred: 5.2 pixels per glyph unit.
    constexpr double scale = 5.2;
    double width = 0;
    for (const Glyph &g : glyphs())
        width += g.advance;
    width -= 1.5; // no spacing after the last letter
    const double originX = (kWidth - width * scale) / 2, originY = (kHeight - 10 * scale) / 2 - 2;

    const int rowBytes = (kWidth * 3 + 3) & ~3;
    std::vector<std::uint8_t> bmp;
    bmp.reserve(54 + static_cast<std::size_t>(rowBytes) * kHeight);
    put16(bmp, 0x4D42);
    put32(bmp, 54 + rowBytes * kHeight);
    put32(bmp, 0);
    put32(bmp, 54);
    put32(bmp, 40);
    put32(bmp, kWidth);
    put32(bmp, kHeight); // bottom-up rows
    put16(bmp, 1);
    put16(bmp, 24);
    put32(bmp, 0);
    put32(bmp, rowBytes * kHeight);
    put32(bmp, 2835);
    put32(bmp, 2835);
    put32(bmp, 0);
    put32(bmp, 0);

    for (int row = kHeight - 1; row >= 0; --row) {
        const double y = (row + 0.5 - originY) / scale;
        for (int col = 0; col < kWidth; ++col) {
            const double x = (col + 0.5 - originX) / scale;
            double nearest = 1e9, pen = 0;
            for (const Glyph &g : glyphs()) {
                for (const Stroke &s : g.strokes)
                    nearest = std::min(nearest, distanceTo(s, x - pen, y));
                pen += g.advance;
            }
            const double d = nearest * scale; // pixels from the stroke's centre line
            const double core = std::clamp(2.2 - d, 0.0, 1.0);
            const double glow = 0.85 * std::exp(-d / 7.0) + 0.35 * std::exp(-d / 22.0);
            // Dark blue-violet ground, deepening towards the edges; an amber glow; a white core.
            const double vignette = 1 - 0.5 * std::pow(std::fabs(col - kWidth / 2.0) / (kWidth / 2.0), 2);
            const double base[3] = {10 * vignette, 8 * vignette, 24 * vignette}; // r g b
            const double tint[3] = {255, 150, 50};
            std::uint8_t rgb[3];
            for (int c = 0; c < 3; ++c) {
                const double v = base[c] + glow * tint[c];
                rgb[c] = static_cast<std::uint8_t>(std::lround(std::clamp(v + core * (255 - v), 0.0, 255.0)));
            }
            bmp.push_back(rgb[2]);
            bmp.push_back(rgb[1]);
            bmp.push_back(rgb[0]);
        }
        bmp.resize(bmp.size() + rowBytes - kWidth * 3, 0);
    }

    std::FILE *file = std::fopen(argv[1], "wb");
    if (!file || std::fwrite(bmp.data(), 1, bmp.size(), file) != bmp.size() || std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
