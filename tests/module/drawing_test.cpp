/*
 * Checks what the drawing commands leave on the 320 x 240 screen. Builders turn points into
 * packets, and the parameterised test sends each packet to a new module, then compares sample
 * pixels and, where given, the exact number of lit ones. The separate tests cover sloping lines,
 * the two colour settings, refused arguments and the longest polyline. A shape is drawn in the
 * colours current at that moment, so colour packets have to come before it.
 */
#include "ModuleHarness.h"

#include <gmock/gmock.h>

namespace tavrel::test {
namespace {

struct P {
    int x;
    int y;
};

// The packet builders below all start from these three bytes, so their arguments begin at index 3.
Bytes head(std::uint8_t op)
{
    return {126, 68, op};
}

Bytes pixelAt(int x, int y)
{
    Bytes b = head(83);
    put16(b, x);
    put16(b, y);
    return b;
}
Bytes line(int x1, int y1, int x2, int y2)
{
    Bytes b = head(76);
    for (int v : {x1, y1, x2, y2})
        put16(b, v);
    return b;
}
// As the cases show, flags 0 draws the outline, 1 fills with the foreground, 2 fills with the
// background inside a foreground outline, and 3 gives the same as 2. The second point is called b2
// because b is the packet.
Bytes triangle(int flags, P a, P b2, P c)
{
    Bytes b = head(84);
    b.push_back(static_cast<std::uint8_t>(flags));
    for (P p : {a, b2, c}) {
        put16(b, p.x);
        put16(b, p.y);
    }
    return b;
}
// The flags work as for a triangle. The radius is passed on unchecked, so that a negative one can
// be sent to see it refused.
Bytes circle(int flags, int x, int y, int r)
{
    Bytes b = head(67);
    b.push_back(static_cast<std::uint8_t>(flags));
    for (int v : {x, y, r})
        put16(b, v);
    return b;
}
Bytes rectangle(int flags, int x1, int y1, int x2, int y2)
{
    Bytes b = head(82);
    b.push_back(static_cast<std::uint8_t>(flags));
    for (int v : {x1, y1, x2, y2})
        put16(b, v);
    return b;
}
// The number of vertices is sent in one byte, so a list may hold at most 255 points.
Bytes polyline(std::initializer_list<P> points)
{
    Bytes b = head(80);
    b.push_back(static_cast<std::uint8_t>(points.size()));
    for (P p : points) {
        put16(b, p.x);
        put16(b, p.y);
    }
    return b;
}

const Bytes kAck = {6};
const Bytes kNak = {15};
const Bytes kBlueBackground = {126, 71, 66, 0, 0, 255};
constexpr std::uint16_t kBlue = 0x001F;

// The three point lists are only samples; a stray white pixel anywhere else is noticed through
// litCount alone.
struct ShapeCase {
    const char* name;
    Bytes packet;
    std::vector<P> lit;  // white (foreground)
    std::vector<P> blue; // background colour painted inside
    // Must still be 0, the black of a new screen, and not the blue background colour.
    std::vector<P> untouched;
    // Blue pixels are not included: the triangle that covers 66 pixels counts 30 once its inside
    // is blue.
    int litCount; // -1: not checked
};

class ShapePixels : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapePixels, DrawsExactlyItsPixels)
{
    const ShapeCase& c = GetParam();
    ModuleHarness h;
    // Setting the background colour does not repaint the screen. Pixels outside the shape
    // therefore stay 0 and can be told from the blue that a fill puts inside.
    ASSERT_EQ(h.send(kBlueBackground), kAck);
    // A shape that lies wholly off the screen is acknowledged as well; being clipped away is no
    // error.
    EXPECT_EQ(h.send(c.packet), kAck);
    for (P p : c.lit)
        EXPECT_TRUE(h.lit(p.x, p.y)) << p.x << "," << p.y;
    for (P p : c.blue)
        EXPECT_EQ(h.module.screen().pixel(p.x, p.y), kBlue) << p.x << "," << p.y;
    for (P p : c.untouched)
        EXPECT_EQ(h.module.screen().pixel(p.x, p.y), 0) << p.x << "," << p.y;
    if (c.litCount >= 0) {
        EXPECT_EQ(h.litCount(), c.litCount);
    }
}

// The counts include both ends of a side. The triangle with legs from 0 to 10 holds 11 + 10 + ...
// + 1 = 66 pixels and its outline 3 x 11 - 3 = 30. The rectangle from 5, 10 to 10, 20 holds 6 x 11
// = 66, its outline 2 x (6 + 11) - 4 = 30. Shapes are clipped, not squeezed onto the edge: an
// outline around the screen lights nothing, a filled one all 320 x 240 = 76800. In polylineOpen,
// 30, 110 lies halfway between the last and first vertex, which must not be joined.
INSTANTIATE_TEST_SUITE_P(
    Primitives, ShapePixels,
    ::testing::Values(
        ShapeCase{"pixel", pixelAt(5, 7), {{5, 7}}, {}, {{6, 7}}, 1},
        ShapeCase{"pixelBottomRight", pixelAt(319, 239), {{319, 239}}, {}, {}, 1},
        ShapeCase{"pixelPastRight", pixelAt(320, 0), {}, {}, {}, 0},
        ShapeCase{"pixelNegative", pixelAt(-1, -1), {}, {}, {}, 0},
        ShapeCase{
            "lineHorizontal", line(2, 3, 6, 3), {{2, 3}, {4, 3}, {6, 3}}, {}, {{7, 3}, {1, 3}}, 5},
        ShapeCase{"lineVerticalReversed", line(4, 9, 4, 5), {{4, 5}, {4, 9}}, {}, {{4, 10}}, 5},
        ShapeCase{
            "lineDiagonal", line(0, 0, 3, 3), {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {}, {{1, 0}}, 4},
        ShapeCase{"lineShallow", line(0, 0, 10, 2), {{0, 0}, {10, 2}}, {}, {}, 11},
        ShapeCase{"lineSinglePoint", line(8, 8, 8, 8), {{8, 8}}, {}, {}, 1},
        ShapeCase{"lineThroughScreen",
                  line(-100, -100, 400, 400),
                  {{0, 0}, {239, 239}},
                  {},
                  {{240, 240}},
                  240},
        ShapeCase{"lineFullWidth", line(-32768, 10, 32767, 10), {{0, 10}, {319, 10}}, {}, {}, 320},
        ShapeCase{"lineOffScreen", line(-5, -5, -1, -50), {}, {}, {}, 0},
        ShapeCase{"lineLeavingCorner", line(319, 239, 400, 239), {{319, 239}}, {}, {}, 1},
        ShapeCase{"triangleOutline",
                  triangle(0, {0, 0}, {10, 0}, {0, 10}),
                  {{0, 0}, {5, 0}, {10, 0}, {0, 5}, {0, 10}, {5, 5}},
                  {},
                  {{2, 2}, {6, 6}},
                  -1},
        ShapeCase{"triangleSolid",
                  triangle(1, {0, 0}, {10, 0}, {0, 10}),
                  {{2, 2}, {1, 8}, {5, 5}},
                  {},
                  {{6, 6}},
                  66},
        ShapeCase{"triangleBackground",
                  triangle(2, {0, 0}, {10, 0}, {0, 10}),
                  {{5, 0}, {0, 5}, {5, 5}},
                  {{2, 2}, {1, 8}},
                  {{6, 6}},
                  30},
        ShapeCase{"triangleBothFlagsTakesBackground",
                  triangle(3, {0, 0}, {10, 0}, {0, 10}),
                  {{5, 5}},
                  {{2, 2}},
                  {},
                  30},
        ShapeCase{"triangleFarOutsideCoversScreen",
                  triangle(1, {-30000, -30000}, {30000, -30000}, {0, 30000}),
                  {{0, 0}, {319, 0}, {160, 239}},
                  {},
                  {},
                  76800},
        ShapeCase{"rectangleCornersReversed",
                  rectangle(0, 10, 20, 5, 10),
                  {{5, 10}, {10, 10}, {5, 20}, {10, 20}, {7, 10}, {5, 15}, {10, 15}},
                  {},
                  {{7, 15}},
                  30},
        ShapeCase{"rectangleFilled", rectangle(1, 5, 10, 10, 20), {{7, 15}}, {}, {{11, 15}}, 66},
        ShapeCase{"rectangleBackground",
                  rectangle(2, 5, 10, 10, 20),
                  {{5, 15}, {7, 10}},
                  {{7, 15}},
                  {},
                  30},
        ShapeCase{"rectangleAroundScreen", rectangle(0, -10, -10, 400, 300), {}, {}, {{0, 0}}, 0},
        ShapeCase{"rectangleFilledAroundScreen",
                  rectangle(1, -10, -10, 400, 300),
                  {{0, 0}, {319, 239}},
                  {},
                  {},
                  76800},
        ShapeCase{"rectangleOnRightEdge",
                  rectangle(0, 319, 0, 330, 5),
                  {{319, 0}, {319, 5}, {319, 3}},
                  {},
                  {},
                  6},
        ShapeCase{"circle",
                  circle(0, 50, 50, 3),
                  {{53, 50}, {47, 50}, {50, 53}, {50, 47}},
                  {},
                  {{50, 50}},
                  -1},
        ShapeCase{"circleSolid", circle(1, 50, 50, 3), {{50, 50}, {52, 51}}, {}, {{54, 50}}, -1},
        ShapeCase{
            "circleBackground", circle(2, 50, 50, 3), {{53, 50}}, {{50, 50}, {51, 51}}, {}, -1},
        ShapeCase{"circleRadiusZero", circle(0, 9, 9, 0), {{9, 9}}, {}, {}, 1},
        ShapeCase{"circleAtCorner", circle(0, 0, 0, 10), {{10, 0}, {0, 10}}, {}, {{0, 0}}, -1},
        ShapeCase{"circleAroundScreen", circle(0, 160, 120, 30000), {}, {}, {}, 0},
        ShapeCase{"circleSolidAroundScreen",
                  circle(1, 160, 120, 30000),
                  {{0, 0}, {319, 239}},
                  {},
                  {},
                  76800},
        ShapeCase{"polylineOpen",
                  polyline({{10, 20}, {100, 20}, {50, 200}}),
                  {{10, 20}, {55, 20}, {100, 20}, {50, 200}},
                  {},
                  {{30, 110}},
                  -1},
        ShapeCase{"polylineOnePoint", polyline({{3, 4}}), {{3, 4}}, {}, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The pairs cover both directions and both longer sides. From 7, 30 to 2, 1 the sides are 5 and
// 29, so 30 pixels are lit; a gap in the line would lower the count.
TEST(Drawing, ALineLightsOnePixelPerStepOfItsLongerSide)
{
    const P ends[][2] = {
        {{0, 0}, {10, 3}}, {{7, 30}, {2, 1}}, {{100, 5}, {0, 17}}, {{3, 3}, {4, 90}}};
    for (const auto& e : ends) {
        // A new module for each line, or the counts would add up.
        ModuleHarness h;
        h.send(line(e[0].x, e[0].y, e[1].x, e[1].y));
        const int steps = std::max(std::abs(e[1].x - e[0].x), std::abs(e[1].y - e[0].y));
        // Both end points are lit, which makes one pixel more than there are steps.
        EXPECT_EQ(h.litCount(), steps + 1);
        EXPECT_TRUE(h.lit(e[0].x, e[0].y));
        EXPECT_TRUE(h.lit(e[1].x, e[1].y));
    }
}

TEST(Drawing, ClearScreenFillsWithTheBackgroundAndShapesUseTheForeground)
{
    ModuleHarness h;
    EXPECT_EQ(h.send({126, 71, 66, 255, 0, 0}), kAck); // red background
    EXPECT_EQ(h.send({126, 71, 70, 0, 255, 0}), kAck); // green foreground
    EXPECT_EQ(h.send({126, 71, 69}), kAck);
    EXPECT_EQ(h.module.screen().pixel(0, 0), 0xF800);
    EXPECT_EQ(h.module.screen().pixel(319, 239), 0xF800);
    // Has to come after the clear, which would paint over it.
    h.send(pixelAt(1, 1));
    EXPECT_EQ(h.module.screen().pixel(1, 1), 0x07E0);
}

// The limits differ: a polyline needs at least one vertex, while a radius of 0 is valid and lights
// one pixel, so for circles the refusal begins at -1.
TEST(Drawing, PolylineWithoutVerticesAndNegativeRadiusAreRefused)
{
    ModuleHarness h;
    EXPECT_EQ(h.send({126, 68, 80, 0}), kNak);
    EXPECT_EQ(h.send(circle(0, 10, 10, -1)), kNak);
    EXPECT_EQ(h.litCount(), 0);
}

// With 4 bytes of head and 255 vertices of 4 bytes each, the packet is 1024 bytes long and has to
// be taken in whole.
TEST(Drawing, PolylineOfTheLargestCountIsRead)
{
    ModuleHarness h;
    Bytes b = {126, 68, 80, 255};
    for (int i = 0; i < 255; ++i) {
        put16(b, i);
        put16(b, 0);
    }
    EXPECT_EQ(h.send(b), kAck);
    // Neighbouring vertices are one pixel apart and the segments share their ends, so x 0 to 254
    // are lit, 255 pixels in all.
    EXPECT_EQ(h.litCount(), 255);
}

} // namespace
} // namespace tavrel::test
