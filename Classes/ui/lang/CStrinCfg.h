#pragma once
// The string table: key -> text, merged from XML files of the form
//   <string><item key="..." value="..."/>...</string>
// A load never empties the table; keys a file does not define keep their earlier values. Reached
// through CSingleton<CStrinCfg>; its first creation loads "config/strMap.xml", and the app
// releases it at exit.

#include <map>
#include <string>

class CStrinCfg {
public:
    static constexpr const char* kBaseFile = "config/strMap.xml";

    CStrinCfg();

    void setStringFile(const std::string& path) { stringFile_ = path; }
    const std::string& getStringFile() const { return stringFile_; }
    // Merges the string file into the table. A missing file changes nothing; a malformed one keeps
    // the table as it was, with one log line. Returns the number of items read.
    int loadString();
    // Merges XML text (the same rules, `origin` names it in log lines).
    int mergeXml(const std::string& xml, const std::string& origin);

    // The text of `key`, or the key itself when the table has none.
    const std::string& operator[](const std::string& key);
    bool has(const std::string& key) const { return table_.count(key) != 0; }
    const std::map<std::string, std::string>& table() const { return table_; }

private:
    std::string stringFile_ = kBaseFile;
    std::map<std::string, std::string> table_;
    std::map<std::string, std::string> missing_;  // keys handed back as themselves
};
