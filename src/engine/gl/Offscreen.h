// Offscreen drawing: an OpenGL 3.3 core context without a window (EGL, surfaceless) and a framebuffer.
#pragma once

#include <memory>
#include <string>

namespace engine::gl {

/// Current from creation until destroyed (or another context is made current).
class OffscreenContext {
public:
    /// Null, with the reason in `why`, when no such context can be made on this machine.
    static std::unique_ptr<OffscreenContext> Create(std::string* why = nullptr);
    /// One context for the whole process, made on first use and made current on every call; kept until
    /// the process ends, since drivers keep state for as long as they are loaded. Null as for Create.
    static OffscreenContext* Shared(std::string* why = nullptr);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;
    void MakeCurrent();

private:
    OffscreenContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

/// A colour and depth-stencil framebuffer of a fixed size, for drawing without a window.
class Framebuffer {
public:
    Framebuffer(int width, int height);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;
    unsigned Id() const { return fbo_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Complete() const;

private:
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_, height_;
};

} // namespace engine::gl
