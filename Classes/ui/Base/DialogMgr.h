#pragma once
// Puts dialogs over the running screen at draw order 101, plays their "get"/"out" animations and
// answers the back key by closing the top dialog, except the protected ones.
//
// The manager holds a strong reference to each tracked dialog and forgets a dialog as soon as it
// leaves the scene (a screen switch may remove it without asking), so it never touches a freed one.

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Scene.h"

class BasicDialog;

class DialogMgr {
public:
    static constexpr int kDialogZOrder = 101;

    static DialogMgr* getInstance();
    // Removes every tracked dialog from its parent and drops the manager (app exit, tests).
    static void destroyInstance();

    void show(BasicDialog* dialog);
    BasicDialog* show(const std::string& name, void* params = nullptr);
    // The daily challenge's result ("challenge_over") for a day won or missed at `percent` of its
    // target.
    BasicDialog* showOverChallengeDialog(bool finished, float percent);
    BasicDialog* getDialog(const std::string& name);
    bool close(BasicDialog* dialog);
    bool closeTop();
    // Forgets every tracked dialog without touching it.
    void clear();

    // Called by a dialog that leaves the scene.
    void forget(BasicDialog* dialog);
    bool isTracked(const BasicDialog* dialog) const;
    size_t getTrackedCount() const { return dialogs_.size(); }
    const std::vector<std::string>& getProtectedNames() const { return protectedNames_; }

private:
    DialogMgr() = default;
    ~DialogMgr();
    void bindScene();

    std::vector<std::string> protectedNames_{"dialog_revive", "dialog_over"};
    std::vector<eng::RefPtr<BasicDialog>> dialogs_;  // newest last
    // Compared only, never dereferenced: dialogs that leave a scene are forgotten on the way out,
    // so a list can never outlive its scene, and the manager does not keep an old scene alive.
    eng::Scene* owner_ = nullptr;
};
