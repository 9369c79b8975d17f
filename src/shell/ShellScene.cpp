#include "shell/ShellScene.h"

#include <chrono>
#include <future>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "platform/Scene.h"
#include "store/CPrefStore.h"
#include "store/GameConfig.h"
#include "shell/ButtonPause.h"
#include "shell/ButtonVibrationToggle.h"
#include "shell/DialogController.h"
#include "shell/DialogOverlay.h"
#include "shell/Haptics.h"
#include "shell/Music.h"
#include "shell/OkDialog.h"
#include "shell/PauseDialog.h"
#include "shell/QuitGameDialog.h"
#include "shell/RateAction.h"
#include "shell/RateDialog.h"
#include "shell/ShowRateDialog.h"
#include "shell/Sound.h"
#include "shell/SoundBank.h"
#include "shell/Toast.h"
#include "shell/UiLook.h"
#include "shell/YesNoDialog.h"

namespace {

template <typename T>
DialogController::Factory Make() {
    return
        [](DialogController& controller) -> Dialog* { return controller.GetScene().Create<T>(&controller); };
}

using MusicClips = std::shared_future<std::vector<platform::SoundClip>>;

// Started by the first scene that has an audio to play it, kept for the run.
const MusicClips& MusicTracks() {
    static const MusicClips music = [] {
#ifdef __EMSCRIPTEN__
        // Without threads an async launch never runs at all.
        return std::async(std::launch::deferred, &SoundBank::BuildMusic).share();
#endif
        try {
            return std::async(std::launch::async, &SoundBank::BuildMusic).share();
        } catch (const std::system_error&) {
            return std::async(std::launch::deferred, &SoundBank::BuildMusic).share();  // no thread to be had
        }
    }();
    return music;
}

bool IsReady(const MusicClips& music) {
    return music.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

// Hands the music to the scene's audio as soon as it has been made. Until
// then the tracks are short silences, so the music can be started (and keeps
// its place) from the first frame; the real track replaces the silence where
// it plays.
class MusicDelivery : public platform::Object {
  public:
    void Update(float) override {
        const MusicClips& music = MusicTracks();
        if (!IsReady(music)) return;
        if (platform::Backend* backend = GetScene().GetBackend(); backend && backend->audio) {
            for (const platform::SoundClip& clip : music.get()) backend->audio->AddClip(clip);
        }
        GetScene().Destroy(this);
    }
};

void LoadClips(platform::Scene& scene, platform::Audio& audio) {
    if (!audio.PlaysSamples()) {
        for (const char* name : SoundBank::OTHERS_CLIPS) audio.AddClip({name, {}});
        for (const char* name : SoundBank::BUTTON_CLIPS) audio.AddClip({name, {}});
        for (const char* name : SoundBank::MUSIC_CLIPS) audio.AddClip({name, {}});
        return;
    }
    for (const platform::SoundClip& clip : ShellScene::Effects()) audio.AddClip(clip);
    const MusicClips& music = MusicTracks();
    if (IsReady(music)) {
        for (const platform::SoundClip& clip : music.get()) audio.AddClip(clip);
        return;
    }
    constexpr size_t SILENCE = platform::SAMPLE_RATE / 10;
    for (const char* name : SoundBank::MUSIC_CLIPS) audio.AddClip({name, std::vector<int16_t>(SILENCE)});
    scene.Create<MusicDelivery>(nullptr);
}

}  // namespace

const std::vector<platform::SoundClip>& ShellScene::Effects() {
    static const std::vector<platform::SoundClip> clips = SoundBank::BuildEffects();
    return clips;
}

ShellScene::Objects ShellScene::Build(platform::Scene& scene, const GameConfig& config) {
    Objects out;
    if (platform::Backend* backend = scene.GetBackend(); backend && backend->audio) {
        LoadClips(scene, *backend->audio);
    }

    out.sound = scene.Create<Sound>(nullptr);
    out.sound->buttonClips.assign(SoundBank::BUTTON_CLIPS.begin(), SoundBank::BUTTON_CLIPS.end());
    out.sound->otherClips.assign(SoundBank::OTHERS_CLIPS.begin(), SoundBank::OTHERS_CLIPS.end());
    out.music = scene.Create<Music>(nullptr);
    out.music->musicClips = {"", SoundBank::MUSIC_MAIN, SoundBank::MUSIC_SPEEDX2};
    Haptics::Attach(*out.sound);
    ButtonVibrationToggle::ApplyStoredSwitch();
    RateAction::androidPackageID = config.androidPackageID;

    out.dialogs = scene.CreateUi<DialogController>(nullptr);
    out.dialogs->baseDialogs[static_cast<size_t>(DialogType::QuitGame)] = Make<QuitGameDialog>();
    out.dialogs->baseDialogs[static_cast<size_t>(DialogType::Pause)] = Make<PauseDialog>();
    out.dialogs->baseDialogs[static_cast<size_t>(DialogType::YesNo)] = Make<YesNoDialog>();
    out.dialogs->baseDialogs[static_cast<size_t>(DialogType::Ok)] = Make<OkDialog>();
    out.dialogs->baseDialogs[static_cast<size_t>(DialogType::RateGame)] = Make<RateDialog>();
    out.overlay = scene.CreateUi<DialogOverlay>(nullptr);
    out.toast = scene.CreateUi<Toast>(nullptr);
    out.rate = scene.Create<ShowRateDialog>(nullptr);

    out.settings = scene.CreateUi<ButtonPause>(
        nullptr, "settings", platform::Vec2{140, 140},
        UiButton::Look::IconOnly("icon_settings", platform::Color::Rgb(UiLook::ICON_BUTTON_FILL)));
    out.settings->localPosition = {440, -860, 0};
    UiLook::SetLayerOrder(*out.settings, SETTINGS_DRAW_ORDER);

    scene.Dump().Add(*out.sound, "switches", [] {
        return nlohmann::json{{"sound", Sound::IsEnabled()},
                              {"music", Music::IsEnabled()},
                              {"vibration", CPrefStore::GetBool(Haptics::KEY, true)}};
    });
    return out;
}
