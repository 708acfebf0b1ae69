// The paths the game asks for are in the pack, and the character maps, sheets and bitmap fonts
// have the shape the game lays them out with.

#include <rapidjson/document.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "AssetTestSupport.h"
#include "app/AssetCatalogue.h"

namespace {

using test::AssetPackTest;

// The pattern must take exactly one int: fmt("audio/starAdd%d.mp3", 3) gives "audio/starAdd3.mp3".
// snprintf stops at the buffer's size, so a longer result is cut to 255 characters and does not
// overrun.
std::string fmt(const char* pattern, int a) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, a);
    return buf;
}

// Every path of the catalogue: the one list of what the code asks for.
TEST_F(AssetPackTest, EveryCataloguePathIsInThePack) {
    // A floor on the size, because the loop below would pass without checking anything if the
    // catalogue were empty.
    ASSERT_GT(AssetCatalogue::entries().size(), 150u);
    for (const AssetEntry& e : AssetCatalogue::entries()) {
        // System fonts are opened by their path as written, outside the pack. The other kinds go
        // through the file reader, with the asset root and search path that SetUp gave it.
        if (e.kind == AssetKind::SystemFont)
            EXPECT_TRUE(std::ifstream(e.path).good()) << e.path;
        else
            EXPECT_TRUE(eng::FileUtils::get().isFileExist(e.path))
                << AssetCatalogue::kindName(e.kind) << " " << e.path;
    }
}

// The jewel-fall shards of the blast: one per square colour, drawn small enough to fall in numbers.
TEST_F(AssetPackTest, JewelFallShardsExistForEverySquareColour) {
    for (int c = 1; c <= 7; ++c) {
        int w = 0, h = 0;
        // pictureSize leaves w and h alone when it fails, so the test stops here with the colour
        // number and does not go on to compare zeros.
        ASSERT_TRUE(pictureSize(fmt("particle/jewel_fall_%d.png", c), w, h)) << c;
        EXPECT_EQ(w, 32);
        EXPECT_EQ(h, 32);
    }
}

// The list is spelled out by hand and adds up as 2 + 5 + 13 + 6 + 5 = 31. A sound added to or
// dropped from one of the groups has to change the expected count as well.
TEST_F(AssetPackTest, SplashPreloadSoundsAreThirtyOneAndAllLoad) {
    std::vector<std::string> sounds = {"audio/newGame.mp3", "audio/click.mp3"};
    for (int i = 0; i <= 4; ++i) sounds.push_back(fmt("audio/blockExplode%d.mp3", i));
    for (const char* s :
         {"blockplace", "blockwrong", "blocknew", "over", "newRecord", "scoreUpdate", "overNewRecord",
          "effectGood", "effectGreat", "effectPerfect", "effectAmazing", "revive_1", "revive_2"})
        sounds.push_back(std::string("audio/") + s + ".mp3");
    for (int i = 0; i <= 5; ++i) sounds.push_back(fmt("audio/starAdd%d.mp3", i));
    for (const char* s : {"rotate", "starUse", "challenge_failed", "select_date", "popup"})
        sounds.push_back(std::string("audio/") + s + ".mp3");
    ASSERT_EQ(sounds.size(), 31u);
    // Without an open mixer soundSeconds answers -1 for every path. Stopping here gives one
    // failure with SDL's reason in place of 31 misleading ones.
    ASSERT_TRUE(sdlReady()) << SDL_GetError();
    for (const auto& s : sounds) {
        // A sound that does not load comes back as -1 and so fails the lower bound. The bound of
        // 0.02 s also catches a file that loads but holds next to nothing.
        double seconds = soundSeconds(s);
        EXPECT_GT(seconds, 0.02) << s;
        EXPECT_LT(seconds, 2.0) << s << ": effects are short; none rings past two seconds";
    }
}

// One character map: a single row of `glyphs` cells, each glyphW by glyphH pixels.
struct CharMapCase {
    const char* path;
    int glyphW, glyphH, glyphs;
};

// Joins the pack fixture to the table of maps, so each map is a test of its own and one bad
// picture does not hide the others.
class CharMaps : public AssetPackTest, public ::testing::WithParamInterface<CharMapCase> {};

TEST_P(CharMaps, PictureIsExactlyItsGlyphCells) {
    const CharMapCase& c = GetParam();
    int w = 0, h = 0;
    ASSERT_TRUE(pictureSize(c.path, w, h)) << c.path;
    // The cells sit side by side without margin or gap, so the width has to come out exactly: 36 *
    // 11 = 396 for the added-points maps and 28 * 10 = 280 for img/num_score.png. One spare pixel
    // column fails.
    EXPECT_EQ(w, c.glyphW * c.glyphs);
    EXPECT_EQ(h, c.glyphH);
}

// "/" comes first in the added-points maps, so "/%d" shows a sign in front of the number.
INSTANTIATE_TEST_SUITE_P(Assets, CharMaps,
                         ::testing::Values(CharMapCase{"img/num_score_add.png", 36, 52, 11},
                                           CharMapCase{"img/num_score_add_good.png", 36, 52, 11},
                                           CharMapCase{"img/num_score_add_great.png", 36, 52, 11},
                                           CharMapCase{"img/num_score_add_perfect.png", 36, 52, 11},
                                           CharMapCase{"img/num_score_add_pamazing.png", 36, 52, 11},
                                           CharMapCase{"img/num_score.png", 28, 41, 10},
                                           CharMapCase{"img/num_rotate.png", 21, 26, 10},
                                           CharMapCase{"img/num_activity_on.png", 30, 40, 10},
                                           CharMapCase{"img/num_activity_off.png", 30, 40, 10}));

// Parses a sheet and checks each frame lies inside its texture; returns the frame names.
std::vector<std::string> checkSheet(const std::string& plist, int& failures) {
    // The list stays empty when the sheet cannot be examined at all. `failures` counts just those
    // cases, bad JSON or a texture that does not decode; the other checks report through EXPECT
    // and let the reading go on.
    std::vector<std::string> names;
    std::string text = eng::FileUtils::get().getString(plist);
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    // Empty text is a parse error too. The object check has to come before the lookups by name
    // below, which RapidJSON allows on objects only.
    if (doc.HasParseError() || !doc.IsObject()) {
        ADD_FAILURE() << plist << " is not JSON";
        ++failures;
        return names;
    }
    EXPECT_STREQ(doc["format"].GetString(), "corvanta-sheet") << plist;
    EXPECT_EQ(doc["version"].GetInt(), 1) << plist;
    // The ending ".plist" is six characters, so "plist/revive.plist" becomes "plist/revive.png".
    // The "texture" member is optional, and a sheet without it gets this derived name, so the
    // comparison below can only fail for a sheet that names some other picture.
    std::string texture =
        doc.HasMember("texture") ? doc["texture"].GetString() : plist.substr(0, plist.size() - 6) + ".png";
    EXPECT_EQ(texture, plist.substr(0, plist.size() - 6) + ".png") << "the loaders take the sheet's own .png";
    int tw = 0, th = 0;
    // Frames are measured against the size of the decoded picture, not against a size written in
    // the sheet. The picture is read through the shared file reader, so this function has to be
    // called from a test whose SetUp has pointed it at the pack.
    if (!AssetPackTest::pictureSize(texture, tw, th)) {
        ADD_FAILURE() << plist << ": texture " << texture << " does not decode";
        ++failures;
        return names;
    }
    for (auto it = doc["frames"].MemberBegin(); it != doc["frames"].MemberEnd(); ++it) {
        const auto& f = it->value;
        int x = f["x"].GetInt(), y = f["y"].GetInt(), w = f["w"].GetInt(), h = f["h"].GetInt();
        // A frame may touch the edge but not cross it: in a texture 256 wide, a frame 64 wide fits
        // at x = 192 and fails at x = 193. Frames without width or height are refused.
        EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= tw && y + h <= th)
            << plist << " frame " << it->name.GetString() << " at " << x << "," << y << " " << w << "x" << h
            << " outside " << tw << "x" << th;
        // Frames must be stored upright and untrimmed. With the source size equal to the stored
        // size, w and h are also the size of the picture the frame stands for.
        EXPECT_FALSE(f["rotated"].GetBool());
        EXPECT_EQ(f["sourceW"].GetInt(), w);
        EXPECT_EQ(f["sourceH"].GetInt(), h);
        // The name is kept even when a check above failed, so a misplaced frame is not reported a
        // second time as lacking.
        names.push_back(it->name.GetString());
    }
    return names;
}

TEST_F(AssetPackTest, SheetsParseAndHoldTheFramesTheScreensAskFor) {
    // A sample of frames for some sheets, not their full contents. The keys are looked up by the
    // catalogue's path, so they must match it letter for letter; a sheet without an entry is still
    // parsed and must still hold at least one frame.
    const std::map<std::string, std::vector<std::string>> wanted = {
        {"plist/loading.plist",
         {"img/load/logo.png", "img/load/loading.png", "img/load/progress_f.png", "img/load/progress_b.png",
          "img/load/load_point.png", "img/load/load_point_grey.png", "new_common/bg_game_top.png",
          "new_common/bg_game_bottom.png"}},
        {"plist/common_ui.plist",
         {"cells/bg.png", "cells/guide.png", "cells/v1/jewel_1.png", "cells/v1/jewel_7.png",
          "cells/v1/jewel_disable.png", "cells/v1/stars.png", "cells/v1/stars_disable.png",
          "cells/break_ice_1.png", "cells/activity_cell/level_gem_1.png", "game/effect/perfect.png"}},
        {"plist/new_common.plist",
         {"new_common/mask.9.png", "new_common/tips_bg.png", "img/load/Load.png",
          "img/load/loading_point.png", "dialog/title_bg.png"}},
        {"plist/new_ui.plist",
         {"game/btn_pause.png", "game/score_bg.png", "rotate/bg.png", "rotate/energy.png"}},
        {"plist/revive.plist", {"img/revive/btn_revive.png", "img/revive/time_circle.png"}},
        {"plist/cup2021.plist", {"img/challenge/cup/cup2021/cup10.png"}},
        // Language pictures are named by the language's file name, before and after the prefix.
        {"plist/lan_english.plist",
         {"total_language/lan_english/label_play_english.png",
          "total_language/lan_english/lable_congrats_english.png", "label_btn_close_english.png"}},
    };
    const std::vector<std::string> sheets = test::catalogueSheets();
    int failures = 0;
    for (const auto& sheet : sheets) {
        std::vector<std::string> names = checkSheet(sheet, failures);
        // checkSheet gives an empty list for a sheet it could not examine, so such a sheet fails
        // here by name and the loop carries on with the next one.
        EXPECT_FALSE(names.empty()) << sheet;
        auto it = wanted.find(sheet);
        if (it == wanted.end())
            continue;
        for (const auto& frame : it->second)
            EXPECT_NE(std::find(names.begin(), names.end(), frame), names.end())
                << sheet << " lacks " << frame;
    }
    EXPECT_EQ(failures, 0);
}

// Reads "key=value" pairs of one BMFont line.
std::map<std::string, std::string> fields(const std::string& line) {
    // For the line `page id=0 file="num_day.png"` the result maps id to 0 and file to num_day.png,
    // without the quotes. If a key comes twice, the later value stays.
    std::map<std::string, std::string> out;
    std::istringstream in(line);
    std::string tok;
    in >> tok;  // the tag
    while (in >> tok) {
        size_t eq = tok.find('=');
        if (eq == std::string::npos)
            continue;
        std::string v = tok.substr(eq + 1);
        // The length test keeps a single quote character, which is both front and back of its
        // string, from passing as a pair. An empty pair of quotes gives an empty value.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
            v = v.substr(1, v.size() - 2);
        out[tok.substr(0, eq)] = v;
    }
    return out;
}

TEST_F(AssetPackTest, BitmapFontsAreBmFontTextWithGlyphsInsideTheirPage) {
    for (const char* fnt :
         {"img/Jl_num.fnt", "img/level_finish.fnt", "img/num_day.fnt", "img/num_day_on.fnt",
          "img/num_year.fnt", "img/num_year_no.fnt", "img/num_level_1.fnt", "img/num_level_2.fnt",
          "img/num_level_3.fnt", "img/num_level_4.fnt", "img/sz_guanka_1.fnt", "img/sz_guanka_2.fnt"}) {
        std::istringstream text(eng::FileUtils::get().getString(fnt));
        std::string line, page;
        // `declared` starts at -1 so that a font without a "chars" line cannot agree with `seen`,
        // not even when it has no glyphs. The page size starts at zero, so the "common" line has
        // to come before the glyphs that are checked against it.
        int scaleW = 0, scaleH = 0, declared = -1, seen = 0;
        std::map<int, bool> ids;
        while (std::getline(text, line)) {
            auto f = fields(line);
            // With position 0, rfind can match only at the start of the line. The space after each
            // tag matters: it keeps "chars count=15" from being read as a "char" line.
            if (line.rfind("common ", 0) == 0) {
                scaleW = std::stoi(f["scaleW"]);
                scaleH = std::stoi(f["scaleH"]);
                EXPECT_EQ(f["pages"], "1") << fnt;
            } else if (line.rfind("page ", 0) == 0) {
                page = f["file"];
            } else if (line.rfind("chars ", 0) == 0) {
                declared = std::stoi(f["count"]);
            } else if (line.rfind("char ", 0) == 0) {
                ++seen;
                // A field the line lacks reads as an empty string, on which std::stoi throws, and
                // the exception fails the test.
                int x = std::stoi(f["x"]), y = std::stoi(f["y"]), w = std::stoi(f["width"]),
                    h = std::stoi(f["height"]);
                // Width and height may be zero here, unlike those of a sheet's frames, because a
                // blank glyph such as a space can have no pixels.
                EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= scaleW && y + h <= scaleH)
                    << fnt << " char " << f["id"];
                // The advance moves the pen on to the next glyph; at zero the next character would
                // be drawn over this one.
                EXPECT_GT(std::stoi(f["xadvance"]), 0) << fnt << " char " << f["id"];
                ids[std::stoi(f["id"])] = true;
            }
        }
        EXPECT_EQ(declared, seen) << fnt;
        // A character's code is its glyph id, so '0' is looked up as 48. The lookup inserts false
        // for an id the font never listed, which makes the expectation fail.
        for (char c : std::string("0123456789/*.%S")) EXPECT_TRUE(ids[c]) << fnt << " lacks '" << c << "'";
        // The page is named relative to the font file.
        std::string dir = std::string(fnt).substr(0, std::string(fnt).find_last_of('/') + 1);
        int w = 0, h = 0;
        ASSERT_TRUE(pictureSize(dir + page, w, h)) << fnt << " page " << page;
        // Glyph positions are given in pixels of a page of scaleW by scaleH. If the real picture
        // had another size, the bounds checked above would say nothing about it.
        EXPECT_EQ(w, scaleW) << fnt;
        EXPECT_EQ(h, scaleH) << fnt;
    }
}

TEST_F(AssetPackTest, SquaresAreSixtyFourPixelsSquare) {
    // Some of these names are also frames of plist/common_ui.plist. pictureSize reads the picture
    // file of that name, so the frames in the sheet are not what is measured here.
    std::vector<std::string> squares = {"cells/bg.png", "cells/guide.png", "cells/v1/jewel_disable.png",
                                        "cells/v1/stars.png", "cells/v1/stars_disable.png"};
    // With the seven colours and the three ice pictures the list comes to 5 + 7 + 3 = 15 pictures.
    for (int c = 1; c <= 7; ++c) squares.push_back(fmt("cells/v1/jewel_%d.png", c));
    for (int k = 1; k <= 3; ++k) squares.push_back(fmt("cells/break_ice_%d.png", k));
    for (const auto& s : squares) {
        int w = 0, h = 0;
        ASSERT_TRUE(pictureSize(s, w, h)) << s;
        EXPECT_EQ(w, 64) << s;
        EXPECT_EQ(h, 64) << s;
    }
}

}  // namespace
