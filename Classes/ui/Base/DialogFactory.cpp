#include "ui/Base/DialogFactory.h"

#include <map>

#include "engine/Log.h"
#include "ui/Base/BasicDialog.h"

namespace {
const char* const kFactoryNames[] = {"dialog_quit", "dialog_tips", "challenge_over", "cup_display",
                                     "collection_display"};

std::map<std::string, DialogFactory::Builder>& builders() {
    static std::map<std::string, DialogFactory::Builder> table;
    return table;
}
}  // namespace

bool DialogFactory::isFactoryName(const std::string& name) {
    for (const char* n : kFactoryNames)
        if (name == n)
            return true;
    return false;
}

bool DialogFactory::registerDialog(const std::string& name, Builder builder) {
    if (!isFactoryName(name) || !builder) {
        eng::logWarning("DialogFactory: \"%s\" cannot be opened by name", name.c_str());
        return false;
    }
    builders()[name] = std::move(builder);
    return true;
}

void DialogFactory::unregisterDialog(const std::string& name) {
    builders().erase(name);
}

BasicDialog* DialogFactory::getDialogByName(const std::string& name) {
    if (!isFactoryName(name))
        return nullptr;
    auto it = builders().find(name);
    if (it == builders().end()) {
        eng::logWarning("DialogFactory: no dialog registered for \"%s\"", name.c_str());
        return nullptr;
    }
    BasicDialog* dialog = it->second();
    if (dialog)
        dialog->setName(name);
    return dialog;
}
