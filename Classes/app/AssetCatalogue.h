#pragma once
// The one list of every asset path the game asks for, with what kind of asset it must be. The
// splash's preload list and the loading view's lists are built from it, `corvanta --validate-assets`
// checks the pack against it, and the asset tests check that the code names no path it lacks. A
// new picture, sheet or sound the code asks for is added here first.

#include <string>
#include <vector>

#include "ui/Base/ResInfo.h"

enum class AssetKind {
    Picture,      // a picture file (PNG or JPEG, possibly scrambled)
    Frame,        // a frame some sprite sheet holds
    Sheet,        // a sprite sheet (".plist"); its picture is the same path with ".png"
    Sound,        // a sound effect
    Armature,     // a skeletal animation description (".ExportJson"), named as its file
    Particle,     // a particle description ("particle/*.plist")
    Layout,       // a UI layout or timeline effect (".csb")
    BitmapFont,   // an AngelCode text font (".fnt") with its page picture
    CharMap,      // a character map picture (one row of equal glyph cells)
    SystemFont,   // a TrueType font of the system (absolute path)
    Font,         // a TrueType font of the pack (".ttf")
    DataFile,     // a data file the game reads (JSON or XML under db/ or config/)
    PieceConfig,  // a piece-type configuration (db/*.json)
    Page,         // a text page the game's links open on the desktop (pages/*.txt)
};

struct AssetEntry {
    AssetKind kind = AssetKind::Picture;
    std::string path;
    // The text the code formats the path from ("cells/v%d/jewel_%d.png"), or empty.
    std::string pattern;
    // Armatures: the motions the code plays.
    std::vector<std::string> motions;
};

class AssetCatalogue {
public:
    // Every entry, each path once, in a fixed order.
    static const std::vector<AssetEntry>& entries();
    // The entry of a path, or null.
    static const AssetEntry* find(const std::string& path);
    static const char* kindName(AssetKind kind);
    // Particle descriptions share the ".plist" ending with the sheets; they live in "particle/" and,
    // for the activity's effects, in "ani/particle_file/".
    static bool isParticlePath(const std::string& path);

    // The splash's preload list: 43 entries, six more while the tutorial has not been played.
    static ResList splashList(bool tutorialDone);
    // The loading view's list for a screen type (empty for types without one).
    static const ResList& loadingList(int sceneType);
    // The dialog pictures the loading view unloads once per switch.
    static const ResList& sharedDialogPictures();

    // The classic piece configuration shipped with the game: "db/<name>.json".
    static const char* defaultPieceConfig() { return "types_v1"; }

    // A fault in an asset the app cannot start without: the app ends and exits non-zero with this
    // message (it names the file or folder). The first report is kept.
    static void reportFatal(const std::string& message);
    static const std::string& fatalFault();
    static void clearFatal();
};
