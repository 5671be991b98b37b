#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/HostInput.h"

// The input file of mobrel-run --input: touches and keys at given frames,
// one a line:
//   FRAME KIND ID X Y   a touch; KIND "began", "moved", "ended" or "cancelled",
//                       X, Y design points with the origin at the bottom left
//   FRAME key NAME      the "back" or "menu" key pressed and released
// FRAME counts from 1; the input of a frame is delivered at its start, in the
// order of the file. Blank lines and lines starting with '#' are skipped.
class InputScript {
public:
    // Reads the file; "" or a one-line description of the first fault
    // ("FILE:LINE: ...").
    std::string load(const std::string& path);
    // Queues the input of `frame`.
    void queueFrame(long frame, HostInput& input) const;

private:
    // "" or what is wrong with the line.
    std::string parseLine(const std::string& line);

    std::vector<std::pair<long, HostInput::Item>> m_items;
};
