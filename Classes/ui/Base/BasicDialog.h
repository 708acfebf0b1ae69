#pragma once
// Base of every dialog: a BasicLayer shown and closed through the DialogMgr, with "get" and "out"
// timeline animations.

#include "ui/Base/BasicLayer.h"

class BasicDialog : public BasicLayer {
public:
    static BasicDialog* create();

    // Adds the dim mask behind the dialog.
    void initView() override;
    void onExit() override;

    virtual void setParams(void* params) { params_ = params; }
    virtual void* getParams() const { return params_; }
    virtual bool getHasCloseAnim() const { return hasCloseAnim_; }
    virtual void setHasCloseAnim(bool on) { hasCloseAnim_ = on; }

    void show();
    bool close();

    BasicDialog() = default;

protected:
    void* params_ = nullptr;
    bool hasCloseAnim_ = true;
};
