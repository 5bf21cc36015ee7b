// What a box or a dialog offers, and what the user answered.
#pragma once

#include <cstdint>

// The buttons of a message box.
enum class BoxButtons : std::uint8_t {
    Ok,
    OkCancel,
    // Save, Discard and Cancel.
    SaveDiscardCancel,
    // A full server's box: "Join anyway" for OK, "Join when a slot frees"
    // and Cancel.
    JoinAnywayWaitCancel,
};

enum class BoxIcon : std::uint8_t { None, Warning, Error };

// How a box or a dialog was closed.
enum class Answer : std::uint8_t { Ok, Cancel, Save, Discard, WaitForSlot };
