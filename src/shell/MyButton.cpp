/*
 * Plays the default button sound on a click, provided a Sound exists.
 */
#include "shell/MyButton.h"

#include "shell/Sound.h"

void MyButton::OnButtonClick() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}
