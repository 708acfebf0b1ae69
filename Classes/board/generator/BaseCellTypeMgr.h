#pragma once
// Decides which piece types the tray offers. A JSON configuration defines groups of piece types
// and, per score range, weights over the groups; a draw picks a group by weight and the tray then
// picks one type of it uniformly. Force rules, tried first, reshape the odds around revives.

#include <functional>
#include <set>
#include <string>
#include <vector>

struct LevelInfo {
    int min = 0;
    int max = 0;  // -1: no upper bound
    std::vector<int> weights;
};

struct ForceInfo {
    std::string desc;
    bool need_revive = false;
    int need_revive_times = 0;
    bool is_all = false;
    int min = 0;
    int max = 0;  // -1: no upper bound
    std::vector<int> weights;
};

class BaseCellTypeMgr {
public:
    virtual ~BaseCellTypeMgr() = default;

    // Empties the lists, reads `file`, marks the configuration loaded and calls the load callback.
    virtual void init(const std::string& file);
    // Reads the file through the engine (which removes asset scrambling); a missing file reads nothing.
    void initWithFile(const std::string& file);
    // Parses a configuration text; text that is not JSON changes nothing.
    void initWithData(const std::string& text);

    // One group for a normal draw at `score`.
    std::vector<int> getCanRandomIds(int score);
    // A group from the first force rule that applies, or empty.
    std::vector<int> getForceRandomIds(int alreadyScore, int newScore, int reviveLeft);
    // A group picked by the weights (a copy), or empty.
    std::vector<int> getRandomIds(const std::vector<int>& weights);

    float getStarRate() const { return starRate_; }
    std::function<void()> getLoadFinishCallback() const { return loadFinishCallback_; }
    void setLoadFinishCallback(std::function<void()> cb) { loadFinishCallback_ = std::move(cb); }
    bool getAdsLoadState() const { return adsLoadState_; }
    void setAdsLoadState(bool ready) { adsLoadState_ = ready; }
    bool getIsLoaded() const { return isLoaded_; }
    int getVersion() const { return version_; }
    const std::string& getFileName() const { return fileName_; }
    const std::string& getName() const { return name_; }
    const std::vector<std::vector<int>>& getIdGroups() const { return idGroups_; }
    const std::vector<LevelInfo>& getLevels() const { return levels_; }
    const std::vector<ForceInfo>& getForces() const { return forces_; }

    // Whether `text` has the shape the draws need: an object whose "id_groups" are non-empty lists
    // of piece types (0 to 39), whose "levels" cover score 0 and each weigh existing groups with
    // whole, non-negative weights that add up to more than 0, and whose optional "force" rules and
    // "star_rate" are well formed. False with the first fault (and its place) in `error`. The
    // reader itself stays lenient; this is what `corvanta --validate-assets` and the start-up
    // check ask.
    static bool checkConfiguration(const std::string& text, std::string& error);

    // Star chance per square when a configuration has no "star_rate".
    static constexpr float kDefaultStarRate = 0.05f;

protected:
    explicit BaseCellTypeMgr(std::string name) : name_(std::move(name)) {}
    // Shared part of init without the version log line.
    void loadConfiguration(const std::string& file);
    // A complaint about the configuration, logged once per instance and text: a broken file is
    // read again at every refill, and the log must not repeat it each time.
    void complainOnce(bool error, const std::string& line);

private:
    std::function<void()> loadFinishCallback_;
    bool adsLoadState_ = false;
    std::vector<std::vector<int>> idGroups_;
    std::vector<LevelInfo> levels_;
    std::vector<ForceInfo> forces_;
    std::string fileName_;
    int version_ = 0;
    bool isLoaded_ = false;
    float starRate_ = kDefaultStarRate;
    std::string name_;
    std::set<std::string> complained_;
};
