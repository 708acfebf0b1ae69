/*
 * Keeps a key-to-text map filled by successive XML merges, where a later file overwrites the keys
 * it shares with earlier ones. Construction loads the default file at once; to add another, set
 * its path and call loadString() again. Lookups can write too: a miss is recorded in a second map
 * until a merge supplies the text.
 */
#include "ui/lang/CStrinCfg.h"

#include <tinyxml2.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"

CStrinCfg::CStrinCfg() {
    loadString();
}

int CStrinCfg::loadString() {
    eng::FileUtils& files = eng::FileUtils::get();
    if (!files.isFileExist(stringFile_))
        return 0;
    return mergeXml(files.getString(stringFile_), stringFile_);
}

int CStrinCfg::mergeXml(const std::string& xml, const std::string& origin) {
    // The first argument turns on entity decoding, so an escaped ampersand in a value arrives as a
    // plain one.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        eng::logWarning("strings: %s is not well-formed XML (%s, line %d); keeping the texts loaded so far",
                        origin.c_str(), doc.ErrorStr(), doc.ErrorLineNum());
        return 0;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("string");
    if (!root) {
        eng::logWarning("strings: %s has no <string> root; nothing loaded from it", origin.c_str());
        return 0;
    }
    int count = 0, skipped = 0;
    // From the first <item> on, every following sibling element is an entry.
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("item"); e; e = e->NextSiblingElement()) {
        const char* key = e->Attribute("key");
        const char* value = e->Attribute("value");
        if (!key || !value) {
            ++skipped;
            continue;
        }
        // A key repeated in one file keeps its last value, yet both items are counted, so the
        // result can exceed the number of distinct keys.
        table_[key] = value;
        missing_.erase(key);
        ++count;
    }
    if (skipped)
        eng::logWarning("strings: %s: %d item(s) without key or value skipped", origin.c_str(), skipped);
    eng::logTrace("strings: %d texts from %s", count, origin.c_str());
    return count;
}

const std::string& CStrinCfg::operator[](const std::string& key) {
    auto it = table_.find(key);
    if (it != table_.end())
        return it->second;
    // The key itself, kept in a table of its own so the reference stays valid like a real entry.
    auto m = missing_.find(key);
    // Storing the key also limits the log: a second lookup of the same missing key finds it here
    // and stays silent.
    if (m == missing_.end()) {
        eng::logWarning("strings: no text for '%s'; showing the key", key.c_str());
        m = missing_.emplace(key, key).first;
    }
    return m->second;
}
