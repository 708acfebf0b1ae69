// The leaderboard flow through the real home screen with the in-process stand-in: the button's flow
// reaches the stand-in's showLeaderboard, which opens the desktop's overlay over the running scene
// with the board the store keeps; its close button and the back key close it, and nothing under it
// hears a touch while it is up.

#include <gtest/gtest.h>

#include <cstdlib>

#include "LeaderboardOverlay.h"
#include "app/SceneType.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/InputDispatcher.h"
#include "engine/InputListener.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/OffscreenView.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "game/GameLayerData.h"
#include "game_screen/GameScreenTestSupport.h"
#include "home/HomeView.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"
#include "platform/GameCenterPlatform.h"
#include "platform/RankBoard.h"
#include "platform/StandInBoard.h"
#include "ui/Base/DataDecode.h"

namespace {

class LeaderboardOverlayTest : public screentest::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (IsSkipped())
            return;
        CPlatformStandIn* s = CPlatformSetup::standIn();
        ASSERT_NE(s, nullptr);
        s->set("standin.game_service_seconds", "0");
        LeaderboardOverlay::installHook();
        eng::FileUtils& files = eng::FileUtils::get();
        files.setDecodeHook(vok_DataDecodeFun);  // the pictures are stored scrambled
        files.enableDecode("png", assetDecodeKey());
        files.enableDecode("jpg", assetDecodeKey());
        // Drops pictures cached before the decode hook was set, so that the screens opened below
        // load theirs through it.
        eng::TextureCache::get().removeAllTextures();
        GameLayerData::getIntance()->setIsToturialGuided(true);
        // This score decides the player's place: 45000 falls between the rivals at 98,200 and
        // 41,750, which makes it rank 5, row index 4.
        GameData::getInstance()->setBestScoreNum(45000);
        // As a player arrives: the splash loads what every screen shares, then the home screen.
        open("SplashLayer");
        advance(3.0);
        ASSERT_EQ(sm()->getCurrentType(), SCENE_HOME);
    }
    // gtest runs this even when SetUp skipped or failed, so uninstallHook() can be reached without
    // a matching installHook().
    void TearDown() override {
        LeaderboardOverlay::uninstallHook();
        GameScreenTest::TearDown();
    }
    // Lets the stand-in's reports and the hand-overs run.
    void settle() {
        CPlatformSetup::standIn()->waitIdle();
        frames(2);
    }
    // Began and ended carry the same touch id, so they form one gesture, and a frame runs after
    // each so that the scene reacts before the next step.
    void tapAt(const eng::Vec2& at) {
        eng::InputDispatcher& input = director()->getInputDispatcher();
        input.touchBegan(4, at);
        frames(1);
        input.touchEnded(4, at);
        frames(1);
    }
    // Taps the middle of the node, converted from its own space to world space. The null check
    // only leaves this helper: the test is marked failed, but its body goes on.
    void tap(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        tapAt(node->convertToWorldSpace(
            eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2)));
    }
    static std::string textOf(eng::Node* overlay, const std::string& name) {
        auto* label = dynamic_cast<eng::Label*>(overlay ? overlay->getChildByName(name) : nullptr);
        return label ? label->getString() : std::string("<none>");
    }
};

TEST_F(LeaderboardOverlayTest, TheButtonOpensTheStoredBoardBestFirstWithThePlayersRowMarked) {
    RankBoard::onRankButton();
    settle();
    LeaderboardOverlay* overlay = LeaderboardOverlay::current();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getName(), "leaderboard_overlay");
    EXPECT_EQ(overlay->getBoard(), RankBoard::kDefaultRegularBoard);
    EXPECT_EQ(textOf(overlay, "leaderboard_board"), RankBoard::kDefaultRegularBoard);
    ASSERT_EQ(overlay->getRowCount(), 6);
    const char* names[] = {"Mira", "Jonas", "Aiko", "Tobias", "You", "Lena"};
    const char* scores[] = {"812,400", "564,000", "233,500", "98,200", "45,000", "41,750"};
    for (int i = 0; i < 6; ++i) {
        // Row names count from 0 and the shown ranks from 1: leaderboard_row_4 carries "5.", the
        // player's row.
        const std::string row = "leaderboard_row_" + std::to_string(i);
        EXPECT_EQ(textOf(overlay, row + "_rank"), std::to_string(i + 1) + ".");
        EXPECT_EQ(textOf(overlay, row + "_name"), names[i]);
        EXPECT_EQ(textOf(overlay, row + "_score"), scores[i]);
    }
    eng::Node* mark = overlay->getChildByName("leaderboard_player_row");
    ASSERT_NE(mark, nullptr);
    eng::Node* playerName = overlay->getChildByName("leaderboard_row_4_name");
    ASSERT_NE(playerName, nullptr);
    // The mark is placed by its lower edge and the name label by its middle, hence half the mark's
    // height is added before the two are compared.
    EXPECT_NEAR(mark->getPositionY() + mark->getContentSize().height / 2, playerName->getPositionY(), 1.0);
    // The store holds the score as plain digits; the thousands separator exists only in the
    // overlay's text.
    EXPECT_EQ(eng::KeyValueStore::get().getStringForKey("standin.score.corvanta.classic"), "45000");
    EXPECT_TRUE(logged("info: leaderboard overlay: corvanta.classic, 6 entries"));
}

TEST_F(LeaderboardOverlayTest, ThePlayerBelowTheShownRowsTakesTheLastRowUnderTheRealRank) {
    std::string rivals;
    // Builds "R0:900000|R1:899999|...|R13:899987". All 14 rivals beat the player's 45000, so the
    // real rank is 15. The board has to be stored before the button flow reads it.
    for (int i = 0; i < 14; ++i)
        rivals += (i ? "|" : "") + std::string("R") + std::to_string(i) + ":" + std::to_string(900000 - i);
    eng::KeyValueStore::get().setStringForKey(StandInBoard::boardKey("corvanta.classic"), rivals);
    RankBoard::onRankButton();
    settle();
    LeaderboardOverlay* overlay = LeaderboardOverlay::current();
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->getRowCount(), LeaderboardOverlay::kMaxRows);
    const std::string last = "leaderboard_row_" + std::to_string(LeaderboardOverlay::kMaxRows - 1);
    EXPECT_EQ(textOf(overlay, last + "_name"), "You");
    // The rank is the place on the whole board, not the row's index plus one, which would give
    // kMaxRows here.
    EXPECT_EQ(textOf(overlay, last + "_rank"), "15.");
    EXPECT_EQ(textOf(overlay, "leaderboard_row_0_name"), "R0");
}

TEST_F(LeaderboardOverlayTest, TheCloseButtonClosesItAndTouchesUnderItAreSwallowed) {
    RankBoard::onRankButton();
    settle();
    LeaderboardOverlay* overlay = LeaderboardOverlay::current();
    ASSERT_NE(overlay, nullptr);
    // The home screen's play button lies under the overlay: a tap there starts nothing.
    auto* home = dynamic_cast<HomeView*>(sm()->getCurrentLayer());
    ASSERT_NE(home, nullptr);
    eng::Node* play = home->getPlayButton();
    ASSERT_NE(play, nullptr);
    // This tap goes to the play button's own position while the overlay is open. The same tap
    // after closing does start the game, which shows that the overlay, and not a dead button,
    // stopped this one.
    tap(play);
    advance(1.0);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_HOME);
    ASSERT_NE(LeaderboardOverlay::current(), nullptr);

    tap(overlay->getChildByName(LeaderboardOverlay::kCloseName));
    EXPECT_EQ(LeaderboardOverlay::current(), nullptr);
    // The screen hears its touches again.
    tap(play);
    advance(1.5);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_GAME);
}

TEST_F(LeaderboardOverlayTest, TheBackKeyClosesItAndGoesNoFurther) {
    int heard = 0;
    eng::KeyListener* under = eng::KeyListener::create();
    under->onKeyPressed = [&heard](eng::KeyCode, eng::InputEvent*) { ++heard; };
    // Registered on the home layer before the overlay opens, so it stands for whatever the screen
    // below would do with the key.
    director()->getInputDispatcher().addKeyListener(under, sm()->getCurrentLayer());
    RankBoard::onRankButton();
    settle();
    ASSERT_NE(LeaderboardOverlay::current(), nullptr);
    director()->getInputDispatcher().keyPressed(eng::KeyCode::Back);
    director()->getInputDispatcher().keyReleased(eng::KeyCode::Back);
    frames(1);
    EXPECT_EQ(LeaderboardOverlay::current(), nullptr);
    EXPECT_EQ(heard, 0);
    director()->getInputDispatcher().keyPressed(eng::KeyCode::Back);
    EXPECT_EQ(heard, 1) << "with the overlay gone the screen hears the key again";
    // The callback holds a reference to the local counter, so the listener must be gone before
    // this function returns.
    director()->getInputDispatcher().removeKeyListener(under);
}

TEST_F(LeaderboardOverlayTest, SigningInOnRequestOpensTheBoardWhenTheServiceReportsIt) {
    CPlatformSetup::standIn()->set("standin.game_service", "sign_in");
    RankBoard::onRankButton();
    frames(1);
    EXPECT_EQ(LeaderboardOverlay::current(), nullptr);
    EXPECT_TRUE(GameCenterPlatform::getInstance()->hasConnectedCallback());
    settle();
    ASSERT_NE(LeaderboardOverlay::current(), nullptr);
    EXPECT_EQ(LeaderboardOverlay::current()->getRowCount(), 6);
}

TEST_F(LeaderboardOverlayTest, ASignedOutOrFailingServiceShowsNothing) {
    for (const char* mode : {"false", "failing"}) {
        CPlatformSetup::standIn()->set("standin.game_service", mode);
        RankBoard::onRankButton();
        settle();
        // Gives an overlay that might open late half a second to appear before its absence is
        // checked.
        advance(0.5);
        EXPECT_EQ(LeaderboardOverlay::current(), nullptr) << mode;
    }
    // Neither mode gets as far as filing the player's score, which the successful flow stores
    // under this key.
    EXPECT_EQ(eng::KeyValueStore::get().getStringForKey("standin.score.corvanta.classic"), "");
}

TEST_F(LeaderboardOverlayTest, ASecondShowReplacesTheOpenOverlay) {
    LeaderboardOverlay::show("one");
    LeaderboardOverlay::show("two");
    int overlays = 0;
    // Counts by name among the scene's children, because current() yields a single overlay and
    // would not reveal an older one left behind.
    for (eng::Node* child : director()->getRunningScene()->getChildren())
        overlays += child->getName() == LeaderboardOverlay::kName;
    EXPECT_EQ(overlays, 1);
    ASSERT_NE(LeaderboardOverlay::current(), nullptr);
    EXPECT_EQ(LeaderboardOverlay::current()->getBoard(), "two");
    EXPECT_EQ(LeaderboardOverlay::current()->getRowCount(), 0) << "a board never seeded has no entries";
}

}  // namespace

// The overlay drawn by the real renderer on the offscreen context over the home screen, at the
// desktop's window size. CORVANTA_RENDER_DUMP=DIR keeps the frames as PNG.
class LeaderboardOverlayRenderTest : public LeaderboardOverlayTest {
protected:
    static constexpr int kWidth = 360, kHeight = 780;
    // Calls the base fixture's SetUp and not the parent's, since the view, the frame size and the
    // refitted GameConfig must be in place before the splash and home screens are built. The later
    // steps therefore repeat the parent's.
    void SetUp() override {
        screentest::GameScreenTest::SetUp();
        if (IsSkipped())
            return;
        view = eng::OffscreenView::shared();
        if (!view)
            GTEST_SKIP() << "no offscreen GL context: " << eng::OffscreenView::unavailableReason();
        ASSERT_TRUE(view->resize(kWidth, kHeight));
        // Static, so the renderer is initialised once and shared by the tests of this fixture that
        // follow.
        static eng::Renderer r;
        if (!r.isReady()) {
            ASSERT_TRUE(r.init());
        }
        renderer = &r;
        director()->setFrameSize(eng::Size(kWidth, kHeight));
        // The config is discarded and created anew after the frame size is set, so that the screen
        // fit is worked out from 360 x 780.
        GameConfig::destroyInstance();
        GameConfig::getInstance();
        GameConfig::adpativeScreen();
        CPlatformSetup::standIn()->set("standin.game_service_seconds", "0");
        LeaderboardOverlay::installHook();
        eng::FileUtils& files = eng::FileUtils::get();
        files.setDecodeHook(vok_DataDecodeFun);
        files.enableDecode("png", assetDecodeKey());
        files.enableDecode("jpg", assetDecodeKey());
        eng::TextureCache::get().removeAllTextures();
        GameLayerData::getIntance()->setIsToturialGuided(true);
        GameData::getInstance()->setBestScoreNum(45000);
        open("SplashLayer");
        advance(3.0);
        ASSERT_EQ(sm()->getCurrentType(), SCENE_HOME);
    }
    void TearDown() override {
        LeaderboardOverlayTest::TearDown();
        // Drops the config fitted to this window size so that later tests do not inherit it.
        GameConfig::destroyInstance();
    }
    // Draws the running scene, reads it back as RGBA and also writes it as a PNG, into the test's
    // data directory when the dump variable is unset or empty. The context must be current before
    // drawing.
    std::vector<uint8_t> render(const std::string& name) {
        view->makeCurrent();
        renderer->render(director()->getRunningScene(), kWidth, kHeight);
        std::vector<uint8_t> px;
        EXPECT_TRUE(view->readPixels(px));
        const char* dir = std::getenv("CORVANTA_RENDER_DUMP");
        eng::Image::writePng((dir && *dir ? std::string(dir) : dataDir()) + "/" + name + ".png", kWidth,
                             kHeight, px);
        return px;
    }
    // Mean colour of a 9 x 9 square around a design point.
    static eng::Color4B colourAt(const std::vector<uint8_t>& px, const eng::Vec2& design,
                                 const eng::Size& win) {
        const int cx = static_cast<int>(design.x / win.width * kWidth);
        // Design y grows upwards while the pixel rows run downwards, so y is flipped. With a 720 x
        // 1560 design size, the point (30, 60) becomes column 15 and row 779 - 30 = 749.
        const int cy = kHeight - 1 - static_cast<int>(design.y / win.height * kHeight);
        int sum[3] = {0, 0, 0}, n = 0;
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x) {
                // Near an edge the square is cut off, and the mean covers only the pixels inside
                // the frame. A square wholly outside gives transparent black.
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
                    continue;
                const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
                for (int k = 0; k < 3; ++k) sum[k] += px[i + k];
                ++n;
            }
        if (!n)
            return eng::Color4B(0, 0, 0, 0);
        return eng::Color4B(static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
                            static_cast<uint8_t>(sum[2] / n), 255);
    }
    // A plain unweighted sum from 0 to 765, meant for comparing two samples.
    static int brightness(const eng::Color4B& c) { return c.r + c.g + c.b; }

    // Both are borrowed: the view is the shared one and the renderer is the static in SetUp, so
    // TearDown frees neither.
    eng::OffscreenView* view = nullptr;
    eng::Renderer* renderer = nullptr;
};

TEST_F(LeaderboardOverlayRenderTest, DrawsThePanelOverTheDimmedScreenWithThePlayersRowMarked) {
    const eng::Size win = director()->getWinSize();
    // Taken before the overlay opens, as the reference for both the dimming and the restored
    // screen.
    const std::vector<uint8_t> home = render("leaderboard_0_home");
    RankBoard::onRankButton();
    settle();
    LeaderboardOverlay* overlay = LeaderboardOverlay::current();
    ASSERT_NE(overlay, nullptr);
    const std::vector<uint8_t> open = render("leaderboard_1_open");
    EXPECT_FALSE(logged("is missing, drawing a plain panel")) << "the panel picture is in the pack";

    // Outside the panel the home screen shows through, dimmed.
    const eng::Vec2 corner(30, 60);
    // The open frame must have about half the brightness or less, with a little slack for dark
    // pixels: a home sample of 300 requires less than 155.
    EXPECT_LT(brightness(colourAt(open, corner, win)) * 2, brightness(colourAt(home, corner, win)) + 10);
    // The player's row is marked gold against the panel's violet; a rival's row is not.
    eng::Node* mark = overlay->getChildByName("leaderboard_player_row");
    ASSERT_NE(mark, nullptr);
    const eng::Vec2 markAt(win.width / 2 - 40.f, mark->getPositionY() + mark->getContentSize().height / 2);
    const eng::Vec2 rivalAt(markAt.x, markAt.y + 48.f * 2);
    const eng::Color4B player = colourAt(open, markAt, win), rival = colourAt(open, rivalAt, win);
    // Gold means that red and green together outweigh twice the blue: (200, 160, 60) gives 360
    // against 120, whereas a violet such as (90, 60, 140) gives 150 against 280.
    EXPECT_GT(player.r + player.g, 2 * player.b)
        << "gold at " << markAt.x << "," << markAt.y << " of " << win.width << "x" << win.height;
    EXPECT_LT(rival.r + rival.g, 2 * rival.b) << "the panel's violet";

    tap(overlay->getChildByName(LeaderboardOverlay::kCloseName));
    const std::vector<uint8_t> closed = render("leaderboard_2_closed");
    // The tolerance of 6 is on the three-channel sum, so the dimming has to be gone completely.
    EXPECT_NEAR(brightness(colourAt(closed, corner, win)), brightness(colourAt(home, corner, win)), 6);
}
