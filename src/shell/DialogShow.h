#pragma once
// What a newly shown dialog does to the one already on screen.
enum class DialogShow : int {
    DONT_SHOW_IF_OTHERS_SHOWING = 0,  // the new one is destroyed unseen
    REPLACE_CURRENT = 1,              // the current one closes first
    STACK = 2,                        // the current one hides and comes back when the new one closes
    SHOW_PREVIOUS = 3,                // brings back the dialog under a closed one
    OVER_CURRENT = 4,                 // the new one opens on top; the current one stays visible
};
