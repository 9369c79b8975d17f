/*
 * Hands the task to the task list of the owner's scene.
 */
#include "shell/Timer.h"

#include "platform/Scene.h"

void Timer::Schedule(platform::Object& owner, float delay, Task task) {
    owner.GetScene().Tasks().Schedule(owner, delay, std::move(task));
}
