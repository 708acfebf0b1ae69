#pragma once
// Builds the dialogs that can be opened by name (DialogMgr::show(name)). Each dialog registers its
// builder in registerGameDialogs() (app/Screens.cpp); only the names of the factory's table are
// accepted (DialogNames.h).

#include <functional>
#include <string>

class BasicDialog;

class DialogFactory {
public:
    using Builder = std::function<BasicDialog*()>;
    // A builder that sees what the dialog is opened with (DialogMgr::show(name, params)): one name
    // may stand for more than one dialog class (the rotate and the magnet video offers).
    using ParamsBuilder = std::function<BasicDialog*(void* params)>;

    // The dialog of the name, with the name as its node name; null for other names or when it
    // cannot be built. A factory name without a builder gives null and one log line per name.
    static BasicDialog* getDialogByName(const std::string& name, void* params = nullptr);
    // False (with a log line) for a name outside the factory's table. Replaces an earlier builder.
    static bool registerDialog(const std::string& name, Builder builder);
    static bool registerDialog(const std::string& name, ParamsBuilder builder);
    static void unregisterDialog(const std::string& name);
    static bool hasDialog(const std::string& name);
    static bool isFactoryName(const std::string& name);
    // Forgets every builder and which missing ones were already logged.
    static void reset();
};
