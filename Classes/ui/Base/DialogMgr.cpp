#include "ui/Base/DialogMgr.h"

#include <algorithm>

#include "data/GameData.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "ui/Base/BasicDialog.h"
#include "ui/Base/DialogFactory.h"
#include "ui/widgets/Audio.h"

namespace {
DialogMgr* g_instance = nullptr;

void playEffect(const char* path) {
    Audio::getInstance()->playEffect(path);
}
}  // namespace

DialogMgr* DialogMgr::getInstance() {
    if (!g_instance)
        g_instance = new DialogMgr();
    return g_instance;
}

void DialogMgr::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

DialogMgr::~DialogMgr() {
    // Removing a dialog calls back into forget(); work on a copy.
    std::vector<eng::RefPtr<BasicDialog>> dialogs;
    dialogs.swap(dialogs_);
    for (auto& d : dialogs) d->removeFromParent();
}

void DialogMgr::bindScene() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (owner_ == running)
        return;
    dialogs_.clear();
    owner_ = running;
}

bool DialogMgr::isTracked(const BasicDialog* dialog) const {
    return std::any_of(dialogs_.begin(), dialogs_.end(), [&](const auto& d) { return d.get() == dialog; });
}

void DialogMgr::forget(BasicDialog* dialog) {
    dialogs_.erase(
        std::remove_if(dialogs_.begin(), dialogs_.end(), [&](const auto& d) { return d.get() == dialog; }),
        dialogs_.end());
}

void DialogMgr::clear() {
    dialogs_.clear();
}

void DialogMgr::show(BasicDialog* dialog) {
    eng::RefPtr<BasicDialog> keep(dialog);
    bindScene();
    dialogs_.clear();  // only the most recently shown dialog is tracked
    eng::logTrace("DialogMgr::show  1");
    if (!dialog)
        return;
    eng::Scene* scene = owner_;
    if (!scene) {
        eng::logWarning("DialogMgr::show: no running scene for %s", dialog->getName().c_str());
        return;
    }
    if (dialog->getParent() == scene) {
        // Already up: it only comes to the front and becomes the tracked one. Taking it out and in
        // again would clean it up (its timeline and its buttons' listeners stop, so a running "get"
        // never ends and the dialog can never close) and build its view a second time.
        scene->reorderChild(dialog, kDialogZOrder);
        dialogs_.emplace_back(dialog);
        return;
    }
    // From another parent it moves as it is, timeline and listeners kept.
    if (dialog->getParent())
        dialog->removeFromParentAndCleanup(false);
    scene->addChild(dialog, kDialogZOrder);
    eng::TimelinePlayer* timeline = dialog->getTimeline();
    if (timeline && timeline->hasAnimation("get")) {
        dialog->setClosing(true);
        BasicDialog* raw = dialog;
        timeline->setLastFrameCallback([raw]() {
            eng::RefPtr<BasicDialog> alive(raw);
            if (auto* t = raw->getTimeline())
                t->clearLastFrameCallback();
            raw->setClosing(false);
            raw->onGetAnimalFinish();
        });
        timeline->play("get", false);
        playEffect("audio/popup.mp3");
    }
    dialogs_.emplace_back(dialog);
}

BasicDialog* DialogMgr::show(const std::string& name, void* params) {
    if (GameData::getInstance()->getIsWaitQuiting() && !name.empty() && name != "dialog_quit")
        return nullptr;
    eng::logTrace("BasicDialog* DialogMgr::show: %s", name.c_str());
    bindScene();
    if (BasicDialog* existing = getDialog(name))
        return existing;
    BasicDialog* dialog = DialogFactory::getDialogByName(name, params);
    if (!dialog)
        return nullptr;
    if (params)
        dialog->setParams(params);
    show(dialog);
    return dialog;
}

BasicDialog* DialogMgr::getDialog(const std::string& name) {
    for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it)
        if ((*it)->getName() == name)
            return it->get();
    return nullptr;
}

bool DialogMgr::close(BasicDialog* dialog) {
    bindScene();
    if (!dialog || !isTracked(dialog) || dialog->getClosing())
        return false;
    // The dialog may lose its last reference while it is removed; hold it to the end.
    eng::RefPtr<BasicDialog> keep(dialog);
    dialog->setClosing(true);
    eng::TimelinePlayer* timeline = dialog->getTimeline();
    if (dialog->getHasCloseAnim() && timeline && timeline->hasAnimation("out")) {
        BasicDialog* raw = dialog;
        timeline->setLastFrameCallback([this, raw]() {
            eng::RefPtr<BasicDialog> alive(raw);
            if (auto* t = raw->getTimeline())
                t->clearLastFrameCallback();
            raw->removeFromParent();
            raw->onOutAnimalFinish();
            forget(raw);
        });
        timeline->play("out", false);
        playEffect("audio/click.mp3");
        return true;
    }
    dialog->removeFromParent();
    dialog->onOutAnimalFinish();
    forget(dialog);
    return true;
}

bool DialogMgr::closeTop() {
    bindScene();
    if (dialogs_.empty())
        return false;
    eng::RefPtr<BasicDialog> top = dialogs_.back();
    eng::Scene* scene = owner_;
    if (!scene || scene->getChildrenCount() == 0 || top->getParent() != scene)
        return false;
    const std::string& name = top->getName();
    if (name.empty())
        return false;
    if (std::find(protectedNames_.begin(), protectedNames_.end(), name) != protectedNames_.end())
        return true;
    return close(top.get());
}
