#include "ValidateAssets.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "ValidateSounds.h"
#include "engine/ArmatureCache.h"
#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/ParticleCache.h"
#include "engine/SpriteFrameCache.h"

namespace {

namespace fs = std::filesystem;

// Asset paths the framework code names directly: sheet frames and files.
const char* const kNamedFrames[] = {"new_common/mask.9.png", "new_common/tips_bg.png"};
const char* const kNamedFiles[] = {"audio/click.mp3", "audio/popup.mp3"};

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::string> listFiles(const std::string& root) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        out.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

AssetCheckResult checkAssets(const std::string& assetRoot) {
    AssetCheckResult r;
    eng::FileUtils& files = eng::FileUtils::get();
    std::vector<std::string> all = listFiles(assetRoot);
    auto fault = [&](const std::string& path, const std::string& what) {
        r.faults.push_back(path + ": " + what);
    };
    auto isParticle = [](const std::string& p) { return p.rfind("particle/", 0) == 0; };

    // Sheets first: layouts name their frames.
    for (const auto& p : all) {
        if (!endsWith(p, ".plist") || isParticle(p))
            continue;
        ++r.checked;
        if (!eng::SpriteFrameCache::get().addSpriteFramesWithFile(p))
            fault(p, "the sheet does not load");
    }
    auto frameKnown = [](const std::string& f) {
        return eng::SpriteFrameCache::get().getSpriteFrameByName(f) != nullptr;
    };

    for (const auto& p : all) {
        if (endsWith(p, ".csb")) {
            ++r.checked;
            eng::LayoutReport rep = eng::LayoutLoader::check(files.getData(p), p);
            if (!rep.ok) {
                fault(p, rep.error);
                continue;
            }
            for (const auto& f : rep.frames)
                if (!frameKnown(f))
                    fault(p, "names the frame " + f + ", which no sheet holds");
            for (const auto& f : rep.files)
                if (!files.isFileExist(f))
                    fault(p, "names the file " + f + ", which is missing");
            for (const auto& u : rep.unresolvedPaths) fault(p, u + " names no node of the layout");
        } else if (endsWith(p, ".plist") && isParticle(p)) {
            ++r.checked;
            eng::ParticleConfig config;
            std::string error;
            if (!eng::ParticleCache::parse(files.getData(p), config, error)) {
                fault(p, error);
            } else if (!files.isFileExist(config.texture)) {
                fault(p, "names the texture " + config.texture + ", which is missing");
            }
        } else if (endsWith(p, ".ExportJson")) {
            ++r.checked;
            std::string error;
            eng::RefPtr<eng::ArmatureData> data(eng::ArmatureCache::parse(files.getData(p), p, error));
            if (!data) {
                fault(p, error);
                continue;
            }
            for (const auto& b : data->bones) {
                if (!b.frame.empty() && !frameKnown(b.frame))
                    fault(p, "bone " + b.name + " names the missing frame " + b.frame);
                if (!b.file.empty() && !files.isFileExist(b.file))
                    fault(p, "bone " + b.name + " names the missing file " + b.file);
            }
        }
    }
    for (const char* f : kNamedFrames) {
        ++r.checked;
        if (!frameKnown(f))
            fault(f, "the code names this frame; no sheet holds it");
    }
    r.checked += checkSounds(assetRoot, r.faults);
    for (const char* f : kNamedFiles) {
        ++r.checked;
        if (!files.isFileExist(f))
            fault(f, "the code names this file; it is missing");
    }
    return r;
}

int validateAssets(const std::string& assetRoot) {
    AssetCheckResult r = checkAssets(assetRoot);
    for (const auto& f : r.faults) std::fprintf(stderr, "corvanta: asset fault: %s\n", f.c_str());
    std::printf("corvanta: validated %d assets in %s: %zu fault(s)\n", r.checked, assetRoot.c_str(),
                r.faults.size());
    return r.ok() ? 0 : 1;
}
