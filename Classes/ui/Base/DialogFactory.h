#pragma once
// Builds the dialogs that can be opened by name. The dialogs' own modules register their builders;
// only the names of the factory table are accepted.

#include <functional>
#include <string>

class BasicDialog;

class DialogFactory {
public:
    using Builder = std::function<BasicDialog*()>;

    // The dialog of the name, with the name as its node name; null for other names or when it
    // cannot be built.
    static BasicDialog* getDialogByName(const std::string& name);
    // False (with a log line) for a name outside the factory's table.
    static bool registerDialog(const std::string& name, Builder builder);
    static void unregisterDialog(const std::string& name);
    static bool isFactoryName(const std::string& name);
};
