#include "shell/Timer.h"

#include "platform/Scene.h"

void Timer::Schedule(platform::Object& owner, float delay, Task task) {
    behaviour = platform::Handle<platform::Object>(&owner);
    owner.GetScene().Tasks().Schedule(owner, delay, std::move(task));
}
