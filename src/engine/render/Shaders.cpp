/*
 * Holds the GLSL 3.30 sources of the built-in programs: lit surfaces, distance-field text,
 * depth-only drawing and a sky background. Stages meet by name: what kSurfaceVertex puts out
 * matches the inputs of both kSurfaceFragment and kTextFragment, while the depth and sky pairs
 * stand alone. Attribute locations are fixed in the text, 0 to 3 per vertex and 4 to 7 per
 * instance, and kDepthVertex uses a subset of them, so one vertex setup can feed both. A change to
 * how positions are built in one vertex shader must be made in the other too, or the depth drawn
 * no longer fits the visible surface.
 */
#include "engine/render/Shaders.h"

namespace engine::shaders {

// Instances arrive as the rows of a 3x4 affine matrix; plain meshes read the constant identity.
const char* const kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Uv;
layout(location = 4) in vec4 a_Row0;
layout(location = 5) in vec4 a_Row1;
layout(location = 6) in vec4 a_Row2;
layout(location = 7) in vec4 a_InstanceColor;
uniform mat4 u_ViewProj;
uniform mat4 u_Model;
uniform mat4 u_ShadowMatrix;
uniform float u_ShadowNormalOffset;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec4 v_Color;
out vec2 v_Uv;
out vec4 v_ShadowPos;
void main() {
    mat4 instance = transpose(mat4(a_Row0, a_Row1, a_Row2, vec4(0.0, 0.0, 0.0, 1.0)));
    mat4 world = u_Model * instance;
    vec4 wp = world * vec4(a_Position, 1.0);
    // The cofactor matrix keeps normals right under non-uniform scale, without an inverse.
    mat3 m = mat3(world);
    vec3 n = normalize(mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * a_Normal);
    v_WorldPos = wp.xyz;
    v_Normal = n;
    v_Color = a_Color * a_InstanceColor;
    v_Uv = a_Uv;
    v_ShadowPos = u_ShadowMatrix * vec4(wp.xyz + n * u_ShadowNormalOffset, 1.0);
    gl_Position = u_ViewProj * wp;
}
)";

// ShadowTerm is 1 for full light, and points outside the map count as lit. Wrapped diffuse gives
// 0.65 facing the light, 0.4 * 0.65 = 0.26 edge-on and 0 from a cosine of -2/3. Shadows fade over
// the last fifth of u_ShadowDistance: at 50 they are full up to 40, half at 45 and gone at 50.
// Emission comes after lighting and fog comes last, so fog also covers glowing and unlit surfaces.
const char* const kSurfaceFragment = R"(#version 330 core
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec4 v_Color;
in vec2 v_Uv;
in vec4 v_ShadowPos;
out vec4 o_Color;
uniform vec4 u_Color;
uniform float u_Alpha;
uniform vec3 u_Emission;
uniform float u_Unlit;
uniform float u_UseTexture;
uniform sampler2D u_MainTex;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform sampler2DShadow u_ShadowMap;
uniform float u_ShadowStrength;
uniform float u_ShadowTexel;
uniform float u_ShadowDistance;
uniform vec3 u_CameraPos;
uniform vec3 u_FogColor;
uniform vec3 u_Fog; // start, 1 / (end - start), on
float ShadowTerm() {
    vec3 p = v_ShadowPos.xyz / v_ShadowPos.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Nine bilinear compares: soft, gentle edges.
    float s = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            s += texture(u_ShadowMap, vec3(p.xy + vec2(x, y) * u_ShadowTexel * 1.5, p.z));
    return s / 9.0;
}
void main() {
    vec4 base = u_Color * v_Color;
    if (u_UseTexture > 0.5) base *= texture(u_MainTex, v_Uv);
    vec3 rgb = base.rgb;
    float dist = length(v_WorldPos - u_CameraPos);
    if (u_Unlit < 0.5) {
        vec3 n = normalize(v_Normal);
        if (!gl_FrontFacing) n = -n;
        float ndl = dot(n, u_LightDir);
        // Wrapped diffuse: faces turned a little away still catch some sun, as in soft daylight. At
        // intensity 1 the sun adds up to 0.65 of the base colour and the sky the rest, so a face toward
        // both shows about its own colour and shaded faces step down gently (no black sides).
        float diffuse = clamp(ndl * 0.6 + 0.4, 0.0, 1.0) * 0.65;
        float shadow = 1.0;
        if (u_ShadowStrength > 0.0 && ndl > 0.0) {
            float fade = clamp((u_ShadowDistance - dist) / (0.2 * u_ShadowDistance), 0.0, 1.0);
            shadow = 1.0 - u_ShadowStrength * (1.0 - ShadowTerm()) * fade;
        }
        vec3 ambient = mix(u_AmbientGround, u_AmbientSky, n.y * 0.5 + 0.5);
        rgb = base.rgb * (ambient + u_LightColor * diffuse * shadow);
    }
    rgb += u_Emission;
    if (u_Fog.z > 0.5) rgb = mix(rgb, u_FogColor, clamp((dist - u_Fog.x) * u_Fog.y, 0.0, 1.0));
    o_Color = vec4(rgb, base.a * u_Alpha);
}
)";

// The distance d is 0.5 on a glyph's edge and larger inside. fwidth ties the blend band to the
// pixel size, so edges stay sharp at any scale, and the 0.004 floor keeps the two smoothstep
// limits apart where d is flat. An outline width of 0.18 moves the outer edge to 0.32.
const char* const kTextFragment = R"(#version 330 core
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec4 v_Color;
in vec2 v_Uv;
in vec4 v_ShadowPos;
out vec4 o_Color;
uniform sampler2D u_MainTex;
uniform vec4 u_Color;
uniform float u_Alpha;
uniform vec4 u_OutlineColor;
uniform float u_OutlineWidth;
void main() {
    float d = texture(u_MainTex, v_Uv).r;
    float w = max(fwidth(d) * 0.7, 0.004);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float edge = 0.5 - u_OutlineWidth;
    float outline = smoothstep(edge - w, edge + w, d);
    vec4 face = u_Color * v_Color;
    vec4 c = vec4(mix(u_OutlineColor.rgb, face.rgb, fill), mix(u_OutlineColor.a * outline, face.a, fill));
    c.a *= u_Alpha;
    if (c.a < 0.004) discard;
    o_Color = c;
}
)";

// The mat4 constructor takes columns, so transpose turns the instance rows into a matrix. The
// products are grouped differently than in kSurfaceVertex, so depths can differ in the last bits;
// do not count on an equal-depth test.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 4) in vec4 a_Row0;
layout(location = 5) in vec4 a_Row1;
layout(location = 6) in vec4 a_Row2;
uniform mat4 u_ViewProj;
uniform mat4 u_Model;
void main() {
    mat4 instance = transpose(mat4(a_Row0, a_Row1, a_Row2, vec4(0.0, 0.0, 0.0, 1.0)));
    gl_Position = u_ViewProj * (u_Model * (instance * vec4(a_Position, 1.0)));
}
)";

// No colour output: the depth of the rasterized triangle is all this program leaves behind.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// One triangle, (-1,-1), (3,-1), (-1,3), covers the whole screen from gl_VertexID alone, so draw
// three vertices. Its z of 0 is not the far plane; draw order or depth state must keep it behind
// the scene.
const char* const kSkyVertex = R"(#version 330 core
out vec2 v_Ndc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_Ndc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes and takes the ray between them. The upward blend
// is halfway at a height of 0.3 and reaches u_SkyTop at 0.6, about 37 degrees up.
const char* const kSkyFragment = R"(#version 330 core
in vec2 v_Ndc;
out vec4 o_Color;
uniform mat4 u_InvViewProj;
uniform vec3 u_SkyTop;
uniform vec3 u_SkyHorizon;
void main() {
    vec4 a = u_InvViewProj * vec4(v_Ndc, -1.0, 1.0);
    vec4 b = u_InvViewProj * vec4(v_Ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float up = dir.y;
    vec3 c = mix(u_SkyHorizon, u_SkyTop, smoothstep(0.0, 0.6, up));
    c = mix(c, u_SkyHorizon * 0.9, smoothstep(0.0, -0.4, up));
    o_Color = vec4(c, 1.0);
}
)";

} // namespace engine::shaders
