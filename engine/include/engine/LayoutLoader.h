#pragma once
// Builds node trees and timelines from layout files ("*.csb" paths; a JSON document described in
// docs/FORMATS.md, section "Layouts").
//
// A missing or malformed file yields null and one log line naming the file and the place of the
// fault (the JSON offset, or the path of the node and the field); nothing half-built escapes.

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Timeline.h"

namespace eng {

struct LayoutReport {
    bool ok = false;
    std::string error;     // "" when ok
    size_t nodeCount = 0;  // nodes the file describes
    bool hasTimeline = false;
    std::vector<std::string> frames;  // sheet frames the file names
    std::vector<std::string> files;   // picture and font files the file names
    // Timeline tracks and events whose node path names no node of the tree (they animate nothing).
    std::vector<std::string> unresolvedPaths;
};

class LayoutLoader {
public:
    // Reads through FileUtils.
    static Node* createNode(const std::string& path);
    static Node* createNodeFromData(const std::vector<unsigned char>& bytes, const std::string& path);
    // Both from one parse: the tree, and in `timeline` the file's timeline (null when it has none).
    static Node* createNodeWithTimeline(const std::vector<unsigned char>& bytes, const std::string& path,
                                        RefPtr<Timeline>& timeline);
    // The file's timeline; null when the file has none or is malformed.
    static Timeline* createTimeline(const std::string& path);
    static Timeline* createTimelineFromData(const std::vector<unsigned char>& bytes, const std::string& path);
    // Parses and checks the whole file without building nodes (asset validation, fuzzing).
    static LayoutReport check(const std::vector<unsigned char>& bytes, const std::string& path);
};

}  // namespace eng
