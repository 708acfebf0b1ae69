#pragma once
// Pixel tests: the real renderer on the offscreen GL ES context, drawing the running scene into a
// small frame whose design size equals its pixel size, so one design unit is one pixel.

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Renderer.h"
#include "support/TestEnv.h"

namespace eng {
class Texture2D;
}

namespace test {

class RenderTest : public EngineTest {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    void SetUp() override;
    void TearDown() override;

    // Draws the running scene and reads the frame back.
    void renderFrame();
    // Pixel at design point (x, y), y up from the bottom (the frame's rows go down).
    eng::Color4B pixel(int x, int y) const;
    eng::Renderer& renderer();
    // Writes the last frame when CORVANTA_RENDER_DUMP names a directory (for looking at it).
    void dump(const std::string& name) const;

private:
    std::vector<uint8_t> frame_;
};

// A picture of one colour, w x h, made in memory.
eng::Texture2D* solidTexture(int w, int h, const eng::Color4B& c, const std::string& key = "");

// Colours within a small tolerance (filtering and blending round).
::testing::AssertionResult near(const eng::Color4B& got, const eng::Color4B& want, int tolerance = 3);

}  // namespace test
