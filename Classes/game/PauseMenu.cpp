/*
 * Builds the switches and motions of a pause menu while keeping no state of its own: whether the
 * menu is open is asked through a callback, and the sound state is read from Audio. The motions
 * are returned without being started, so the caller runs them on its own nodes.
 */
#include "game/PauseMenu.h"

#include "engine/Actions.h"
#include "ui/widgets/Audio.h"
#include "ui/widgets/SelectSwitcher.h"

namespace PauseMenu {

SelectSwitcher* createPauseSwitch(std::function<bool()> isOpen, std::function<void(eng::Ref*)> onTap) {
    return SelectSwitcher::create(
        "game/menu_resume.png", "game/menu_pause.png", [isOpen](SelectSwitcher*) { return isOpen(); },
        [onTap](eng::Ref* sender) {
            // The view is refreshed after the tap handler so that it shows the state the tap has
            // just set.
            onTap(sender);
            if (auto* self = dynamic_cast<SelectSwitcher*>(sender))
                self->updateSelectView();
        });
}

SelectSwitcher* createSoundSwitch() {
    return SelectSwitcher::create(
        "game/btn_violet.png", "game/btn_voice_on.png", "game/btn_voice_off.png",
        [](SelectSwitcher*) { return Audio::getInstance()->getMusicCanPlay(); },
        [](eng::Ref* sender) {
            Audio* audio = Audio::getInstance();
            // Both flags get the inverse of the music flag, so with music on and effects off one
            // tap turns both off.
            const bool on = !audio->getMusicCanPlay();
            audio->setMusicCanPlay(on);
            audio->setSoundCanPlay(on);
            if (auto* self = dynamic_cast<SelectSwitcher*>(sender))
                self->updateSignSelectView();
        });
}

eng::Action* slideAway(const eng::Vec2& to, int tag) {
    eng::Action* a = eng::MoveTo::create(0.1f, to);
    a->setTag(tag);
    return a;
}

eng::Action* slideBack(const eng::Vec2& rest, int tag) {
    eng::Action* a = eng::Sequence::create(eng::DelayTime::create(0.05f), eng::MoveTo::create(0.1f, rest));
    a->setTag(tag);
    return a;
}

eng::Action* growIn(const eng::Vec2& rest, float overshoot, int tag) {
    // With rest.x 300 and overshoot 20 the item reaches 280 after 0.11 s and is back at 300 after
    // 0.31 s.
    eng::Action* a = eng::Sequence::create(
        eng::DelayTime::create(0.01f),
        eng::Spawn::create(eng::ScaleTo::create(0.1f, 1.f),
                           eng::MoveTo::create(0.1f, eng::Vec2(rest.x - overshoot, rest.y))),
        eng::MoveTo::create(0.2f, rest));
    a->setTag(tag);
    return a;
}

eng::Action* shrinkAway(std::function<void()> after, int tag) {
    // `after` is the last step, so stopping this action early by its tag means it does not run.
    eng::Action* a =
        eng::Sequence::create(eng::ScaleTo::create(0.1f, 0.01f), eng::CallFunc::create(std::move(after)));
    a->setTag(tag);
    return a;
}

}  // namespace PauseMenu
