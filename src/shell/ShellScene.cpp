#include "shell/ShellScene.h"

#include <chrono>
#include <future>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "platform/Scene.h"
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
#include "shell/SoundEffects.h"
#include "shell/SoundMusic.h"
#include "shell/Toast.h"
#include "shell/UiLook.h"
#include "shell/YesNoDialog.h"
#include "store/CPrefStore.h"
#include "store/GameConfig.h"

namespace {

template <typename T>
DialogController::Factory Make() {
    return
        [](DialogController& controller) -> Dialog* { return controller.GetScene().Create<T>(&controller); };
}

// The music, started by the first scene that has an audio to play it and
// kept for the run. On the desktop it is made on a thread of its own; a page
// has one thread, so there it is made a few milliseconds a frame.
class MusicTracks {
  public:
    static MusicTracks& Get() {
        static MusicTracks tracks;
        return tracks;
    }

    // Lets the making go on for a moment; true once the music is made.
    bool Ready() {
#ifdef __EMSCRIPTEN__
        if (!made_) {
            const auto until = std::chrono::steady_clock::now() + SLICE;
            while (!maker_.Step())
                if (std::chrono::steady_clock::now() >= until) return false;
            clips_ = maker_.Take();
            made_ = true;
        }
        return true;
#else
        return future_.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
#endif
    }

    // Made already, without making any of it now.
    bool Made() {
#ifdef __EMSCRIPTEN__
        return made_;
#else
        return Ready();
#endif
    }

    // Once Ready.
    const std::vector<platform::SoundClip>& Clips() {
#ifdef __EMSCRIPTEN__
        return clips_;
#else
        return future_.get();
#endif
    }

  private:
#ifdef __EMSCRIPTEN__
    static constexpr std::chrono::milliseconds SLICE{3};
    SoundMusic::Maker maker_;
    std::vector<platform::SoundClip> clips_;
    bool made_ = false;
#else
    MusicTracks() {
        try {
            future_ = std::async(std::launch::async, &SoundBank::BuildMusic).share();
        } catch (const std::system_error&) {
            future_ =
                std::async(std::launch::deferred, &SoundBank::BuildMusic).share();  // no thread to be had
        }
    }
    std::shared_future<std::vector<platform::SoundClip> > future_;
#endif
};

// Hands the music to the scene's audio as soon as it has been made. Until
// then the tracks are short silences, so the music can be started (and keeps
// its place) from the first frame; the real track replaces the silence where
// it plays.
class MusicDelivery : public platform::Object {
  public:
    void Update(float) override {
        platform::Backend* backend = GetScene().GetBackend();
        // A piece of music can take a frame's worth of work: never in a frame
        // that is still making its pictures.
        if (backend && backend->renderer && backend->renderer->CatchingUp()) return;
        MusicTracks& music = MusicTracks::Get();
        if (!music.Ready()) return;
        if (backend && backend->audio) {
            for (const platform::SoundClip& clip : music.Clips()) backend->audio->AddClip(clip);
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
    MusicTracks& music = MusicTracks::Get();
    if (music.Made()) {
        for (const platform::SoundClip& clip : music.Clips()) audio.AddClip(clip);
        return;
    }
    constexpr size_t SILENCE = platform::SAMPLE_RATE / 10;
    for (const char* name : SoundBank::MUSIC_CLIPS) audio.AddClip({name, std::vector<int16_t>(SILENCE)});
    scene.Create<MusicDelivery>(nullptr);
}

}  // namespace

namespace {

std::vector<platform::SoundClip>& MadeEffects() {
    static std::vector<platform::SoundClip> clips;
    return clips;
}

bool MakeNextEffect() {
    std::vector<platform::SoundClip>& clips = MadeEffects();
    if (clips.size() < SoundEffects::COUNT) clips.push_back(SoundEffects::Make(clips.size()));
    return clips.size() == SoundEffects::COUNT;
}

}  // namespace

bool ShellScene::Prepare(platform::Scene& scene) {
    const platform::Backend* backend = scene.GetBackend();
    if (!backend || !backend->audio || !backend->audio->PlaysSamples()) return true;
    return MakeNextEffect();
}

const std::vector<platform::SoundClip>& ShellScene::Effects() {
    while (!MakeNextEffect()) {
    }
    return MadeEffects();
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
