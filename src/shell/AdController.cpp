#include "shell/AdController.h"

#include "platform/ContentFile.h"
#include "platform/Log.h"
#include "shell/Toast.h"

AdController::Settings AdController::Settings::Load(const std::filesystem::path& file) {
    const platform::ContentFile content = platform::ContentFile::Load(file);
    const auto root = content.Root();
    Settings out;
    const auto ids = [](const platform::ContentFile::Node& node) {
        return platform::RewardedVideo::Config::Ids{node.String("appId"), node.String("zoneId")};
    };
    out.config.android = ids(root.Object("android"));
    out.config.ios = ids(root.Object("ios"));
    const auto standIn = root.Object("standIn");
    // Shared check for the three timings: zero passes, a negative value is reported under its own
    // field name.
    auto seconds = [&](const char* field) {
        const float value = standIn.Float(field);
        if (value < 0) standIn.Fail(field, "must not be negative");
        return static_cast<double>(value);
    };
    out.standIn.loadSeconds = seconds("loadSeconds");
    out.standIn.videoSeconds = seconds("videoSeconds");
    out.standIn.retrySeconds = seconds("retrySeconds");
    out.standIn.failureRate = standIn.Float("failureRate");
    // Both ends are allowed: 0 and 1 pass, 1.2 is reported.
    if (out.standIn.failureRate < 0 || out.standIn.failureRate > 1) {
        standIn.Fail("failureRate", "must be between 0 and 1");
    }
    return out;
}

void AdController::UseLibrary(platform::RewardedVideo* library) {
    library_ = library;
}

platform::RewardedVideo* AdController::Library() {
    if (!library_) library_ = platform::LocalRewardedVideo::Create(GetScene(), settings.standIn);
    return library_.Get();
}

void AdController::Start() {
    platform::RewardedVideo* library = Library();
    library->Initialize(settings.config);
    // The callbacks hold a handle and test it, because the library may call back after this
    // controller is gone.
    const platform::Handle<AdController> self(this);
    platform::RewardedVideo::Listeners listeners;
    // Only a dismissal needs us: the next video is asked for at once, so the
    // player finds one ready after every video, watched or closed.
    listeners.ready = [] {};
    listeners.failed = [] {};
    listeners.shown = [] {};
    listeners.completed = [] {};
    listeners.dismissed = [self] {
        if (self) self->HandleDismissed();
    };
    library->SetListeners(std::move(listeners));
    library->Load();
    library->SetGdprCallback([self](bool applicable) {
        if (self) self->isGDPRApplicable(applicable);
    });
}

void AdController::OnDestroyed() {
    if (platform::RewardedVideo* library = library_.Get()) {
        library->SetListeners({});
    }
}

void AdController::HandleDismissed() {
    if (platform::RewardedVideo* library = library_.Get()) library->Load();
    // Runs a copy, so a step that calls SetDismissStep does not replace the function while it is
    // executing.
    if (auto step = dismissStep_) step();
}

// With no video ready the player gets a two-second toast, or nothing when the scene has no toast.
void AdController::ShowRewardedVideo() {
    platform::RewardedVideo* library = Library();
    if (library->IsReady()) {
        library->Show();
    } else if (Toast::instance) {
        Toast::instance->ShowMessage(NOT_READY_MESSAGE, 2);
    }
}

bool AdController::IsRewardedVideoReady() {
    return Library()->IsReady();
}

void AdController::isGDPRApplicable(bool isApplicable) {
    platform::Log::Info("rewarded video: data-protection rules apply: {}", isApplicable);
}

void AdController::SetCompletedListener(std::function<void()> listener) {
    // Removing a listener never brings the library up (buttons are switched
    // off while the scene is still being built).
    platform::RewardedVideo* library = listener ? Library() : library_.Get();
    if (library) library->SetCompletedListener(std::move(listener));
}

void AdController::SetDismissStep(std::function<void()> step) {
    dismissStep_ = std::move(step);
}
