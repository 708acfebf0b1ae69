#pragma once
// The top bar of a collection level: one gem per target with "collected/needed" under it. Each
// "collect_target" counts one gem of its picture; the event that brings the last short target to
// its count wins the level. "player_activity_target_<picture>" keeps the counts of the level in
// progress. The gem pulses as it counts; after the last one the level-up celebration and the
// result dialog follow. Without a snapshot the targets appear when the banner's gems land on them.

#include <map>
#include <vector>

#include "activity/GameTopBaseDialog.h"

namespace eng {
class Label;
}

class LevelGameTopDialog : public GameTopBaseDialog {
public:
    static constexpr const char* kLayout = "ui/activity/LevelGameTopDialog.csb";

    static LevelGameTopDialog* create(const eng::Size& size);
    using GameTopBaseDialog::init;
    bool init(const eng::Size& size);

    // "collect_target": one gem of the payload's picture.
    void onScoreUpdated(eng::Ref* payload);
    void onShowActivityOver(eng::Ref* sender) override;
    // The rules dialog ("activity_tip"), after the banner of the first level.
    void onShowActivityOver();
    void showTargetAni() override;
    eng::Vec2 getTargetPtInWorld(int fileNum) override;

    const std::map<int, int>& getCollectedMap() const { return collectedMap; }
    const std::map<int, int>& getNeededMap() const { return neededMap; }
    const std::vector<eng::Node*>& getTargetGems() const { return gems; }
    const std::vector<eng::Node*>& getTargetShadows() const { return shadows; }
    const std::vector<eng::Label*>& getTargetLabels() const { return labels; }
    // The banner's gems and labels while it runs (the flying gems leave the list as they fly).
    const std::vector<eng::Node*>& getBannerGems() const { return bannerGems; }
    const std::vector<eng::Node*>& getBannerLabels() const { return bannerLabels; }

    LevelGameTopDialog() = default;

protected:
    void initView() override;
    void initListeners() override;
    void onExit() override;
    void resetProgressKeys() override;
    void forgetBannerNodes() override;

private:
    void storeCounts(bool zero);
    void showResultDialog();
    void showTargets();
    void onEffectEnd();
    void flyBannerGems();

    std::map<int, int> collectedMap;
    std::map<int, int> neededMap;
    std::vector<eng::Node*> shadows;
    std::vector<eng::Node*> gems;
    std::vector<eng::Label*> labels;
    std::vector<eng::Vec2> gemRests;
    std::vector<eng::Vec2> labelRests;
    std::vector<eng::Node*> bannerGems;
    std::vector<eng::Node*> bannerShadows;
    std::vector<eng::Node*> bannerLabels;
    std::vector<eng::RefPtr<eng::Node>> flyingGems;  // in the running scene until they land
};
