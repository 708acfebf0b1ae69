/*
 * Maps dialog names to builder functions in one process-wide table and runs the matching builder
 * on request. Registration must come first, and both steps check the name against the same fixed
 * list, so a misspelt name already fails when registered. No dialog is cached: a repeated request
 * runs the builder again.
 */
#include "ui/Base/DialogFactory.h"

#include <map>
#include <set>

#include "dialogs/DialogNames.h"
#include "engine/Log.h"
#include "ui/Base/BasicDialog.h"

namespace {
const char* const kFactoryNames[] = {
    DialogNames::kQuit,
    DialogNames::kTips,
    DialogNames::kChallengeOver,
    DialogNames::kCupDisplay,
    DialogNames::kCollectionDisplay,
    DialogNames::kActivityTip,
    DialogNames::kActivityOver,
    DialogNames::kActivityEnter,
    DialogNames::kRotate,
    DialogNames::kRestart,
    DialogNames::kReward,
    DialogNames::kRevive,
    DialogNames::kTerms,
};

// Constructed on first use, so a registration made during another file's static initialization
// still finds a live map.
std::map<std::string, DialogFactory::ParamsBuilder>& builders() {
    static std::map<std::string, DialogFactory::ParamsBuilder> table;
    return table;
}

// Names asked for without a builder and already logged: a button pressed again and again logs once.
std::set<std::string>& loggedMissing() {
    static std::set<std::string> names;
    return names;
}
}  // namespace

bool DialogFactory::isFactoryName(const std::string& name) {
    for (const char* n : kFactoryNames)
        if (name == n)
            return true;
    return false;
}

bool DialogFactory::registerDialog(const std::string& name, Builder builder) {
    // Caught before wrapping: the lambda around an empty builder would itself count as non-empty,
    // pass the check below and throw when called.
    if (!builder)
        return registerDialog(name, ParamsBuilder());
    return registerDialog(name, ParamsBuilder([b = std::move(builder)](void*) { return b(); }));
}

bool DialogFactory::registerDialog(const std::string& name, ParamsBuilder builder) {
    if (!isFactoryName(name) || !builder) {
        eng::logWarning("DialogFactory: \"%s\" cannot be opened by name", name.c_str());
        return false;
    }
    builders()[name] = std::move(builder);
    // Lets the name be logged afresh if its builder is later removed.
    loggedMissing().erase(name);
    return true;
}

void DialogFactory::unregisterDialog(const std::string& name) {
    builders().erase(name);
}

bool DialogFactory::hasDialog(const std::string& name) {
    return builders().count(name) != 0;
}

void DialogFactory::reset() {
    builders().clear();
    loggedMissing().clear();
}

BasicDialog* DialogFactory::getDialogByName(const std::string& name, void* params) {
    if (!isFactoryName(name))
        return nullptr;
    auto it = builders().find(name);
    if (it == builders().end()) {
        if (loggedMissing().insert(name).second)
            eng::logWarning("DialogFactory: no dialog registered for \"%s\"", name.c_str());
        return nullptr;
    }
    // A builder must not unregister or replace its own name, which would destroy the function
    // while it runs.
    BasicDialog* dialog = it->second(params);
    // DialogMgr::getDialog compares node names, so this lets a second show(name) find the tracked
    // dialog instead of building another.
    if (dialog)
        dialog->setName(name);
    return dialog;
}
