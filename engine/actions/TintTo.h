#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace eng {

class ColorNode;

// Changes the colour of a coloured node (ColorNode) from its colour at the
// start to the given one, where it ends exactly. On another kind of node it
// logs one line when it starts and does nothing.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, Color3B color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    // Null (with a log line): the starting colour is only known once it runs.
    TintTo* reverse() const override;

protected:
    explicit TintTo(float duration);

    Color3B m_start;
    Color3B m_end;

private:
    ColorNode* m_coloured = nullptr;
};

// Adds the given amounts to each channel of the colour at the start; the
// result is kept in [0, 255] per channel.
class TintBy : public TintTo {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    void startWithTarget(Node* target) override;
    TintBy* clone() const override;
    // Subtracts the same amounts (a channel that was clamped does not come
    // back to where it was).
    TintBy* reverse() const override;

private:
    TintBy(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    int16_t m_deltaRed;
    int16_t m_deltaGreen;
    int16_t m_deltaBlue;
};

} // namespace eng
