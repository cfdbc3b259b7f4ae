#include "engine/gl/Shaders.h"

#include <array>

namespace engine::gl {
namespace {

// Every registered shader reads this vertex (the layout of RichVertex).
const char* kRichVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv1;
layout(location = 4) in vec2 aUv2;
layout(location = 5) in vec2 aUv3;
layout(location = 6) in vec3 aNormal;
layout(location = 7) in vec4 aTangent;
layout(location = 8) in vec3 aLocal;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec2 vUv1;
out vec2 vUv2;
out vec2 vUv3;
out vec3 vNormal;
out vec4 vTangent;
out vec3 vLocal;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
    vUv1 = aUv1;
    vUv2 = aUv2;
    vUv3 = aUv3;
    vNormal = aNormal;
    vTangent = aTangent;
    vLocal = aLocal;
}
)";

// "UI/RoundedRect": uv1 is the rect's size, uv2 (corner radius, border width), uv3 the quad's mode
// ((0, 0) fill, (1, 0) border, (0, 1) shadow) and the local z the border's sprite flag or the shadow's blur.
// Fill and border find their place in the rect as uv0 x size, which stays true when a fill style cuts the
// quads; the fill's corner marks in its normals are not needed for that and are left to other materials.
// The shadow's quad reaches past the rect, so its place is taken from local units per uv (an uncut quad).
// A rect of no area draws nothing. Colours are premultiplied; fully clear fragments are discarded, so a UI mask takes the rounded shape.
const char* kRoundedRectFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vUv1;
in vec2 vUv2;
in vec2 vUv3;
in vec3 vLocal;
uniform sampler2D uTexture;
out vec4 oColor;

// Signed distance to a rounded box about the origin, negative inside.
float RoundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
    vec2 size = vUv1;
    if (!(size.x > 0.0 && size.y > 0.0)) discard; // a rect of no area shows nothing, nor its shadow
    float radius = clamp(vUv2.x, 0.0, 0.5 * min(size.x, size.y));
    vec4 colour;
    if (vUv3.y > 0.5) {
        vec2 perUv = (abs(dFdx(vLocal.xy)) + abs(dFdy(vLocal.xy))) / max(abs(dFdx(vUv)) + abs(dFdy(vUv)), vec2(1e-6));
        float blur = max(vLocal.z, 1e-3);
        float d = RoundedBox((vUv - 0.5) * perUv, 0.5 * size, radius);
        colour = vColor * (1.0 - smoothstep(-0.5 * blur, 0.5 * blur, d));
    } else {
        float d = RoundedBox(vUv * size - 0.5 * size, 0.5 * size, radius);
        float aa = max(fwidth(d), 1e-4);
        float inside = clamp(0.5 - d / aa, 0.0, 1.0);
        if (vUv3.x > 0.5) {
            float width = vUv2.y;
            if (width <= 0.0) discard;
            float band = inside * clamp(0.5 + (d + width) / aa, 0.0, 1.0);
            colour = (vLocal.z > 0.5 ? texture(uTexture, vUv) * vColor : vColor) * band;
        } else {
            colour = texture(uTexture, vUv) * vColor * inside;
        }
    }
    if (colour.a <= 0.002) discard;
    oColor = colour;
}
)";

const std::array<ShaderSource, 1> kShaders{{
    {"UI/RoundedRect", kRichVertexShader, kRoundedRectFragment},
}};

} // namespace

bool IsDefaultShader(std::string_view name) {
    return name.empty() || name == "Sprites/Default" || name == "UI/Default";
}

int FindShader(std::string_view name) {
    for (std::size_t i = 0; i < kShaders.size(); ++i)
        if (kShaders[i].name == name) return static_cast<int>(i);
    return -1;
}

int ShaderCount() {
    return static_cast<int>(kShaders.size());
}

const ShaderSource& ShaderAt(int index) {
    return kShaders.at(static_cast<std::size_t>(index));
}

} // namespace engine::gl
