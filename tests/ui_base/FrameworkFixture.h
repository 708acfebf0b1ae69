/*
 * Records which dialog callbacks arrive and in what state, so tests can assert on them afterwards.
 * FrameworkTest writes the default layout as an asset and then starts a scene, and a test creates
 * a ProbeDialog on top of that. The two int pointers belong to the test and must outlive the
 * dialog, since they are written as it leaves and as it is destroyed.
 */
#pragma once
// A scene with the dialog manager reset, and a test dialog built from a layout with "get"/"out".

#include <string>

#include "engine/Director.h"
#include "engine_ui/LayoutFixture.h"
#include "ui/Base/BasicDialog.h"
#include "ui/Base/DialogMgr.h"
#include "ui/Base/ResourceHandler.h"

namespace test {

class ProbeDialog : public BasicDialog {
public:
    static ProbeDialog* create(const std::string& name, const std::string& layout = "ui/dialog.csb") {
        auto* d = eng::makeAutoreleased<ProbeDialog>();
        if (!d)
            return nullptr;
        d->setName(name);
        d->bindCsb(layout);
        return d;
    }
    void onGetAnimalFinish() override { ++gets; }
    void onOutAnimalFinish() override {
        ++outs;
        // Sampled before the base handler runs, so the count does not include anything that
        // handler does to the references.
        refsAtOut = getReferenceCount();
        if (outSink)
            *outSink = static_cast<int>(refsAtOut);
        BasicDialog::onOutAnimalFinish();
    }
    void onBtnClicked(eng::Ref* sender) override {
        clicked.push_back(static_cast<eng::Node*>(sender)->getName());
    }
    void onkeyBack() override {
        ++backs;
        backHandled = DialogMgr::getInstance()->closeTop();
    }
    int gets = 0, outs = 0, backs = 0;
    int* outSink = nullptr;    // the reference count seen by onOutAnimalFinish
    int* destroyed = nullptr;  // counts the destruction
    unsigned refsAtOut = 0;
    bool backHandled = false;
    std::vector<std::string> clicked;

protected:
    ~ProbeDialog() override {
        if (destroyed)
            ++*destroyed;
    }
};

class FrameworkTest : public AssetFileTest {
protected:
    void SetUp() override {
        AssetFileTest::SetUp();
        writeAsset("ui/dialog.csb", kDialogLayout);
        scene();
    }
    DialogMgr* mgr() { return DialogMgr::getInstance(); }
};

}  // namespace test
