#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

// How the design area maps onto the frame. Exact fit stretches the design
// area over the whole frame on both axes; the aspect ratio is not kept.
enum class ResolutionPolicy { ExactFit };

// The GL surface the director draws into. A backend provides the context and
// the surface; this base keeps the frame size and the design resolution.
class GLView : public Ref {
public:
    // The platform's view for this build, with a frame of the given size in
    // pixels; null when no GL context can be made (the reason is logged).
    static GLView* create(const std::string& viewName, int frameWidth, int frameHeight);
    // The same with the default frame size.
    static GLView* create(const std::string& viewName);
    // The frame size of views made without one: 960 x 640 unless a host sets
    // another (on a device the activity's surface decides).
    static void setDefaultFrameSize(int width, int height);
    static Size getDefaultFrameSize();

    const std::string& getViewName() const { return m_viewName; }
    Size getFrameSize() const { return m_frameSize; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    // Frame pixels per design unit on each axis.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    // A point of the screen in pixels, origin at the top left (as touches
    // come), to design points with the origin at the bottom left, and back.
    Vec2 convertScreenToDesign(float x, float y) const;
    Vec2 convertDesignToScreen(Vec2 point) const;

    // Called after every change of the design resolution (the director
    // recomputes its projection there).
    void setDesignResolutionListener(std::function<void()> listener);

    // Sets the GL viewport to a rectangle given in design units.
    void setViewPortInPoints(float x, float y, float width, float height);

    virtual bool isOpenGLReady() const = 0;
    virtual void makeCurrent() = 0;
    virtual void swapBuffers() = 0;
    // Drops the GL context and makes a new one on the same surface, as the
    // device does when the application comes back from the background. Every
    // GL object of the old context is gone; false when no context could be
    // made (logged).
    virtual bool recreateContext() = 0;
    // Releases the surface and the context; the view draws nothing afterwards.
    virtual void end() = 0;

protected:
    GLView(const std::string& viewName, Size frameSize);

private:
    std::string m_viewName;
    Size m_frameSize;
    Size m_designSize;
    ResolutionPolicy m_policy = ResolutionPolicy::ExactFit;
    float m_scaleX = 1;
    float m_scaleY = 1;
    std::function<void()> m_designListener;
};

} // namespace eng
