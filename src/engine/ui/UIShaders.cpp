/*
 * Draws glyphs and shapes with one GLSL program, so that a canvas can mix them without switching
 * programs. The fragment stage rounds v_Extra.x to a kind: 1 samples the font's distance field,
 * any other draws a rounded box, and 2 also multiplies in the sprite. Shape distances become
 * coverage through Ramp, which gives one half exactly on an edge. A thickness folds the distance
 * into a band: at thickness 4, depths 0 and 4 both give distance 0, and 2 gives -2. Partial fill
 * and clipping then scale the alpha, and nearly clear pixels are discarded.
 */
#include "engine/ui/UIShaders.h"

namespace engine::ui::shaders {

// Positions are measured from the canvas centre, so dividing by u_HalfSize gives clip space: with
// a half size of (400, 300), (400, -150) becomes (1, -0.5). The flat outputs are not interpolated;
// each triangle takes them from one vertex, so all vertices of a shape must carry the same values.
// v_Uv varies because it is the glyph's texture coordinate or the shape's local position, and
// v_Canvas varies because the clip test is made per pixel.
const char* const kCanvasVertex = R"(#version 330 core
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec4 a_Shape;
layout(location = 4) in vec4 a_Extra;
layout(location = 5) in vec4 a_Aux;
layout(location = 6) in vec4 a_Clip;
uniform vec2 u_HalfSize; // canvas units from the centre to the screen's edges
out vec2 v_Uv;
out vec2 v_Canvas;
flat out vec4 v_Clip;
out vec4 v_Color;
flat out vec4 v_Shape;
flat out vec4 v_Extra;
flat out vec4 v_Aux;
void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    v_Shape = a_Shape;
    v_Extra = a_Extra;
    v_Aux = a_Aux;
    v_Canvas = a_Position;
    v_Clip = a_Clip;
    gl_Position = vec4(a_Position / u_HalfSize, 0.0, 1.0);
}
)";

// Shapes are signed distances in the widget's local units (negative inside); a pixel's coverage is
// its distance over the local size of a pixel, so edges stay one pixel soft at any scale.
const char* const kCanvasFragment = R"(#version 330 core
in vec2 v_Uv;
in vec4 v_Color;
flat in vec4 v_Shape;
flat in vec4 v_Extra;
flat in vec4 v_Aux;
in vec2 v_Canvas;
flat in vec4 v_Clip;
uniform sampler2D u_Font;
uniform sampler2D u_Sprite;
out vec4 o_Color;
const float TAU = 6.28318530718;

float RoundedBox(vec2 p, vec2 extent, float r) {
    vec2 q = abs(p) - extent + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Ramp(float distanceInside, float pixel) {
    return clamp(distanceInside / pixel + 0.5, 0.0, 1.0);
}

vec4 Glyph() {
    float d = texture(u_Font, v_Uv).r;
    float w = max(fwidth(d) * 0.7, 0.004) + v_Shape.y;
    float face = smoothstep(0.5 - w, 0.5 + w, d);
    float width = v_Shape.x;
    float outline = width > 0.0 ? smoothstep(0.5 - width - w, 0.5 - width + w, d) : 0.0;
    vec3 rgb = mix(v_Aux.rgb, v_Color.rgb, face);
    float a = mix(v_Aux.a * outline, v_Color.a, face);
    return vec4(rgb, a);
}

vec4 Shape(int kind) {
    vec2 p = v_Uv;
    vec2 extent = v_Shape.xy;
    float pixel = max(0.5 * (fwidth(p.x) + fwidth(p.y)), 1e-4);
    float d = RoundedBox(p, extent, v_Shape.z);
    if (v_Shape.w > 0.0) d = abs(d + v_Shape.w * 0.5) - v_Shape.w * 0.5;
    float cover = Ramp(-d, pixel);
    int fill = int(v_Extra.y + 0.5);
    float amount = v_Extra.z;
    if (fill == 1) {
        float x = v_Extra.w > 0.5 ? -p.x : p.x;
        cover *= Ramp(-extent.x + 2.0 * extent.x * amount - x, pixel);
    } else if (fill == 2) {
        float y = v_Extra.w > 0.5 ? -p.y : p.y;
        cover *= Ramp(-extent.y + 2.0 * extent.y * amount - y, pixel);
    } else if (fill >= 3) {
        // Angle from the origin direction, clockwise (or counter-clockwise), 0..TAU; the two edges of
        // the wedge are ramped by their distance along the arc.
        float angle = atan(p.x, p.y) - v_Extra.w;
        if (fill == 4) angle = -angle;
        angle = mod(angle, TAU);
        float radius = length(p);
        cover *= Ramp((amount * TAU - angle) * radius, pixel) * Ramp(angle * radius, pixel);
    }
    vec4 c = v_Color;
    if (kind == 2) c *= texture(u_Sprite, v_Aux.xy + (p / (2.0 * extent) + 0.5) * v_Aux.zw);
    return vec4(c.rgb, c.a * cover);
}

void main() {
    int kind = int(v_Extra.x + 0.5);
    vec4 c = kind == 1 ? Glyph() : Shape(kind);
    // The mask's edge, a pixel soft like every other edge.
    vec2 pixel = max(fwidth(v_Canvas), vec2(1e-4));
    vec2 inside = min(v_Canvas - v_Clip.xy, v_Clip.zw - v_Canvas) / pixel;
    c.a *= clamp(min(inside.x, inside.y) + 0.5, 0.0, 1.0);
    if (c.a < 0.002) discard;
    o_Color = c;
}
)";

} // namespace engine::ui::shaders
