// Input scripts: the steps the scripted source plays (press, move, release, hold, wait, click on a
// named UI element) and the parser of their text form, one command per line:
//   press X Y | move X Y | release | tap X Y | hold SECONDS | wait SECONDS | click PATH
// Positions are screen pixels (origin bottom-left, y up); seconds are real time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

struct InputStep {
    // A tap is a press followed by a release; it has no kind of its own.
    enum class Kind { Press, Move, Release, Hold, Wait, Click };

    Kind kind = Kind::Wait;
    glm::vec2 position{0.0f};  // press and move: screen pixels
    float seconds = 0.0f;      // hold and wait: real seconds, >= 0
    std::string path;          // click: the UI element's path
    int line = 0;              // script line, 0 for steps queued by code

    // Steps that send pointer events, each on a frame of its own (a click: press, then release).
    bool IsPointerStep() const { return kind != Kind::Hold && kind != Kind::Wait; }
};

// The longest hold or wait a script may ask for, seconds.
constexpr float kMaxStepSeconds = 3600.0f;

// The steps of a script. A line that cannot be read adds an error naming its line number
// ("line 3: ...") and no step; the other lines still parse. '#' at the start of a line or after a
// blank starts a comment; blank lines are skipped.
std::vector<InputStep> ParseInputScript(std::string_view text, std::vector<std::string>& errors);

}  // namespace engine
