#pragma once
// The consent notice the splash shows before the first screen where the player must accept the terms
// of use and the privacy policy (GDPRChecker): a short text, a link to each document and the accept
// button. It has no other way out: every touch outside its buttons is swallowed, the back key does
// not close it, and it leaves with the splash once the splash's accept callback has moved on.
//
// Node names: the dialog "dialog_terms", its panel "dialog_bg", the links "btn_terms_of_use" and
// "btn_privacy_policy", the button "btn_terms_accept". Built by name through the dialog factory; the
// splash adds it to the running scene itself, above everything (draw order 101).

#include <functional>
#include <string>

#include "ui/Base/BasicDialog.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng
class MySprite;

class TermsAcceptDialog : public BasicDialog {
public:
    using AcceptCallback = std::function<void(eng::Ref*)>;

    // The two documents a link opens in the browser.
    static constexpr const char* kTermsOfUseUrl = "https://corvanta.example/terms-of-use.html";
    static constexpr const char* kPrivacyPolicyUrl = "https://corvanta.example/privacy-policy.html";
    // The sheet of the dialog's pictures (its title, book icons, underline and accept mark).
    static constexpr const char* kSheet = "plist/policy.plist";

    static TermsAcceptDialog* create();
    // Consent is still to be asked: not accepted yet (the country is then not looked up) and the
    // device is in a consent country.
    static bool isNeedShow();

    bool init() override;
    void initView() override;
    void onExit() override;

    virtual const AcceptCallback& getOnAcceptCallback() const { return onAcceptCallback; }
    virtual void setOnAcceptCallback(AcceptCallback cb) { onAcceptCallback = std::move(cb); }

    // The links open their page and leave the dialog waiting; accept runs the callback (the dialog
    // does not close itself).
    void onTermsUseClick(eng::Ref* sender);
    void onPrivacyClick(eng::Ref* sender);
    void onAcceptClick(eng::Ref* sender);

    eng::Sprite* getPanel() const { return panel; }
    MySprite* getAcceptButton() const { return acceptButton; }

    TermsAcceptDialog() = default;

protected:
    ~TermsAcceptDialog() override = default;

private:
    // A link: an empty touch area of 300 x 50 centred at `centre` in the panel with its label,
    // underline and book icon. `labelLeft` < 0 centres the label; otherwise its left edge goes there.
    MySprite* addLink(const char* name, const std::string& text, const eng::Vec2& centre, float labelLeft,
                      float iconX, std::function<void(eng::Ref*)> onClick, eng::Label** labelOut,
                      eng::Sprite** iconOut);

    AcceptCallback onAcceptCallback;
    eng::Sprite* panel = nullptr;
    MySprite* acceptButton = nullptr;
};
