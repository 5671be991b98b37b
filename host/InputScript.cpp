/*
 * Turns a text file of touches and keys into pairs of frame and input item, and feeds them to
 * HostInput one frame at a time. load() parses line by line, gives up at the first fault and sorts
 * the pairs last; queueFrame() searches by that order, so it is for use after a load() that
 * returned "".
 */
#include "host/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

const char kLineForms[] = "expected 'FRAME KIND ID X Y' or 'FRAME key NAME'";

bool ParseWhole(const std::string& text, long& value) {
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would count as this
    // one's. The end test wants the whole word used: "12" passes, "12x" and "1.5" do not.
    errno = 0;
    value = strtol(text.c_str(), &end, 10);
    return !errno && end != text.c_str() && *end == '\0';
}

bool ParseCoordinate(const std::string& text, float& value) {
    char* end = nullptr;
    errno = 0;
    double number = strtod(text.c_str(), &end);
    // strtod also reads "nan" and "inf". The comparison is negated so that NaN, which compares
    // false with everything, is refused too; the limit keeps the cast to float in range.
    if (errno || end == text.c_str() || *end != '\0' || !(std::fabs(number) <= FLT_MAX))
        return false;
    value = static_cast<float>(number);
    return true;
}

} // namespace

std::string InputScript::load(const std::string& path) {
    std::ifstream file(path);
    if (!file) return path + ": cannot be read";
    std::string line;
    for (long number = 1; std::getline(file, line); ++number) {
        std::string error = parseLine(line);
        if (!error.empty()) return path + ":" + std::to_string(number) + ": " + error;
    }
    // Frames may come in any order; within a frame the file's order holds.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return "";
}

std::string InputScript::parseLine(const std::string& line) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;)
        words.push_back(word);
    if (words.empty() || words[0][0] == '#') return "";
    long frame = 0;
    if (!ParseWhole(words[0], frame) || frame < 1) return "FRAME must be a whole number from 1";
    // "5 key back" is taken here; "5 key", with two words, falls through to the general message on
    // line forms.
    if (words.size() == 3 && words[1] == "key") {
        eng::EventKeyboard::KeyCode key;
        if (!HostInput::keyCodeByName(words[2], key)) return "the key must be 'back' or 'menu'";
        m_items.emplace_back(frame, HostInput::Item::key(key));
        return "";
    }
    if (words.size() != 5) return kLineForms;
    eng::EventTouch::EventCode code;
    if (!HostInput::touchCodeByName(words[1], code))
        return "KIND must be 'began', 'moved', 'ended' or 'cancelled'";
    long id = 0;
    // A long can be wider than an int, so the range is checked before the cast below.
    if (!ParseWhole(words[2], id) || id < INT_MIN || id > INT_MAX)
        return "ID must be a whole number";
    eng::Vec2 location;
    if (!ParseCoordinate(words[3], location.x) || !ParseCoordinate(words[4], location.y))
        return "X and Y must be numbers";
    m_items.emplace_back(frame, HostInput::Item::touch(code, static_cast<int>(id), location));
    return "";
}

void InputScript::queueFrame(long frame, HostInput& input) const {
    // With frames 1, 3, 3, 7, asking for 3 starts at the second item and queues two; asking for 4
    // lands on 7 and queues none.
    auto first = std::lower_bound(m_items.begin(), m_items.end(), frame,
                                  [](const auto& item, long value) { return item.first < value; });
    for (auto it = first; it != m_items.end() && it->first == frame; ++it)
        input.queue(it->second);
}
