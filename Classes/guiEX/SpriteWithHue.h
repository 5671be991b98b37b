#pragma once

#include <string>

#include "engine/scene/Sprite.h"

namespace eng {
class GLProgram;
class GLProgramState;
class SpriteFrame;
class Texture2D;
} // namespace eng

// A sprite whose colours are rotated around the grey axis by a hue angle, so
// that one picture shows in several colour variants. Its fragment program
// multiplies each texel's RGB by a 3x3 hue matrix and its alpha by the
// node's opacity; the output stays premultiplied (the matrix carries the
// opacity too). The vertex colour is not used: tinting the node changes
// nothing, only opacity does.
//
// Hue sprites showing the same matrix at the same opacity share one program
// state (HueProgramStates), so they batch with each other; each other hue
// is a draw of its own. The hue survives texture and frame changes; a lost
// GL context brings the program back through the program cache.
class SpriteWithHue : public eng::Sprite {
public:
    // Each autoreleased, or null: a file that does not load, a null texture
    // or frame, a frame name the sprite-frame cache does not know.
    static SpriteWithHue* create(const std::string& file);
    static SpriteWithHue* create(const std::string& file, const eng::Rect& rect);
    static SpriteWithHue* createWithTexture(eng::Texture2D* texture);
    static SpriteWithHue* createWithTexture(eng::Texture2D* texture, const eng::Rect& rect,
                                            bool rotated);
    static SpriteWithHue* createWithSpriteFrame(eng::SpriteFrame* frame);
    static SpriteWithHue* createWithSpriteFrameName(const std::string& name);
    ~SpriteWithHue() override;

    // Radians; 0 (and 2 pi) shows the picture unchanged.
    void setHue(float hue);
    float getHue() const { return m_hue; }

    // Fails for a null texture; otherwise a sprite with the hue program.
    using eng::Sprite::initWithTexture;
    bool initWithTexture(eng::Texture2D* texture, const eng::Rect& rect, bool rotated) override;

    // The matrix arithmetic, row-major (public for the tests).
    using Matrix = float[3][3];
    static void xRotateMat(Matrix mat, float rs, float rc);
    static void yRotateMat(Matrix mat, float rs, float rc);
    static void zRotateMat(Matrix mat, float rs, float rc);
    // c = b * a (c[y][x] = sum over k of b[y][k] * a[k][x]); c may be b.
    static void matrixMult(const Matrix a, const Matrix b, Matrix c);
    // The rotation by `angle` radians around the grey axis.
    static void hueMatrix(Matrix mat, float angle);
    // Every element times alpha.
    static void premultiplyAlpha(Matrix mat, float alpha);

    // The name of the hue program in the program cache.
    static const char* const kHueProgramName;

protected:
    SpriteWithHue();
    // The sprite's own colour update, then the matrix and alpha uniforms.
    void updateColor() override;

private:
    void setupDefaultSettings();
    void initShader();
    // The hue matrix at the current opacity into the "u_hue" uniform.
    void updateColorMatrix();
    void updateAlpha();
    // Draws with the shared state of the current matrix and opacity.
    void showHueState();
    // The displayed opacity as a factor from 0 to 1.
    float getAlpha() const;
    // Uploads `mat` (copied, so no draw depends on the sprite being alive) as
    // one matrix: the shader sees its transpose.
    static void hueUniformCallback(eng::GLProgram* program, int location, const float* mat);

    float m_hue = 0;
    Matrix m_hueMatrix = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The hue program, null before initShader; the shared state of the
    // current matrix and opacity, null until the first is shown.
    eng::GLProgram* m_hueProgram = nullptr;
    eng::GLProgramState* m_hueState = nullptr;
};
