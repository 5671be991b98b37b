#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace eng {

class ColorNode;

// Changes the opacity of a coloured node (ColorNode: sprites, labels,
// coloured layers) from its opacity at the start to the given one, where it
// ends exactly. On another kind of node it logs one line when it starts and
// does nothing.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    // Null (with a log line): the starting opacity is only known once it runs.
    FadeTo* reverse() const override;

protected:
    FadeTo(float duration, uint8_t opacity);

    uint8_t m_end;

private:
    ColorNode* m_coloured = nullptr;
    uint8_t m_start = 255;
};

// Fades to full opacity from the opacity at the start.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    // A FadeOut of the same duration.
    FadeTo* reverse() const override;

private:
    explicit FadeIn(float duration);
};

// Fades to full transparency from the opacity at the start.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    // A FadeIn of the same duration.
    FadeTo* reverse() const override;

private:
    explicit FadeOut(float duration);
};

} // namespace eng
