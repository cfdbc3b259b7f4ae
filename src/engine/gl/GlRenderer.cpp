/*
 * Draws a world with OpenGL, either all its cameras and then the overlay pass into a framebuffer,
 * or one camera into a RenderTexture. Render and RenderCamera gather draw calls and sprite masks,
 * the Batcher turns them into a PassGeometry, and DrawPass uploads that geometry and draws its
 * batches. Build has to run before DrawPass, which also sends the glyph atlas rows that changed.
 * Colour is premultiplied on texture upload, blended that way, and made straight again when pixels
 * are read back. GL textures are cached by Texture2D address and refreshed when the apply count or
 * size changes. The GL context must be current throughout, destruction included.
 */
#include "engine/gl/GlRenderer.h"

#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/gl/Offscreen.h"
#include "engine/gl/Shaders.h"
#include "engine/image/RenderTexture.h"
#include "engine/render/SpriteMask.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

namespace engine::gl {
namespace {

// The attribute locations must match the pointers the constructor sets up for Vertex. Colour
// arrives as normalised bytes, so 255 reads as 1.0.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// DrawPass picks uMode from the batch's Shade: 0 texture, 1 coverage, 2 mask write. Since vColor
// is premultiplied, coverage scales all four channels: opaque white at 0.5 gives (0.5, 0.5, 0.5,
// 0.5). In mode 2 the discard keeps the stencil unchanged where alpha is at or below the cutoff,
// and the zero output leaves the target's colour as it was under the blend DrawPass sets.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
uniform float uCutoff;
out vec4 oColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uMode == 1) { oColor = vColor * t.r; return; }
    if (uMode == 2) { if (t.a <= uCutoff) discard; oColor = vec4(0.0); return; }
    oColor = t * vColor;
}
)";

// The eight stencil bits are shared: the top one marks sprite masks and the low seven hold the UI
// mask level, so levels run from 0 to 127. Separate write masks keep either use from disturbing
// the other.
constexpr GLuint kSpriteMaskBit = 0x80, kUiMaskBits = 0x7F;

// Returns 0 after logging the compiler's message, with the shader object already deleted, so a
// caller has nothing to release on failure.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::LogError(std::string("GlRenderer: shader does not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A program of the two sources; 0 (logged) when either does not compile or they do not link.
GLuint Link(const char* vertex, const char* fragment, const std::string& what) {
    // Both sources are compiled even if the first one fails, so one run logs the errors of both.
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    GLuint program = 0;
    if (vs && fs) {
        const GLuint p = glCreateProgram();
        glAttachShader(p, vs);
        glAttachShader(p, fs);
        glLinkProgram(p);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (ok) program = p;
        else {
            Debug::LogError("GlRenderer: " + what + " shaders do not link");
            glDeleteProgram(p);
        }
    }
    // The shaders can go whether or not linking worked: GL keeps an attached shader alive until
    // its program is deleted.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return program;
}

// Turns premultiplied RGBA back to straight colour in place, rounding to nearest. With alpha 128,
// a channel of 100 becomes (25500 + 64) / 128 = 199. Alpha 0 has no colour to recover and alpha
// 255 needs no change, so both are skipped. The clamp holds channels greater than their alpha: 130
// at alpha 128 would give 259, which does not fit a byte.
void Unpremultiply(std::uint8_t* p, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i, p += 4) {
        const unsigned a = p[3];
        if (a == 0 || a == 255) continue;
        for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::min(255u, (p[k] * 255u + a / 2) / a));
    }
}

// Expects tightly packed rows of straight RGBA, at least width * height * 4 bytes.
std::shared_ptr<Texture2D> TextureFromRgba(const std::vector<std::uint8_t>& rgba, int width, int height) {
    auto texture = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32);
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Color32(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]);
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

// Straight colour to the premultiplied clear colour.
void ClearTo(Color c) {
    glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
    // glClear obeys the write masks, so all of them are opened first; a mask left closed by
    // earlier drawing would keep old contents. It obeys the scissor too, which is how Render
    // limits a clear to one camera's rectangle.
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace

// The GL side of one Texture2D. It owns the GL name and deletes it on destruction, so it is held
// by unique_ptr and not copied. The weak owner does not keep the Texture2D alive, and it lets
// TextureFor tell a live texture from a new one at a reused address. applyCount, width and height
// record what was last uploaded.
struct GlRenderer::GpuTexture {
    std::weak_ptr<Texture2D> owner;
    GLuint id = 0;
    std::uint64_t applyCount = 0;
    int width = 0, height = 0;
    FilterMode filter = FilterMode::Bilinear;
    ~GpuTexture() {
        if (id) glDeleteTextures(1, &id);
    }
};

GlRenderer::GlRenderer() {
    program_ = Link(kVertexShader, kFragmentShader, "the default");
    // Without the default program no buffers, textures or read-back hook are made. The destructor
    // tests each handle before deleting it.
    if (!program_) return;
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uTexture_ = glGetUniformLocation(program_, "uTexture");
    uMode_ = glGetUniformLocation(program_, "uMode");
    uCutoff_ = glGetUniformLocation(program_, "uCutoff");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));

    glGenVertexArrays(1, &richVao_);
    glGenBuffers(1, &richVbo_);
    glBindVertexArray(richVao_);
    glBindBuffer(GL_ARRAY_BUFFER, richVbo_);
    // The element buffer binding belongs to the vertex array, so it is repeated here. Both arrays
    // share one index buffer because all batches of a pass index into a single indices list.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    struct Attribute {
        GLint size;
        GLenum type;
        std::size_t offset;
    };
    // The position in this table is the attribute location a registered shader has to declare: 0
    // position, 1 uv, 2 colour, 3 to 5 uv1 to uv3, 6 normal, 7 tangent, 8 local. The first three
    // match the plain vertex.
    const Attribute rich[] = {
        {3, GL_FLOAT, offsetof(RichVertex, x)},          {2, GL_FLOAT, offsetof(RichVertex, u)},
        {4, GL_UNSIGNED_BYTE, offsetof(RichVertex, r)},  {2, GL_FLOAT, offsetof(RichVertex, uv1)},
        {2, GL_FLOAT, offsetof(RichVertex, uv2)},        {2, GL_FLOAT, offsetof(RichVertex, uv3)},
        {3, GL_FLOAT, offsetof(RichVertex, normal)},     {4, GL_FLOAT, offsetof(RichVertex, tangent)},
        {3, GL_FLOAT, offsetof(RichVertex, local)},
    };
    for (GLuint i = 0; i < std::size(rich); ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, rich[i].size, rich[i].type, rich[i].type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE,
                              sizeof(RichVertex), reinterpret_cast<void*>(rich[i].offset));
    }
    glBindVertexArray(vao_);
    // Sized once, so a Batch::shader index must be below the shader count at this moment. The
    // programs themselves are linked on first use by UseShader.
    programs_.resize(static_cast<std::size_t>(ShaderCount()));

    // Stands in for a missing texture: multiplying by a white texel leaves the vertex colour
    // unchanged.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Atlas rows are single bytes per pixel, so the default four-byte row alignment is lowered to
    // 1. The storage starts undefined; UploadAtlas fills rows as glyphs appear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The hook is static and captures this, so the destructor has to clear it before the texture
    // cache goes.
    Texture2D::SetReadBack([this](const std::shared_ptr<Texture2D>& texture) { return ReadableCopy(texture); });
}

GlRenderer::~GlRenderer() {
    Texture2D::SetReadBack(nullptr);
    // Emptying the map runs each GpuTexture's destructor, which calls GL, so the context must
    // still be current here.
    textures_.clear();
    rtTarget_.reset();
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
    if (white_) glDeleteTextures(1, &white_);
    for (const Program& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    if (richVbo_) glDeleteBuffers(1, &richVbo_);
    if (richVao_) glDeleteVertexArrays(1, &richVao_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

// Converts the changed block, or the whole texture, to premultiplied RGBA8 and sends it.
// TextureFor passes whole for a new texture or a changed size, because new storage has undefined
// contents outside the block sent.
void GlRenderer::Upload(Texture2D& texture, GpuTexture& gpu, bool whole) {
    const int w = texture.Width(), h = texture.Height();
    RectInt block = texture.TakePendingUpload();
    if (whole || block.width <= 0 || block.height <= 0) block = {0, 0, w, h};
    gpu.applyCount = texture.ApplyCount();
    if (!texture.IsReadable() && texture.RawData().empty()) return; // dropped before it was ever uploaded
    // Premultiplied RGBA8, whatever the memory format.
    scratch_.resize(static_cast<std::size_t>(block.width) * block.height * 4);
    const auto raw = texture.RawData();
    // Formats other than RGB24 and RGBA32 are read as four floats per pixel, 16 bytes. RGB24 has
    // no alpha and gets 255 below.
    const int bytes = texture.Format() == TextureFormat::RGB24 ? 3 : texture.Format() == TextureFormat::RGBA32 ? 4 : 16;
    std::uint8_t* out = scratch_.data();
    for (int y = block.y; y < block.y + block.height; ++y)
        for (int x = block.x; x < block.x + block.width; ++x, out += 4) {
            // Raw rows are tightly packed at the full texture width, not the block's. In an RGB24
            // texture 4 wide, pixel (1, 2) starts at (2 * 4 + 1) * 3 = 27.
            const std::uint8_t* p = raw.data() + (static_cast<std::size_t>(y) * w + x) * bytes;
            Color32 c;
            if (bytes == 16) {
                float f[4];
                std::memcpy(f, p, sizeof f);
                c = Color32(Color(f[0], f[1], f[2], f[3]));
            } else {
                c = Color32(p[0], p[1], p[2], bytes == 4 ? p[3] : 255);
            }
            // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            out[0] = static_cast<std::uint8_t>((c.r * c.a + 127) / 255);
            out[1] = static_cast<std::uint8_t>((c.g * c.a + 127) / 255);
            out[2] = static_cast<std::uint8_t>((c.b * c.a + 127) / 255);
            out[3] = c.a;
        }
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Storage is made anew only when the size changes; otherwise the block is written into the
    // existing texture.
    if (gpu.width != w || gpu.height != h) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gpu.width = w, gpu.height = h;
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, block.x, block.y, block.width, block.height, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    ++uploads_;
}

// Leaves the texture bound for the next draw and returns its GL name, uploading first if needed.
// Null or empty textures get the white one.
unsigned GlRenderer::TextureFor(const std::shared_ptr<Texture2D>& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
        glBindTexture(GL_TEXTURE_2D, white_);
        return white_;
    }
    auto& slot = textures_[texture.get()];
    bool whole = false;
    // The map key is a raw address, which a new Texture2D may reuse after the old one dies.
    // Comparing the owner catches this, and replacing the slot deletes the old GL name.
    if (!slot || slot->owner.lock() != texture) {
        slot = std::make_unique<GpuTexture>();
        slot->owner = texture;
        glGenTextures(1, &slot->id);
        glBindTexture(GL_TEXTURE_2D, slot->id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // GL's default minification filter expects mipmaps, which are not made here, so a new
        // texture needs its filters set even when the mode is an ordinary one.
        slot->filter = texture->GetFilterMode() == FilterMode::Point ? FilterMode::Bilinear : FilterMode::Point; // forces the set below
        whole = true;
    }
    GpuTexture& gpu = *slot;
    if (whole || gpu.applyCount != texture->ApplyCount() || gpu.width != texture->Width() || gpu.height != texture->Height())
        Upload(*texture, gpu, whole || gpu.width != texture->Width() || gpu.height != texture->Height());
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    if (gpu.filter != texture->GetFilterMode()) {
        gpu.filter = texture->GetFilterMode();
        const GLint f = gpu.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    }
    return gpu.id;
}

// Sends only the band of rows changed since the last upload, at full atlas width: dirty rows 40 up
// to 56 send 16 rows. An empty band returns at once.
void GlRenderer::UploadAtlas() {
    if (atlas_.DirtyBottom() <= atlas_.DirtyTop()) return;
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int top = atlas_.DirtyTop(), rows = atlas_.DirtyBottom() - top;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, GlyphAtlas::kSize, rows, GL_RED, GL_UNSIGNED_BYTE,
                    atlas_.Pixels().data() + static_cast<std::size_t>(top) * GlyphAtlas::kSize);
    atlas_.MarkUploaded();
    ++uploads_;
}

// Makes shader's program current and sets its uniforms; the index must be 0 or more. Linking is
// tried once, so a broken shader is logged once and not recompiled every frame. On failure it
// returns before glUseProgram, leaving the current program in place, which DrawPass relies on.
bool GlRenderer::UseShader(int shader, const float* viewProjection) {
    Program& p = programs_[static_cast<std::size_t>(shader)];
    if (!p.tried) {
        p.tried = true;
        const ShaderSource& source = ShaderAt(shader);
        p.id = Link(source.vertex, source.fragment, "\"" + std::string(source.name) + "\"");
        if (p.id) {
            p.uViewProj = glGetUniformLocation(p.id, "uViewProj");
            p.uTexture = glGetUniformLocation(p.id, "uTexture");
        }
    }
    if (!p.id) return false;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, viewProjection);
    glUniform1i(p.uTexture, 0);
    return true;
}

// Uploads one pass and draws its batches in list order, which is the paint order. The target,
// viewport and scissor are the caller's to set.
void GlRenderer::DrawPass(const PassGeometry& pass, const float* viewProjection) {
    if (pass.batches.empty()) return;
    UploadAtlas();
    // The rich vertices go first so that the plain vertex array is bound afterwards, matching the
    // state the batch loop starts from.
    if (!pass.richVertices.empty()) {
        glBindVertexArray(richVao_);
        glBindBuffer(GL_ARRAY_BUFFER, richVbo_);
        const std::size_t bytes = pass.richVertices.size() * sizeof(RichVertex);
        if (bytes > richVboBytes_) {
            // Half as much again is reserved: 1000 bytes needed reserves 1500, so slow growth does
            // not reallocate each frame.
            richVboBytes_ = bytes + bytes / 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(richVboBytes_), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), pass.richVertices.data());
    }
    glUseProgram(program_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t vbytes = pass.vertices.size() * sizeof(Vertex), ibytes = pass.indices.size() * sizeof(std::uint32_t);
    // Buffers only grow, so steady frames reuse them.
    if (vbytes > vboBytes_) {
        vboBytes_ = vbytes + vbytes / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), pass.vertices.data());
    if (ibytes > eboBytes_) {
        // The index buffer keeps its name when resized, so the rich vertex array sees the new
        // storage without being bound again.
        eboBytes_ = ibytes + ibytes / 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(eboBytes_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), pass.indices.data());
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProjection);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Meshes wind clockwise as seen from their front (as Mesh::RecalculateNormals takes them).
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    // The blend for premultiplied colour: the source is added as it is, because its alpha has
    // already been applied.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Starts at -1 because the default program and plain vertex array were bound above. It changes
    // only after a successful switch, so a skipped batch leaves it true to what is bound.
    int bound = -1; // the shader whose program and vertex stream are bound
    for (const Batch& b : pass.batches) {
        if (b.indexCount == 0) continue;
        if (b.depth == DepthUse::Off) glDisable(GL_DEPTH_TEST);
        else glEnable(GL_DEPTH_TEST);
        glDepthMask(b.depth == DepthUse::TestWrite ? GL_TRUE : GL_FALSE);
        if (b.cullBack) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        if (b.shader != bound) {
            if (b.shader >= 0 && UseShader(b.shader, viewProjection)) {
                glBindVertexArray(richVao_);
            } else {
                if (b.shader >= 0) continue; // its program could not be made (logged): its vertices are not plain
                glUseProgram(program_);
                glBindVertexArray(vao_);
            }
            bound = b.shader;
        }
        if (b.shade == Shade::Coverage) glBindTexture(GL_TEXTURE_2D, atlasTexture_);
        else TextureFor(b.texture);
        // uMode and uCutoff belong to the default program; their locations would mean something
        // else in a registered shader's program.
        if (b.shader < 0) {
            glUniform1i(uMode_, b.shade == Shade::Coverage ? 1 : b.shade == Shade::MaskWrite ? 2 : 0);
            glUniform1f(uCutoff_, b.cutoff);
        }
        const GLboolean color = b.colorWrite ? GL_TRUE : GL_FALSE;
        glColorMask(color, color, color, color);
        // Sets the top stencil bit wherever a fragment survives the cutoff. These batches must
        // precede the ones that test the bit.
        if (b.shade == Shade::MaskWrite) {
            glEnable(GL_STENCIL_TEST);
            glStencilMask(kSpriteMaskBit);
            glStencilFunc(GL_ALWAYS, kSpriteMaskBit, kSpriteMaskBit);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        } else {
            switch (b.stencil) {
            case Stencil::None: glDisable(GL_STENCIL_TEST); break;
            case Stencil::InsideSpriteMask:
            case Stencil::OutsideSpriteMask:
                glEnable(GL_STENCIL_TEST);
                // A zero write mask makes this a pure test: the bit must be set for inside and
                // clear for outside, and the UI level bits are ignored.
                glStencilMask(0);
                glStencilFunc(GL_EQUAL, b.stencil == Stencil::InsideSpriteMask ? kSpriteMaskBit : 0, kSpriteMaskBit);
                glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                break;
            case Stencil::UiPush:
            case Stencil::UiPop:
            case Stencil::UiTest:
                glEnable(GL_STENCIL_TEST);
                glStencilMask(b.stencil == Stencil::UiTest ? 0 : kUiMaskBits);
                // Each UI case passes only where the level equals uiDepth. A push at 0 raises the
                // level to 1 where it draws, content tests for 1, and a pop at 1 lowers it to 0.
                // Nested masks therefore narrow the area, since an inner push passes only inside
                // the outer one.
                glStencilFunc(GL_EQUAL, static_cast<GLint>(b.uiDepth), kUiMaskBits);
                glStencilOp(GL_KEEP, GL_KEEP, b.stencil == Stencil::UiPush ? GL_INCR : b.stencil == Stencil::UiPop ? GL_DECR : GL_KEEP);
                break;
            }
        }
        // With an index buffer bound, the last argument is a byte offset: firstIndex 6 starts at
        // byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(b.firstIndex) * sizeof(std::uint32_t)));
    }
    // Masks go back to fully open because later clears obey them, and the tests are turned off for
    // whatever draws next.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Enabled masks are listed for all worlds together, so those of other worlds are filtered out.
void GlRenderer::CollectMasks(const World& world) {
    masks_.clear();
    for (SpriteMask* m : SpriteMask::EnabledMasks())
        if (m->Owner()->GetWorld() == &world) masks_.push_back(m);
}

// Hands out pass storage in order, reusing entries from earlier frames once passCount_ is reset.
// Callers finish with one reference before asking for the next.
PassGeometry& GlRenderer::NextPass() {
    if (passCount_ == passes_.size()) passes_.emplace_back();
    return passes_[passCount_++];
}

// Drops cache entries whose Texture2D is gone. Its GL memory stays in use until then, unless the
// address is reused first.
void GlRenderer::Sweep() {
    for (auto it = textures_.begin(); it != textures_.end();)
        it = it->second->owner.expired() ? textures_.erase(it) : std::next(it);
}

// Draws the whole world into fbo and leaves it bound. Nothing is touched when the size is not
// positive.
void GlRenderer::Render(const World& world, int width, int height, unsigned fbo) {
    passCount_ = 0;
    if (!Ok() || width <= 0 || height <= 0) return;
    if (++frames_ % 300 == 0) Sweep();
    atlas_.BeginFrame();
    NullRenderer::Collect(world, calls_);
    CollectMasks(world);
    cameras_.clear();
    for (Camera* c : Camera::AllCameras())
        if (c->Owner()->GetWorld() == &world && c->IsActiveAndEnabled()) cameras_.push_back(c);
    // Lower depths draw first, so higher ones end up on top. The stable sort keeps cameras of
    // equal depth in their listed order from frame to frame.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });

    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    // Black shows wherever no camera's rectangle reaches.
    ClearTo(Color::Black());
    glEnable(GL_SCISSOR_TEST);
    for (Camera* camera : cameras_) {
        const Rect r = camera->PixelRect();
        // Rounding instead of truncating keeps a float result such as 319.999 at 320 pixels.
        const GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
        const GLsizei w = static_cast<GLsizei>(std::lround(r.width)), h = static_cast<GLsizei>(std::lround(r.height));
        if (w <= 0 || h <= 0) continue;
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
        ClearTo(camera->BackgroundColor());
        PassGeometry& pass = NextPass();
        batcher_.Build(calls_, camera, masks_, atlas_, pass);
        const Matrix4x4 vp = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();
        DrawPass(pass, vp.m);
    }
    // The scissor must be off here, or the stencil clear would cover just the last camera's
    // rectangle. Colour is kept, so the overlay lands on top of the cameras' output, while their
    // mask bits are removed.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glStencilMask(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);
    PassGeometry& overlay = NextPass();
    batcher_.Build(calls_, nullptr, masks_, atlas_, overlay);
    // Maps overlay coordinates one to one to pixels, with (0, 0) at the bottom left.
    const Matrix4x4 vp = Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -10000, 10000);
    DrawPass(overlay, vp.m);
}

// Renders one camera off screen and copies the result into target's pixels, waiting for the GPU.
// The overlay pass is not drawn.
void GlRenderer::RenderCamera(const World& world, Camera& camera, RenderTexture& target) {
    passCount_ = 0;
    const int w = target.Width(), h = target.Height();
    if (!Ok() || w <= 0 || h <= 0) return;
    // One framebuffer, remade when the size changes.
    if (!rtTarget_ || rtTarget_->Width() != w || rtTarget_->Height() != h) rtTarget_ = std::make_unique<Framebuffer>(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, rtTarget_->Id());
    atlas_.BeginFrame();
    NullRenderer::Collect(world, calls_);
    CollectMasks(world);
    // The size is set before the rectangle and matrices are read and reset once the pass is drawn,
    // so both are taken for this target and not for the window.
    camera.SetTargetSize(w, h);
    const Rect r = camera.PixelRect();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    // Parts of the target outside the camera's rectangle stay transparent.
    ClearTo(Color::Clear());
    glEnable(GL_SCISSOR_TEST);
    const GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    const GLsizei vw = static_cast<GLsizei>(std::lround(r.width)), vh = static_cast<GLsizei>(std::lround(r.height));
    glViewport(x, y, vw, vh);
    glScissor(x, y, vw, vh);
    ClearTo(camera.BackgroundColor());
    glDisable(GL_SCISSOR_TEST);
    PassGeometry& pass = NextPass();
    batcher_.Build(calls_, &camera, masks_, atlas_, pass);
    const Matrix4x4 vp = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    DrawPass(pass, vp.m);
    camera.SetTargetSize(0, 0);

    // Reads from the framebuffer bound above, so it must come before the unbind. Framebuffer 0 is
    // bound on return, whatever was bound before.
    auto copy = ReadPixels(0, 0, w, h);
    target.Pixels().SetPixels32(copy->GetPixels32());
    target.Pixels().Apply();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads the currently bound framebuffer, bottom row first, and returns straight colour. An empty
// size gives null.
std::shared_ptr<Texture2D> GlRenderer::ReadPixels(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Unpremultiply(rgba.data(), static_cast<std::size_t>(width) * height);
    return TextureFromRgba(rgba, width, height);
}

// A readable texture is copied from memory in its own format. Any other is read from its GL
// texture and comes back as RGBA32, with the losses of premultiplying: fully transparent pixels
// turn black, and 200 at alpha 2 is stored as 2 and returns as 255.
std::shared_ptr<Texture2D> GlRenderer::ReadableCopy(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) return nullptr;
    const int w = texture->Width(), h = texture->Height();
    if (texture->IsReadable()) {
        auto copy = std::make_shared<Texture2D>(w, h, texture->Format());
        copy->CopyFrom(*texture, {0, 0, w, h}, 0, 0);
        copy->Apply();
        copy->SetName(texture->Name());
        return copy;
    }
    auto it = textures_.find(texture.get());
    if (it == textures_.end() || it->second->owner.lock() != texture) {
        Debug::LogError("GlRenderer: " + texture->Name() + " is neither readable nor uploaded; no copy made");
        return nullptr;
    }
    // This can be called through the read-back hook while another framebuffer is in use, so the
    // binding is saved and restored around the temporary one.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, it->second->id, 0);
    auto copy = ReadPixels(0, 0, it->second->width, it->second->height);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &fbo);
    // The copy is null when the GL texture never received a size, as when Upload found its data
    // already dropped.
    if (copy) copy->SetName(texture->Name());
    return copy;
}

} // namespace engine::gl
