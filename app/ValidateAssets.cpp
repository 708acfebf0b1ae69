/*
 * Checks an asset folder by reading its files through the engine's own parsers and collecting a
 * fault line for what does not load or names something absent. checkAssets sets up picture
 * decoding and hands the folder to a Checker, which goes through pictures, sheets, the other
 * files, the catalogue, the languages and the sounds. That order is needed: later passes look up
 * what earlier ones left, namely picture sizes, sheet frames in the shared cache and parsed
 * armatures. A faulty file does not stop the walk. validateAssets prints the outcome and turns it
 * into an exit code.
 */
#include "ValidateAssets.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "ValidateSounds.h"
#include "app/AssetCatalogue.h"
#include "board/generator/BaseCellTypeMgr.h"
#include "engine/ArmatureCache.h"
#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/LayoutLoader.h"
#include "engine/ParticleCache.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "ui/Base/DataDecode.h"
#include "ui/lang/CStrinCfg.h"
#include "ui/lang/LanguageList.h"
#include "ui/lang/MultiLanguageManager.h"

namespace {

namespace fs = std::filesystem;

// The length test comes first because the subtraction is unsigned and would wrap for a text
// shorter than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
bool startsWith(const std::string& s, const std::string& head) {
    // compare() clamps the length to what the text has, so a shorter text is simply unequal: "db"
    // does not start with "db/".
    return s.compare(0, head.size(), head) == 0;
}

std::vector<std::string> listFiles(const std::string& root) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        // Paths are kept relative to the root and with forward slashes, the form in which the
        // assets name each other and prefixes such as "db/" are tested.
        out.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    // Directory iteration has no defined order; sorting keeps the order of the faults the same
    // from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// The last path part without its last extension: "a/b.c.json" gives "b.c".
std::string stem(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Pixel size of a decoded picture, kept so that a bitmap font's page can be held against its
// declared size.
struct Size {
    int w = 0, h = 0;
};

// The whole check, one pass per kind of file; faults are "path: what", each once.
class Checker {
public:
    // Files are read through the shared FileUtils by root-relative path, so it must resolve those
    // paths to this same folder; the root itself serves only the listing, the existence test and
    // the sound check.
    explicit Checker(const std::string& root) : root_(root), files_(eng::FileUtils::get()) {}

    // Moves the result out of the member, so a Checker is good for one run.
    AssetCheckResult run() {
        std::error_code ec;
        if (!fs::is_directory(root_, ec)) {
            fault(root_, "the asset folder does not exist");
            return std::move(result_);
        }
        all_ = listFiles(root_);
        // The sorted list gives the passes their order; the set answers has() quickly.
        present_.insert(all_.begin(), all_.end());
        // Pictures come first because needPicture takes an entry in sizes_ as the proof of
        // decoding; a file checked before its picture would get a false fault.
        for (const auto& p : all_)
            if (endsWith(p, ".png") || endsWith(p, ".jpg"))
                checkPicture(p);
        // Sheets before layouts and armatures: they name sheet frames.
        for (const auto& p : all_)
            if (endsWith(p, ".plist") && !isParticle(p))
                checkSheet(p);
        // The first matching branch wins, so a file gets one check here: "db/click.wav" is checked
        // as a sound, not as data.
        for (const auto& p : all_) {
            if (endsWith(p, ".csb"))
                checkLayout(p);
            else if (endsWith(p, ".plist") && isParticle(p))
                checkParticle(p);
            else if (endsWith(p, ".ExportJson"))
                checkArmature(p);
            else if (endsWith(p, ".fnt"))
                checkBitmapFont(p);
            else if (endsWith(p, ".mp3") || endsWith(p, ".wav"))
                checkSound(p);
            else if (startsWith(p, "db/"))
                checkData(p);
        }
        // Runs after the file passes because frame entries need the loaded sheets and armature
        // entries need the motions that checkArmature stored.
        for (const AssetEntry& e : AssetCatalogue::entries()) checkEntry(e);
        checkLanguages();
        result_.checked += checkSounds(root_, result_.faults);  // MP3 frames, decodable
        return std::move(result_);
    }

private:
    // Every offered language has a string table that loads and its sheet of pictures.
    void checkLanguages() {
        const std::string list = MultiLanguageManager::kListFile;
        ++result_.checked;
        if (!has(list)) {
            fault(list, "the language list is missing");
            return;
        }
        const auto offered = lang::readLanguageList(files_.getString(list), list);
        if (offered.empty())
            fault(list, "offers no language");
        for (const LanguageDisplayName& l : offered) {
            // One name leads to both files: "en" would give "db/language/en.xml" and
            // "plist/lan_en.plist".
            const std::string name = lang::fileName(l.type);
            const std::string table = "db/language/" + name + ".xml";
            ++result_.checked;
            // A fresh table for each language, so the texts of one cannot make up for another's
            // failure to load.
            CStrinCfg strings;
            if (!has(table) || strings.mergeXml(files_.getString(table), table) == 0)
                fault(table, "the texts of an offered language do not load");
            // Presence is enough here, as checkSheet has already tried to load the sheet if it
            // exists.
            if (!has("plist/lan_" + name + ".plist"))
                fault("plist/lan_" + name + ".plist", "the pictures of an offered language are missing");
        }
    }

    static bool isParticle(const std::string& p) { return AssetCatalogue::isParticlePath(p); }
    bool has(const std::string& p) const { return present_.count(p) != 0; }
    // Answers from the shared frame cache that checkSheet fills, so it is meaningful only once the
    // sheet pass is done.
    bool frameKnown(const std::string& f) const {
        return eng::SpriteFrameCache::get().getSpriteFrameByName(f) != nullptr;
    }
    // insert() reports true only for a new line, so a layout that names the same missing frame
    // twice yields one fault.
    void fault(const std::string& path, const std::string& what) {
        std::string line = path + ": " + what;
        if (said_.insert(line).second)
            result_.faults.push_back(line);
    }
    // A picture some file names: present and decoded.
    void needPicture(const std::string& owner, const std::string& picture, const std::string& role) {
        // A picture that is present but has no size failed in checkPicture. It then gets its own
        // fault there and another for each file that names it, which shows what the damage
        // affects.
        if (!has(picture))
            fault(owner, "names the " + role + " " + picture + ", which is missing");
        else if (!sizes_.count(picture))
            fault(owner, "names the " + role + " " + picture + ", which does not decode");
    }

    void checkPicture(const std::string& p) {
        ++result_.checked;
        std::vector<unsigned char> bytes = files_.getData(p);  // through the decode hook
        eng::Image image;
        std::string error;
        // Empty data is caught before the decoder sees it; the error text is then empty too, and
        // the bracketed reason is left out.
        if (bytes.empty() || !image.decode(bytes.data(), bytes.size(), &error)) {
            fault(p, "the picture does not decode" + (error.empty() ? std::string() : " (" + error + ")"));
            return;
        }
        // Reached only after a successful decode; needPicture, checkLayout and checkBitmapFont
        // rely on that.
        sizes_[p] = Size{image.getWidth(), image.getHeight()};
    }

    void checkSheet(const std::string& p) {
        ++result_.checked;
        rapidjson::Document doc;
        std::string text = files_.getString(p);
        doc.Parse(text.c_str(), text.size());
        // The default picture is the sheet's own path with the six characters of ".plist"
        // replaced: "plist/a.plist" gives "plist/a.png". A "texture" member overrides it. Text
        // that is not JSON just keeps the default, and the loader below judges the sheet itself.
        std::string texture = p.substr(0, p.size() - 6) + ".png";
        if (!doc.HasParseError() && doc.IsObject() && doc.HasMember("texture") && doc["texture"].IsString())
            texture = doc["texture"].GetString();
        // The loader would draw a placeholder for a missing picture and still take the frames.
        needPicture(p, texture, "sheet picture");
        // Loading is also what puts the frames into the shared cache, where frameKnown finds them
        // for layouts, armatures and catalogue entries.
        if (!eng::SpriteFrameCache::get().addSpriteFramesWithFile(p))
            fault(p, "the sheet does not load");
    }

    void checkLayout(const std::string& p) {
        ++result_.checked;
        eng::LayoutReport rep = eng::LayoutLoader::check(files_.getData(p), p);
        if (!rep.ok) {
            fault(p, rep.error);
            return;
        }
        for (const auto& f : rep.frames)
            if (!frameKnown(f))
                fault(p, "names the frame " + f + ", which no sheet holds");
        // Other kinds of file only have to exist; a picture must also have decoded in the first
        // pass.
        for (const auto& f : rep.files) {
            if (!files_.isFileExist(f))
                fault(p, "names the file " + f + ", which is missing");
            else if ((endsWith(f, ".png") || endsWith(f, ".jpg")) && !sizes_.count(f))
                fault(p, "names the file " + f + ", which does not decode");
        }
        for (const auto& u : rep.unresolvedPaths) fault(p, u + " names no node of the layout");
    }

    void checkParticle(const std::string& p) {
        ++result_.checked;
        eng::ParticleConfig config;
        std::string error;
        if (!eng::ParticleCache::parse(files_.getData(p), config, error)) {
            fault(p, error);
            return;
        }
        needPicture(p, config.texture, "texture");
    }

    void checkArmature(const std::string& p) {
        ++result_.checked;
        std::string error;
        // The RefPtr, and its copy in motions_, keep the parsed data alive until checkEntry asks
        // for its motions.
        eng::RefPtr<eng::ArmatureData> data(eng::ArmatureCache::parse(files_.getData(p), p, error));
        if (!data) {
            fault(p, error);
            return;
        }
        // The game makes armatures by name, and the name is the file's.
        if (data->name != stem(p))
            fault(p, "the armature is named \"" + data->name + "\", not \"" + stem(p) + "\" as its file");
        for (const auto& b : data->bones) {
            // A bone may name a sheet frame, a picture file, both or neither; empty names are
            // skipped.
            if (!b.frame.empty() && !frameKnown(b.frame))
                fault(p, "bone " + b.name + " names the missing frame " + b.frame);
            if (!b.file.empty())
                needPicture(p, b.file, "bone " + b.name + " picture");
        }
        // Stored under the file's path even when the name or a bone was at fault, so a missing key
        // means that the parse failed.
        motions_[p] = data;
    }

    void checkBitmapFont(const std::string& p) {
        ++result_.checked;
        std::istringstream in(files_.getString(p));
        std::string line, page;
        // -1 marks a value not yet read. Characters are tested against the page size as they are
        // met, so the common line must come before them: with scaleW at -1 even an empty character
        // at 0 counts as outside.
        int scaleW = -1, scaleH = -1, declared = -1, seen = 0;
        std::vector<std::string> outside;
        auto field = [](const std::string& l, const std::string& key, std::string& out) {
            // The leading space makes the key match as a whole word: in "char id=65 xoffset=1 x=2"
            // the key "x" finds 2, not the offset.
            size_t at = l.find(" " + key + "=");
            if (at == std::string::npos)
                return false;
            at += key.size() + 2;
            // A quoted value runs to one past its closing quote, so it may hold spaces: file="a
            // b.png" is cut out with its quotes, which are then removed. An unquoted value ends at
            // the next space or the end of the line.
            size_t end = l[at] == '"' ? l.find('"', at + 1) + 1 : l.find(' ', at);
            out = l.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (out.size() >= 2 && out.front() == '"')
                out = out.substr(1, out.size() - 2);
            return true;
        };
        auto number = [&field](const std::string& l, const std::string& key, int& out) {
            std::string v;
            if (!field(l, key, v))
                return false;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // The whole value must be digits: "12px" and an empty value are refused, and the
            // caller's variable keeps what it held.
            if (end == v.c_str() || *end)
                return false;
            out = static_cast<int>(n);
            return true;
        };
        while (std::getline(in, line)) {
            // With CRLF line ends the last value would read "12\r" and number() would refuse it.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (startsWith(line, "common ")) {
                if (!number(line, "scaleW", scaleW) || !number(line, "scaleH", scaleH))
                    fault(p, "the common line lacks scaleW or scaleH");
            } else if (startsWith(line, "page ")) {
                field(line, "file", page);
            } else if (startsWith(line, "chars ")) {
                // The answer can be ignored: without a usable count, declared stays -1 and the
                // count test after the loop reports it.
                number(line, "count", declared);
            } else if (startsWith(line, "char ")) {
                // Counted before the fields are read, so a malformed line is not reported a second
                // time as a wrong count.
                ++seen;
                int x = 0, y = 0, w = 0, h = 0, id = 0;
                if (!number(line, "id", id) || !number(line, "x", x) || !number(line, "y", y) ||
                    !number(line, "width", w) || !number(line, "height", h)) {
                    fault(p, "a char line lacks id, x, y, width or height");
                    continue;
                }
                // Touching the edge is allowed: x 120 and width 8 on a page 128 wide give 128,
                // which is not greater than 128.
                if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > scaleW || y + h > scaleH)
                    outside.push_back(std::to_string(id));
            }
        }
        if (page.empty()) {
            fault(p, "the font names no page picture");
            return;
        }
        if (declared < 0 || declared != seen)
            fault(p, "the font declares " + std::to_string(declared) + " characters and holds " +
                         std::to_string(seen));
        // Only the first such character is named, so a wrong page size gives one fault instead of
        // hundreds.
        if (!outside.empty())
            fault(p, "character " + outside.front() + " lies outside the page");
        // The page is named relative to the font: "fonts/a.fnt" with page "a.png" gives
        // "fonts/a.png". Without a slash, npos + 1 is 0 and the folder is empty.
        const std::string dir = p.substr(0, p.find_last_of('/') + 1);
        needPicture(p, dir + page, "page picture");
        auto it = sizes_.find(dir + page);
        // A page without a recorded size has already been reported by needPicture, so there is
        // nothing to compare.
        if (it != sizes_.end() && (it->second.w != scaleW || it->second.h != scaleH))
            fault(p, "the page picture is " + std::to_string(it->second.w) + "x" +
                         std::to_string(it->second.h) + ", not the declared " + std::to_string(scaleW) + "x" +
                         std::to_string(scaleH));
    }

    // Sounds are WAVE data (docs/FORMATS.md) or real MPEG audio.
    void checkSound(const std::string& p) {
        ++result_.checked;
        std::vector<unsigned char> b = files_.getData(p);
        // Reads a little-endian 32-bit number; the caller must make sure that four bytes are
        // there. The casts come before the shifts so that a high top byte does not run into the
        // sign of an int.
        auto u32 = [&b](size_t at) {
            return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
                   static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
        };
        if (b.size() >= 12 && !std::memcmp(b.data(), "RIFF", 4) && !std::memcmp(b.data() + 8, "WAVE", 4)) {
            bool format = false;
            uint32_t samples = 0;
            // Walks the chunks after the 12-byte header, each a 4-byte id, a 4-byte length and the
            // body. The condition guarantees a whole chunk header, which u32 and the subtraction
            // below depend on.
            for (size_t at = 12; at + 8 <= b.size();) {
                uint32_t len = u32(at + 4);
                if (len > b.size() - at - 8) {
                    fault(p, "the sound is cut short (chunk at byte " + std::to_string(at) + ")");
                    return;
                }
                // The basic WAVE format body is 16 bytes long; a shorter one does not count as a
                // format.
                if (!std::memcmp(b.data() + at, "fmt ", 4))
                    format = len >= 16;
                else if (!std::memcmp(b.data() + at, "data", 4))
                    samples = len;
                // Chunks are padded to an even length: a body of 5 bytes at 12 puts the next chunk
                // at 12 + 8 + 5 + 1 = 26.
                at += 8 + len + (len & 1);
            }
            if (!format || samples == 0)
                fault(p, "the sound has no format or no samples");
            return;
        }
        const bool id3 = b.size() >= 3 && !std::memcmp(b.data(), "ID3", 3);
        // An MPEG frame opens with eleven set bits: a byte 0xFF, then the top three bits of the
        // next, so 0xFF 0xFB passes. Only the start is looked at here.
        const bool mpegFrame = b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;
        if (!id3 && !mpegFrame)
            fault(p, b.empty() ? "the sound is empty" : "the sound is neither WAVE nor MPEG audio");
    }

    void checkData(const std::string& p) {
        ++result_.checked;
        const std::string text = files_.getString(p);
        const AssetEntry* entry = AssetCatalogue::find(p);
        // A configuration is known by its catalogue kind or by its place: "db/types2.json" counts,
        // while "db/types/a.json" has a further slash and is checked as plain JSON.
        const bool pieceConfig =
            (entry && entry->kind == AssetKind::PieceConfig) ||
            (endsWith(p, ".json") && startsWith(p, "db/types") && p.find('/', 3) == std::string::npos);
        if (pieceConfig) {
            std::string why;
            if (!BaseCellTypeMgr::checkConfiguration(text, why))
                fault(p, "the piece configuration is unusable: " + why);
        } else if (endsWith(p, ".json")) {
            rapidjson::Document doc;
            doc.Parse(text.c_str(), text.size());
            if (doc.HasParseError())
                fault(p, std::string("not JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()) +
                             " at offset " + std::to_string(doc.GetErrorOffset()));
        } else if (text.empty()) {
            // Data that is not JSON only has to hold something here; the language tables get their
            // real load in checkLanguages.
            fault(p, "the data file is empty");
        }
    }

    void checkEntry(const AssetEntry& e) {
        ++result_.checked;
        const std::string kind = AssetCatalogue::kindName(e.kind);
        if (e.kind == AssetKind::SystemFont) {
            // Opened directly by its own path, since a system font is not looked for among the
            // listed assets.
            std::ifstream in(e.path, std::ios::binary);
            char magic[4] = {};
            in.read(magic, 4);
            // The stream is false when fewer than four bytes could be read. memcmp is given the
            // length because the first tag begins with a zero byte.
            const bool ttf = in && (!std::memcmp(magic, "\0\1\0\0", 4) || !std::memcmp(magic, "OTTO", 4) ||
                                    !std::memcmp(magic, "true", 4));
            if (!ttf)
                fault(e.path, "the game draws text with this font; it is missing or not a TrueType font");
            return;
        }
        // For this kind the path is the name of a frame, not of a file, so it must be handled
        // before the presence test below.
        if (e.kind == AssetKind::Frame) {
            if (!frameKnown(e.path))
                fault(e.path, "the code asks for this sheet frame; no sheet holds it");
            return;
        }
        if (!has(e.path)) {
            fault(e.path, "the code asks for this " + kind + "; it is missing");
            return;
        }
        if (e.kind == AssetKind::Font) {
            const std::string bytes = files_.getString(e.path);
            // The explicit length 4 keeps the zero bytes in the tag; built from the bare literal,
            // the string would end at the first of them and be empty.
            const bool ttf =
                bytes.size() > 4 && (!bytes.compare(0, 4, std::string("\0\1\0\0", 4)) ||
                                     !bytes.compare(0, 4, "OTTO") || !bytes.compare(0, 4, "true"));
            if (!ttf)
                fault(e.path, "the game draws text with this font; it is not a TrueType font");
            return;
        }
        if (e.kind == AssetKind::Page) {
            // A page of nothing but blanks and line breaks counts as empty.
            if (files_.getString(e.path).find_first_not_of(" \t\r\n") == std::string::npos)
                fault(e.path, "the links open this page; it is empty");
            return;
        }
        // Kinds without a branch of their own need only be present here; their contents were
        // judged in the file passes.
        if (e.kind == AssetKind::Armature) {
            auto it = motions_.find(e.path);
            if (it == motions_.end())
                return;  // its parse fault is already named
            for (const auto& m : e.motions)
                if (!it->second->findMotion(m))
                    fault(e.path, "the code plays the motion " + m + ", which the armature lacks");
        }
    }

    std::string root_;
    eng::FileUtils& files_;
    AssetCheckResult result_;
    std::vector<std::string> all_;
    std::set<std::string> present_;
    std::map<std::string, Size> sizes_;
    std::map<std::string, eng::RefPtr<eng::ArmatureData>> motions_;
    std::set<std::string> said_;
};

}  // namespace

// The hook and keys must be set before run(), whose first pass reads pictures. They stay set on
// the shared FileUtils afterwards, and the loaded sheets stay in the shared frame cache until a
// caller clears them, as validateAssets does.
AssetCheckResult checkAssets(const std::string& assetRoot) {
    // Pictures are read as the game reads them: the scrambled ones through the decode hook.
    eng::FileUtils& files = eng::FileUtils::get();
    files.setDecodeHook(vok_DataDecodeFun);
    files.enableDecode("png", assetDecodeKey());
    files.enableDecode("jpg", assetDecodeKey());
    return Checker(assetRoot).run();
}

// Returns the process's exit code, 0 without faults and 1 otherwise. The result holds plain text
// and counts, so it outlives the emptied caches.
int validateAssets(const std::string& assetRoot) {
    AssetCheckResult r = checkAssets(assetRoot);
    // The check loaded every sheet; the process ends owning nothing (the leak check of sanitised
    // builds).
    eng::SpriteFrameCache::get().removeAll();
    eng::TextureCache::get().removeAllTextures();
    // Drained last, so that whatever was autoreleased during the check or while the caches were
    // emptied goes too.
    eng::AutoreleasePool::get().drain();
    // Faults go to stderr and the closing count to stdout, so the two can be redirected
    // separately.
    for (const auto& f : r.faults) std::fprintf(stderr, "corvanta: asset fault: %s\n", f.c_str());
    std::printf("corvanta: validated %d assets in %s: %zu fault(s)\n", r.checked, assetRoot.c_str(),
                r.faults.size());
    return r.ok() ? 0 : 1;
}
