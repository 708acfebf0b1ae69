// The asset catalogue is the one list of what the code asks for: every asset path written in the
// game's sources is in it, and the preload lists are built from it with the kinds it gives.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/AssetCatalogue.h"
#include "app/SceneType.h"
#include "support/TestEnv.h"
#include "ui/Base/LoadingView.h"
#include "ui/Base/SplashLayer.h"

namespace {

namespace fs = std::filesystem;

// Checks the catalogue from three sides without running the game. The source tree is read as text,
// and each path found becomes a pair of file and text, so that a failure can name the place. The
// first test looks those paths up, the second checks the entries for repeats and fitting names,
// and the third walks from the preload lists back through the catalogue. The sources must
// therefore be on disk when the tests run.
struct Literal {
    std::string file, text;
};

// Every string literal of the game's sources that reads as an asset path.
std::vector<Literal> assetLiterals() {
    std::vector<Literal> out;
    // The quotes are part of the match, so only a literal that is a path from end to end counts,
    // and group 1 is the path without them. The class admits % to catch format strings too, but no
    // space: a path with a space would go unnoticed.
    const std::regex path(R"re("([A-Za-z0-9_/.%-]+\.(png|jpg|plist|ExportJson|csb|fnt|mp3|json|ttf))")re");
    for (const auto& entry :
         fs::recursive_directory_iterator(std::string(CORVANTA_SOURCE_DIR) + "/Classes")) {
        const std::string p = entry.path().generic_string();
        // The size test comes first because size() - 4 would wrap round on a shorter path and
        // substr would throw.
        if (!entry.is_regular_file() ||
            !(p.size() > 4 && (p.substr(p.size() - 4) == ".cpp" || p.back() == 'h')))
            continue;
        if (p.find("/Classes/app/AssetCatalogue.") != std::string::npos)
            continue;  // the catalogue itself
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), path), end; it != end; ++it) {
            const std::string lit = (*it)[1];
            // A suffix the code appends ("Full.csb", "4.mp3") is not a path.
            if (lit.find('/') == std::string::npos)
                continue;
            // The + 1 drops the slash after the source folder: with the folder /src,
            // /src/Classes/a.cpp is reported as Classes/a.cpp.
            out.push_back({p.substr(std::string(CORVANTA_SOURCE_DIR).size() + 1), lit});
        }
    }
    return out;
}

TEST(AssetCatalogue, HoldsEveryAssetPathTheSourcesName) {
    std::set<std::string> patterns;
    for (const AssetEntry& e : AssetCatalogue::entries())
        if (!e.pattern.empty())
            patterns.insert(e.pattern);
    std::vector<Literal> literals = assetLiterals();
    // Without this floor, a scan that matched nothing would leave the loop below empty and the
    // test would pass.
    ASSERT_GT(literals.size(), 100u) << "the scan finds the game's paths";
    for (const Literal& l : literals) {
        // A format string names no single file, so it is compared with the entries' patterns as
        // written: %d and %02d count as different.
        if (l.text.find('%') != std::string::npos)
            EXPECT_TRUE(patterns.count(l.text))
                << l.file << " formats " << l.text << ", which the catalogue lacks";
        else
            EXPECT_NE(AssetCatalogue::find(l.text), nullptr)
                << l.file << " names " << l.text << ", which the catalogue lacks";
    }
}

TEST(AssetCatalogue, EachPathOnceWithAKindThatFitsItsName) {
    std::set<std::string> seen;
    for (const AssetEntry& e : AssetCatalogue::entries()) {
        EXPECT_TRUE(seen.insert(e.path).second) << e.path << " is listed twice";
        // The length check guards the subtraction: a path shorter than the tail would give compare
        // a position past its end, which throws.
        auto ends = [&e](const char* tail) {
            return e.path.size() >= std::strlen(tail) &&
                   e.path.compare(e.path.size() - std::strlen(tail), std::string::npos, tail) == 0;
        };
        // There is no default, so a new kind needs its own case here, or its entries are checked
        // for repeats alone.
        switch (e.kind) {
            case AssetKind::Sheet:
            case AssetKind::Particle:
                EXPECT_TRUE(ends(".plist")) << e.path;
                // This holds both ways: a particle's path must be recognised as one, and a
                // sheet's, with the same .plist ending, must not be.
                EXPECT_EQ(e.kind == AssetKind::Particle, AssetCatalogue::isParticlePath(e.path)) << e.path;
                break;
            case AssetKind::Armature:
                EXPECT_TRUE(ends(".ExportJson")) << e.path;
                EXPECT_FALSE(e.motions.empty()) << e.path << ": which motions does the code play?";
                break;
            case AssetKind::Sound:
                EXPECT_TRUE(ends(".mp3")) << e.path;
                break;
            case AssetKind::Picture:
            case AssetKind::Frame:
            case AssetKind::CharMap:
                EXPECT_TRUE(ends(".png") || ends(".jpg")) << e.path;
                break;
            case AssetKind::Layout:
                EXPECT_TRUE(ends(".csb")) << e.path;
                break;
            case AssetKind::BitmapFont:
                EXPECT_TRUE(ends(".fnt")) << e.path;
                break;
            case AssetKind::SystemFont:
                EXPECT_EQ(e.path.front(), '/') << e.path;
                break;
            case AssetKind::Font:
                EXPECT_TRUE(ends(".ttf")) << e.path;
                break;
            case AssetKind::DataFile:
                // rfind with position 0 can match only at the start, so this asks for the folder
                // as a prefix.
                EXPECT_TRUE((ends(".json") || ends(".xml") || ends(".bin") || ends(".txt")) &&
                            (e.path.rfind("db/", 0) == 0 || e.path.rfind("config/", 0) == 0))
                    << e.path;
                break;
            case AssetKind::PieceConfig:
                EXPECT_TRUE(ends(".json") && e.path.rfind("db/", 0) == 0) << e.path;
                break;
            case AssetKind::Page:
                EXPECT_TRUE(ends(".txt") && e.path.rfind("pages/", 0) == 0) << e.path;
                break;
        }
    }
}

// The preload lists keep their lengths and order and take their kinds from the catalogue.
class PreloadLists : public test::EngineTest {};

TEST_F(PreloadLists, AreBuiltFromTheCatalogue) {
    const ResList first = SplashLayer::preloadList(false), later = SplashLayer::preloadList(true);
    EXPECT_EQ(first.size(), 49u);
    EXPECT_EQ(later.size(), 43u);
    EXPECT_EQ(first.front().path, "audio/newGame.mp3");
    EXPECT_EQ(later.back().path, "particle/levelup.plist");
    EXPECT_EQ(first.back().path, "ani/rotate_add/Starslight.ExportJson");
    // The lists are held by address, so the two local ones must outlive the loop below.
    std::vector<const ResList*> lists = {&first, &later, &LoadingView::sharedDialogPictures()};
    const std::map<int, size_t> sizes = {
        {SCENE_HOME, 1},      {SCENE_GAME, 11},      {SCENE_CHALLENGE_GAME, 14},
        {SCENE_CHALLENGE, 9}, {SCENE_LEVEL_HOME, 6}, {SCENE_ACTIVITY_GAME, 12}};
    for (const auto& kv : sizes) {
        EXPECT_EQ(LoadingView::listFor(kv.first).size(), kv.second) << "screen type " << kv.first;
        lists.push_back(&LoadingView::listFor(kv.first));
    }
    EXPECT_TRUE(LoadingView::listFor(SCENE_NONE).empty());
    for (const ResList* list : lists)
        for (const ResInfo& info : *list) {
            const AssetEntry* e = AssetCatalogue::find(info.path);
            ASSERT_NE(e, nullptr) << info.path;
            // Four kinds have a type of their own and the rest are expected as pictures, so a
            // Frame or CharMap entry must come out as kPicture.
            const int want = e->kind == AssetKind::Sheet      ? ResInfo::kSheet
                             : e->kind == AssetKind::Sound    ? ResInfo::kSound
                             : e->kind == AssetKind::Armature ? ResInfo::kArmature
                             : e->kind == AssetKind::Particle ? ResInfo::kParticle
                                                              : ResInfo::kPicture;
            EXPECT_EQ(info.type, want) << info.path;
        }
    // Asked last, so that it covers the building of every list above.
    EXPECT_FALSE(logged("not in the catalogue"));
}

}  // namespace
