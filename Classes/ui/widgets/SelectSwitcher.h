#pragma once
// A two-state switch on the picture button. It never flips by itself: the owner's click callback
// changes whatever the check callback reads, then calls the matching update.

#include <functional>
#include <string>

#include "ui/widgets/MySprite.h"

class SelectSwitcher : public MySprite {
public:
    using CheckCallback = std::function<bool(SelectSwitcher*)>;

    // The button shows the select or non-select frame.
    static SelectSwitcher* create(const std::string& selectFrame, const std::string& nonSelectFrame,
                                  CheckCallback check, Callback click,
                                  EClickEffect effect = CLICK_EFFECT_SCALE);
    // A back picture with a sign on it (the child "SelectSign") that shows the state.
    static SelectSwitcher* create(const std::string& backFrame, const std::string& selectSignFrame,
                                  const std::string& nonSelectSignFrame, CheckCallback check, Callback click,
                                  EClickEffect effect = CLICK_EFFECT_SCALE);

    virtual bool getIsSelected() const { return isSelected; }
    virtual void setIsSelected(bool on) { isSelected = on; }
    virtual const std::string& getSelectPNG() const { return selectPNG; }
    virtual void setSelectPNG(const std::string& f) { selectPNG = f; }
    virtual const std::string& getNonSelectPNG() const { return nonSelectPNG; }
    virtual void setNonSelectPNG(const std::string& f) { nonSelectPNG = f; }
    virtual const CheckCallback& getCheckCallback() const { return checkCallback; }
    virtual void setCheckCallback(CheckCallback cb) { checkCallback = std::move(cb); }

    void updateSelectView();
    void updateSignSelectView();

    SelectSwitcher() = default;

protected:
    ~SelectSwitcher() override = default;

private:
    bool isSelected = false;
    std::string selectPNG, nonSelectPNG;
    CheckCallback checkCallback;
};
