// Rendered pixels of pictures: shapes land where their pixel coordinates say (Y down), with the
// widths and fills they ask for, painted in order over the background.

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "flitpost/render/Renderer.h"

namespace flitpost::render {
namespace {

// Colours as a picture takes them; the kOpaque constants the probes compare with are the same
// colours as Rgba8, the type read back from an image.
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// One pixel to look at after rendering: X from the left edge, Y from the top row. Tolerance is the
// largest difference accepted in each channel, and its default of 0 demands an exact match.
struct Probe {
    int X;
    int Y;
    Rgba8 Expected;
    int Tolerance = 0;
};

// One row of the table. Name doubles as the suffix of the GoogleTest test name, so it must be
// unique and hold no spaces or punctuation.
struct PictureCase {
    std::string Name;
    Picture Drawing;
    std::vector<Probe> Probes;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const PictureCase& testCase, std::ostream* out) { *out << testCase.Name; }

// The default canvas of 100 by 100 goes with the coordinates in the table; a case with another
// size has to pass it, as the Y direction case does with 100 by 60.
Picture OnBlack(std::vector<Primitive> primitives, int width = 100, int height = 100) {
    return Picture{width, height, kBlack, std::move(primitives)};
}

// Runs top left, top right, bottom right, bottom left. The order matters for polylines: the edge
// that only a closed one draws is the left side, from the last corner back to the first.
std::vector<Point> SquareCorners(float left, float top, float right, float bottom) {
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

// Coordinates on pixel centres (n + 0.5) keep each edge clear of the pixels the probes look at.
std::vector<PictureCase> PictureCases() {
    // A width of 3 around y = 20.5 spans 19.0 to 22.0, which holds the centres of rows 19, 20 and
    // 21. A width of 5 around 20.5 starts at 18.0, so the centre of pixel 18, at 18.5, is just
    // inside the corner. For the circle of radius 20, pixel (66, 66) has its centre 16.5 away on
    // both axes, about 23.3 in all, and stays black. An alpha of 128 over white leaves 255 * (1 -
    // 128/255) = 127 in red and green, while blue stays 255.
    return {
        {"RedLineOfWidth3CoversThreeRows",
         OnBlack({Line{{10.0f, 20.5f}, {90.0f, 20.5f}, kRed, 3.0f}}),
         {{50, 19, kOpaqueRed},
          {50, 20, kOpaqueRed},
          {50, 21, kOpaqueRed},
          {11, 20, kOpaqueRed},
          {88, 20, kOpaqueRed},
          {50, 17, kOpaqueBlack},
          {50, 23, kOpaqueBlack},
          {5, 20, kOpaqueBlack},
          {95, 20, kOpaqueBlack}}},
        {"DiagonalLineKeepsItsWidth",
         OnBlack({Line{{10.0f, 10.0f}, {90.0f, 90.0f}, kRed, 6.0f}}),
         // Pixel centres 1.4 px off the diagonal are inside the 3 px half-width, 5.7 px off are not.
         {{50, 50, kOpaqueRed}, {51, 49, kOpaqueRed}, {49, 51, kOpaqueRed}, {54, 46, kOpaqueBlack},
          {46, 54, kOpaqueBlack}}},
        {"YGrowsDownwardsFromTheTopLeft",
         OnBlack({FilledPolygon{SquareCorners(5.0f, 5.0f, 15.0f, 15.0f), kGreen}}, 100, 60),
         {{10, 10, kOpaqueGreen}, {10, 60 - 10, kOpaqueBlack}, {100 - 10, 10, kOpaqueBlack}}},
        {"FilledCircleIsSolidInsideAndBlankOutside",
         OnBlack({FilledCircle{{50.0f, 50.0f}, 20.0f, kBlue}}),
         {{50, 50, kOpaqueBlue},
          {50 + 17, 50, kOpaqueBlue},
          {50, 50 - 18, kOpaqueBlue},
          {50 - 12, 50 + 12, kOpaqueBlue},
          {50 + 23, 50, kOpaqueBlack},
          {50 + 16, 50 + 16, kOpaqueBlack}}},
        {"ConvexPolygonFillsInEitherWinding",
         OnBlack({FilledPolygon{{{10, 10}, {40, 10}, {10, 40}}, kRed},
                  FilledPolygon{{{90, 60}, {60, 90}, {90, 90}}, kBlue}}),
         {{15, 15, kOpaqueRed}, {35, 35, kOpaqueBlack}, {85, 85, kOpaqueBlue}, {65, 65, kOpaqueBlack}}},
        {"ClosedPolylineOutlinesWithFilledCorners",
         OnBlack({Polyline{SquareCorners(20.5f, 20.5f, 80.5f, 80.5f), kWhite, 5.0f, true}}),
         // (18, 18) and (82, 82) are only covered where mitred corners join two edges.
         {{50, 20, kOpaqueWhite},
          {80, 50, kOpaqueWhite},
          {50, 80, kOpaqueWhite},
          {20, 50, kOpaqueWhite},
          {18, 18, kOpaqueWhite},
          {82, 82, kOpaqueWhite},
          {50, 50, kOpaqueBlack},
          {50, 15, kOpaqueBlack}}},
        {"OpenPolylineLeavesTheLastGap",
         OnBlack({Polyline{SquareCorners(20.5f, 20.5f, 80.5f, 80.5f), kWhite, 5.0f, false}}),
         {{50, 20, kOpaqueWhite}, {50, 80, kOpaqueWhite}, {20, 50, kOpaqueBlack}}},
        {"LaterPrimitivesPaintOverEarlierOnes",
         OnBlack({FilledPolygon{SquareCorners(10, 10, 60, 60), kRed}, FilledCircle{{60, 60}, 15, kGreen}}),
         {{20, 20, kOpaqueRed}, {55, 55, kOpaqueGreen}, {68, 68, kOpaqueGreen}}},
        {"TranslucentColourBlendsWithWhatIsBelow",
         Picture{40, 40, kWhite, {FilledPolygon{SquareCorners(0, 0, 20, 40), Rgba{0, 0, 255, 128}}}},
         {{10, 20, Rgba8{127, 127, 255, 255}, 2}, {30, 20, kOpaqueWhite}}},
        {"EmptyPictureShowsOnlyTheBackground",
         Picture{7, 3, Rgba{10, 20, 30, 255}, {}},
         {{0, 0, Rgba8{10, 20, 30, 255}, 1}, {6, 2, Rgba8{10, 20, 30, 255}, 1}}},
        {"DegenerateShapesDrawNothing",
         OnBlack({Line{{30, 30}, {30, 30}, kRed, 5}, FilledPolygon{{{10, 10}, {50, 50}}, kRed},
                  FilledCircle{{30, 30}, 0, kRed}, Polyline{{{30, 30}}, kRed, 5, true}}),
         {{30, 30, kOpaqueBlack}, {29, 29, kOpaqueBlack}}},
    };
}

// The cases share one renderer, so a context is not created for each of them. Since the table
// mixes sizes, a case may also run on a renderer that has just drawn a picture of another size.
class PictureRendering : public ::testing::TestWithParam<PictureCase> {
protected:
    // GoogleTest calls this once before the first case of the suite, and the pair below once after
    // the last, so the tests themselves must not delete or replace the pointer.
    static void SetUpTestSuite() { renderer_ = new Renderer(); }
    static void TearDownTestSuite() {
        delete renderer_;
        renderer_ = nullptr;
    }
    static Renderer* renderer_;
};
Renderer* PictureRendering::renderer_ = nullptr;

TEST_P(PictureRendering, ProbedPixelsHaveTheExpectedColours) {
    const PictureCase& testCase = GetParam();
    const Image image = renderer_->Render(testCase.Drawing);
    // A wrong size ends the test here, because probe coordinates would mean nothing in an image of
    // other dimensions.
    ASSERT_EQ(image.Width, testCase.Drawing.Width);
    ASSERT_EQ(image.Height, testCase.Drawing.Height);
    // The probes use EXPECT, so one run lists each wrong pixel of the case and not just the first.
    for (const Probe& probe : testCase.Probes)
        EXPECT_TRUE(PixelIs(image, probe.X, probe.Y, probe.Expected, probe.Tolerance));
}

INSTANTIATE_TEST_SUITE_P(Shapes, PictureRendering, ::testing::ValuesIn(PictureCases()),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.Name; });

// The simulator renders many pictures of varying sizes with one renderer: nothing of an earlier
// picture may leak into a later one, whatever the size change.
TEST(RendererReuse, PicturesOfDifferentSizesRenderIndependently) {
    Renderer renderer;
    const Picture small = OnBlack({Line{{2, 2}, {30, 20}, kRed, 2}}, 32, 24);
    const Picture large = Picture{300, 120, kWhite, {FilledCircle{{150, 60}, 50, kBlue}}};

    // The sequence covers growing, shrinking and keeping the size, in that order. The first image
    // comes from a renderer that has drawn nothing yet, which makes it the reference for the later
    // two.
    const Image firstSmall = renderer.Render(small);
    const Image largeImage = renderer.Render(large);
    const Image secondSmall = renderer.Render(small);
    const Image smallAfterSmall = renderer.Render(small);

    EXPECT_EQ(largeImage.Width, 300);
    EXPECT_EQ(largeImage.Height, 120);
    EXPECT_TRUE(PixelIs(largeImage, 150, 60, kOpaqueBlue));
    // The far corner lies well outside the 32 by 24 of the picture before, so a drawing area still
    // limited to the old size would show up here.
    EXPECT_TRUE(PixelIs(largeImage, 299, 119, kOpaqueWhite));
    // Whole pixel buffers are compared, so a leftover anywhere in the small picture fails the
    // test, not just one at a chosen probe.
    EXPECT_EQ(secondSmall.Pixels, firstSmall.Pixels);
    EXPECT_EQ(smallAfterSmall.Pixels, firstSmall.Pixels);
}

TEST(RendererMisuse, SizesOutsideWhatCanBeDrawnAreRejected) {
    Renderer renderer;
    // Zero, negative and oversized widths or heights: 1 << 20 asks for 1048576 columns, while the
    // height of 10 is harmless, so the width alone has to cause the rejection.
    EXPECT_THROW(renderer.Draw(Picture{0, 10, kBlack, {}}), std::invalid_argument);
    EXPECT_THROW(renderer.Draw(Picture{10, -1, kBlack, {}}), std::invalid_argument);
    EXPECT_THROW(renderer.Draw(Picture{1 << 20, 10, kBlack, {}}), std::invalid_argument);
    // A rejected size leaves the renderer usable.
    EXPECT_TRUE(PixelIs(renderer.Render(Picture{4, 4, kWhite, {}}), 3, 3, kOpaqueWhite));
}

TEST(RendererMisuse, ReadingOrOverlayingBeforeAnyDrawingIsALogicError) {
    Renderer renderer;
    // Nothing has been drawn on this renderer, so there is no picture to read or to draw over. The
    // null arguments below are enough because the call is expected to fail for that reason.
    EXPECT_THROW(renderer.ReadImage(), std::logic_error);
    EXPECT_THROW(renderer.RenderImGui(nullptr, nullptr), std::logic_error);
}

TEST(ImageAccess, AtAddressesRowMajorTopRowFirstAndRejectsOutsidePixels) {
    Image image{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 0)};
    // Row 1 times 3 pixels per row plus column 2 is pixel 5; at 4 bytes each it starts at byte 20
    // and is the last pixel of the 24 bytes.
    const std::size_t xTwoYOne = (1 * 3 + 2) * 4;
    image.Pixels[xTwoYOne + 0] = 1;
    image.Pixels[xTwoYOne + 1] = 2;
    image.Pixels[xTwoYOne + 2] = 3;
    image.Pixels[xTwoYOne + 3] = 4;
    EXPECT_EQ(image.At(2, 1), (Rgba8{1, 2, 3, 4}));
    // The neighbour to the left and the pixel above must still be zero, so an offset wrong by one
    // pixel or one row is noticed.
    EXPECT_EQ(image.At(1, 1), (Rgba8{0, 0, 0, 0}));
    EXPECT_EQ(image.At(2, 0), (Rgba8{0, 0, 0, 0}));
    // Column 3 would compute to byte 12, which is inside the buffer and belongs to the next row. A
    // check of the buffer size alone would miss it; x has to be checked against the width.
    EXPECT_THROW(image.At(3, 0), std::out_of_range);
    EXPECT_THROW(image.At(0, 2), std::out_of_range);
    EXPECT_THROW(image.At(-1, 0), std::out_of_range);
}

}  // namespace
}  // namespace flitpost::render
