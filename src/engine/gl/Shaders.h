// The shaders a material can name: GLSL 3.3 programs drawn over the full UI vertex (see RichVertex).
#pragma once

#include <string_view>

namespace engine::gl {

struct ShaderSource {
    std::string_view name;
    const char* vertex;
    const char* fragment;
};

/// Names that mean the default look (texture times vertex colour): "", "Sprites/Default", "UI/Default".
bool IsDefaultShader(std::string_view name);
/// The registry's index of a named shader, -1 when it has none.
int FindShader(std::string_view name);
int ShaderCount();
const ShaderSource& ShaderAt(int index);

} // namespace engine::gl
