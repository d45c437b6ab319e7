/*
 * Puts together the GLSL text of the renderer's programs; nothing here calls GL. Variants are made
 * with #define lines written straight after #version, so the preprocessor drops the branches a
 * program does not need. A vertex text and its fragment text meet through the names of their
 * outputs and inputs, so switches that both take, such as shadows, vertex lighting and sky detail,
 * must agree within a pair. The noise functions are shared text pasted in ahead of the code that
 * calls them, which keeps patterns alike between programs.
 */
#include "engine/render/ShaderSources.h"

namespace engine {

namespace {

// Value noise in world space: the pattern a dissolving surface disappears by.
const char* const kNoise = R"(
float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float valueNoise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x), mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x), mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}
)";

}  // namespace

// Skinning wins if both it and instancing are asked for: the instance matrix is then ignored. A
// mat4 attribute fills four locations, 4 to 7, so the bone data starts at 8, and bone indices must
// stay within 0 to 47. The bend comes after the model transform, and everything later (vWorld,
// depth, shadow position) uses the bent point, while normals stay unbent. With _Distance 50, a
// vertex 70 away on the ground and _Curvature.y 0.001, d is 20 and the vertex drops 0.001 * 400 =
// 0.4. Fog needs view space with +Z ahead, since vDepth is view.z.
std::string ShaderSources::worldVertex(bool instanced, bool shadowed, bool skinned, bool vertexLit) {
    // Separate programs for single, instanced and skinned drawing: a per-vertex choice would cost
    // every vertex the instance multiply.
    return std::string("#version 330 core\n#define INSTANCED ") + (instanced ? "1" : "0") + "\n#define SHADOWED " +
           (shadowed ? "1" : "0") + "\n#define SKINNED " + (skinned ? "1" : "0") + "\n#define VERTEX_LIT " +
           (vertexLit ? "1" : "0") + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aInstance;
layout(location = 8) in vec4 aBoneIndex;
layout(location = 9) in vec4 aBoneWeight;
uniform mat4 uModel;
#if SKINNED
uniform mat4 uBones[48];
#endif
uniform mat4 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uLightViewProj;
uniform vec3 uCameraPos;
uniform vec4 _Curvature;
uniform float _Distance;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out float vDepth;
out vec4 vLight;
#if VERTEX_LIT
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform int uAmbientMode;
uniform vec3 uAmbient;
uniform vec3 uSky;
uniform vec3 uEquator;
uniform vec3 uGround;
uniform int uFog;
uniform float uFogStart;
uniform float uFogEnd;
out vec3 vAmbient;
out vec3 vSun;
out float vFog;
#endif

// The world bends away from the camera: beyond _Distance on the ground, each vertex moves by
// _Curvature times the square of the remaining distance.
vec3 bend(vec3 w) {
    float d = max(0.0, length(w.xz - uCameraPos.xz) - _Distance);
    return w - _Curvature.xyz * d * d;
}

void main() {
#if SKINNED
    // The same weighted sum as SkinMath's reference on the CPU.
    mat4 skin = uBones[int(aBoneIndex.x)] * aBoneWeight.x + uBones[int(aBoneIndex.y)] * aBoneWeight.y +
                uBones[int(aBoneIndex.z)] * aBoneWeight.z + uBones[int(aBoneIndex.w)] * aBoneWeight.w;
    vec4 world = uModel * (skin * vec4(aPosition, 1.0));
    vNormal = mat3(uNormalMatrix) * (mat3(skin) * aNormal);
#elif INSTANCED
    vec4 world = uModel * (aInstance * vec4(aPosition, 1.0));
    vNormal = mat3(uNormalMatrix) * (mat3(aInstance) * aNormal);
#else
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = mat3(uNormalMatrix) * aNormal;
#endif
    world.xyz = bend(world.xyz);
    vWorld = world.xyz;
    vColor = aColor;
    vUv = aUv;
    vec4 view = uView * world;
    vDepth = view.z;
#if SHADOWED
    vLight = uLightViewProj * world;
#else
    vLight = vec4(0.0);
#endif
#if VERTEX_LIT
    // The same light as the per-pixel program, taken at the vertex.
    vec3 n = normalize(vNormal);
    vAmbient = uAmbient;
    if (uAmbientMode == 1) vAmbient = n.y >= 0.0 ? mix(uEquator, uSky, n.y) : mix(uEquator, uGround, -n.y);
    vSun = uLightColor * max(dot(n, -uLightDir), 0.0);
    vFog = 1.0;
    if (uFog != 0)
        vFog = uFogEnd > uFogStart ? clamp((uFogEnd - vDepth) / (uFogEnd - uFogStart), 0.0, 1.0)
                                   : (vDepth < uFogEnd ? 1.0 : 0.0);
#endif
    gl_Position = uProjection * view;
}
)";
}

// Only kind 1 skips the light; the fog applies to every kind. Exactly 4 taps gives the four
// lookups, and other positive counts give one. With taps above 0 the vertex program must be a
// shadowed one, or vLight is all zero and the division by its w has no meaning. When dissolving,
// noise at or above uProgress is discarded: at 0.5, a pattern of 0.6 is gone, 0.47 shows the edge
// colour and 0.3 is plain surface. The factor 0.999 keeps the pattern below 1, so progress 1
// leaves the surface whole, and the edge is switched off there.
std::string ShaderSources::worldFragment(int kind, bool textured, int shadowTaps, bool vertexLit) {
    // One program per material kind: only the dissolving one discards, so the others keep
    // early depth rejection.
    const std::string defines = "#define KIND " + std::to_string(kind) + "\n#define TEXTURED " +
                                (textured ? "1" : "0") + "\n#define SHADOWED " + (shadowTaps > 0 ? "1" : "0") +
                                "\n#define SHADOW_TAPS " + std::to_string(shadowTaps) + "\n#define VERTEX_LIT " +
                                (vertexLit ? "1" : "0") + "\n";
    // Points outside the shadow map count as lit, and the bias keeps a surface from shadowing
    // itself. With a shadow distance of 100 the fade starts at 80, is half done at 90 and leaves
    // full light from 100 on. Shadow takes away sun only, never ambient: at strength 0.6 a fully
    // shadowed point keeps 0.4 of its sun. The emission is added after the light, so a dissolving
    // edge glows in shadow too, but before the fog, which still covers it. The grain weights add
    // up to 1, so with uDetail 0.2 a grain of 0.75 scales the colour by 1.1.
    return "#version 330 core\n" + defines + R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in float vDepth;
in vec4 vLight;
#if VERTEX_LIT
in vec3 vAmbient;
in vec3 vSun;
in float vFog;
#endif
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec2 uTextureScale;
uniform float uProgress;
uniform float uDetail;
uniform vec4 uEdgeColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform int uAmbientMode;
uniform vec3 uAmbient;
uniform vec3 uSky;
uniform vec3 uEquator;
uniform vec3 uGround;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uShadowBias;
uniform float uShadowDistance;
uniform vec3 uCameraPos;

)" + std::string(kNoise) +
           R"(// 1 lit, 0 in shadow; filtered taps soften the edge and it fades out toward the shadow distance.
float sunVisibility() {
#if SHADOWED
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float z = p.z - uShadowBias;
#if SHADOW_TAPS == 4
    // Four filtered taps half a texel apart: a softer edge for the price of four lookups.
    float lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, z))
                      + texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, z))
                      + texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, z))
                      + texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, z)));
#else
    // One lookup: the map's linear filter compares four texels and blends them.
    float lit = texture(uShadowMap, vec3(p.xy, z));
#endif
    // By distance, not depth: the renderer leaves out the lookups for whatever is wholly beyond it.
    float fade = clamp((length(vWorld - uCameraPos) - uShadowDistance * 0.8) / (uShadowDistance * 0.2), 0.0, 1.0);
    return mix(lit, 1.0, fade);
#else
    return 1.0;
#endif
}

void main() {
    vec4 albedo = uColor * vColor;
#if TEXTURED
    albedo *= texture(uTexture, vUv * uTextureScale);
#endif
    vec3 emission = vec3(0.0);
#if KIND == 3
    // Grain over the ground at three sizes, in world space, so it needs no texture coordinates.
    float grain = valueNoise(vWorld * 0.35) * 0.5 + valueNoise(vWorld * 1.6) * 0.3 + valueNoise(vWorld * 6.0) * 0.2;
    albedo.rgb *= mix(1.0 - uDetail, 1.0 + uDetail, grain);
#endif
#if KIND == 2
    float pattern = valueNoise(vWorld * 3.0) * 0.999;
    if (pattern >= uProgress) discard;
    if (uProgress < 1.0 && pattern > uProgress - 0.06) emission = uEdgeColor.rgb;
    // A see-through dissolving surface fades out within a few metres of the eye, so a gate the
    // camera passes through never covers the view.
    albedo.a *= clamp((vDepth - 2.0) / 8.0, 0.0, 1.0);
#endif
    vec3 color;
#if KIND == 1
    color = albedo.rgb;
#elif VERTEX_LIT
    color = albedo.rgb * (vAmbient + vSun * mix(1.0, sunVisibility(), uShadowStrength));
#else
    {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 ambient = uAmbient;
        if (uAmbientMode == 1)
            ambient = n.y >= 0.0 ? mix(uEquator, uSky, n.y) : mix(uEquator, uGround, -n.y);
        float ndl = max(dot(n, -uLightDir), 0.0);
        float sun = ndl > 0.0 ? mix(1.0, sunVisibility(), uShadowStrength) : 1.0;
        color = albedo.rgb * (ambient + uLightColor * ndl * sun);
    }
#endif
    color += emission;
#if VERTEX_LIT
    if (uFog != 0) color = mix(uFogColor, color, vFog);
#else
    if (uFog != 0) {
        float f = uFogEnd > uFogStart ? clamp((uFogEnd - vDepth) / (uFogEnd - uFogStart), 0.0, 1.0)
                                      : (vDepth < uFogEnd ? 1.0 : 0.0);
        color = mix(uFogColor, color, f);
    }
#endif
    fragColor = vec4(color, albedo.a);
}
)";
}

// The dissolving variant needs a vertex program that writes vWorld. Its noise scale of 3.0 and its
// 0.999 must stay equal to those of kind 2 in worldFragment, or the holes in the shadow no longer
// match the holes in the surface.
std::string ShaderSources::depthFragment(bool dissolve) {
    // An empty main is enough for a solid caster, because the rasteriser writes the depth by
    // itself.
    if (!dissolve) return "#version 330 core\nvoid main() {}\n";
    // The holes of a dissolving surface let the light through, as they let the eye through.
    return std::string(R"(#version 330 core
in vec3 vWorld;
uniform float uProgress;
)") + kNoise +
           R"(
void main() {
    if (valueNoise(vWorld * 3.0) * 0.999 >= uProgress) discard;
}
)";
}

const char* ShaderSources::fullscreenVertex() {
    // Draws without vertex attributes, from three vertices. Numbers 0, 1 and 2 give p as (0,0),
    // (2,0) and (0,2), so the corners land at (-1,-1), (3,-1) and (-1,3): one triangle that covers
    // the whole view, with vUv running from 0 to 1 over the visible part.
    return R"(#version 330 core
out vec2 vUv;
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    vNdc = p * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";
}

namespace {

// Value noise on a plane and a few octaves of it, shared by the sky's programs.
const char* const kSkyNoise = R"(
float hash2(vec2 p) {
    p = fract(p * vec2(0.1031, 0.1030));
    p += dot(p, p.yx + 33.33);
    return fract((p.x + p.y) * p.x);
}
float noise2(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash2(i), hash2(i + vec2(1, 0)), f.x), mix(hash2(i + vec2(0, 1)), hash2(i + vec2(1, 1)), f.x), f.y);
}
float fbm(vec2 p, int octaves) {
    float sum = 0.0, amplitude = 0.5, total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += noise2(p) * amplitude;
        total += amplitude;
        p = mat2(1.6, 1.2, -1.2, 1.6) * p + 17.3;
        amplitude *= 0.5;
    }
    return sum / total;
}
)";

}  // namespace

// Corners are numbered row by row, columns + 1 to a row, and the index buffer must follow that.
// With 4 columns and 2 rows, vertex 7 is column 2 of row 1, the middle of the view. Both counts
// must be above 0, as they divide. The unprojected point serves as a direction, so the matrix must
// leave out the camera's position. Depth comes out as exactly 1, so the depth test has to accept a
// value equal to a cleared buffer. Adding 0.12 keeps the cloud coordinates finite at the horizon,
// where the fade hides them.
std::string ShaderSources::skyVertex(bool detailed, int columns, int rows) {
    // A grid of columns x rows cells over the whole view at the far plane, whose corners are made
    // from the vertex number alone (only the cells' corner numbers are in a buffer): drawn after
    // the opaque surfaces, it fills only what they left. Every corner is on screen, so none is
    // worked out in vain. The gradient and, unless `detailed`, the clouds are worked out per
    // corner, so a pixel of sky costs one interpolated colour.
    return std::string("#version 330 core\n#define DETAILED ") + (detailed ? "1" : "0") +
           "\nconst int kColumns = " + std::to_string(columns) + ";\nconst int kRows = " + std::to_string(rows) + ";" +
           R"(
uniform mat4 uInverseViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uCloudCover;
uniform float uCloudScale;
uniform vec3 uCloudColor;
uniform vec3 uCloudShade;
out vec3 vColor;
#if DETAILED
out vec2 vCloudAt;
out float vCloudFade;
#endif
)" + kSkyNoise +
           R"(
vec3 gradient(float y) {
    return y >= 0.0 ? mix(uHorizon, uTop, sqrt(min(y, 1.0))) : mix(uHorizon, uBottom, sqrt(min(-y, 1.0)));
}
// How much cloud covers a point of the cloud plane, and its colour.
vec4 cloud(vec2 at, int octaves) {
    float n = fbm(at, octaves);
    float density = smoothstep(1.0 - uCloudCover * 1.3, 1.3 - uCloudCover * 1.3, n);
    float light = smoothstep(0.3, 0.8, fbm(at * 1.7 + 5.1, 2));
    return vec4(mix(uCloudShade, uCloudColor, light), density);
}
void main() {
    vec2 p = vec2(float(gl_VertexID % (kColumns + 1)) / float(kColumns),
                  float(gl_VertexID / (kColumns + 1)) / float(kRows)) * 2.0 - 1.0;
    vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w);
    gl_Position = vec4(p, 1.0, 1.0);
    vColor = gradient(d.y);
    // The cloud plane seen from below: nearer the horizon the clouds lie farther and thinner.
    vec2 at = d.xz / (max(d.y, 0.0) + 0.12) * uCloudScale;
    float fade = uCloudCover > 0.0 ? smoothstep(0.0, 0.25, d.y) : 0.0;
#if DETAILED
    vCloudAt = at;
    vCloudFade = fade;
#else
    if (fade > 0.0) {
        vec4 c = cloud(at, 3);
        vColor = mix(vColor, c.rgb, c.a * fade);
    }
#endif
}
)";
}

// The density and light formulas repeat cloud() in skyVertex, with five octaves instead of three,
// so a change to one belongs in both. Without detail only vColor is read, which is the one output
// rangeVertex has, so the range can pair only with that variant.
std::string ShaderSources::skyFragment(bool detailed) {
    return std::string("#version 330 core\n#define DETAILED ") + (detailed ? "1" : "0") + R"(
in vec3 vColor;
#if DETAILED
in vec2 vCloudAt;
in float vCloudFade;
uniform float uCloudCover;
uniform vec3 uCloudColor;
uniform vec3 uCloudShade;
#endif
out vec4 fragColor;
)" + (detailed ? kSkyNoise : "") +
           R"(
void main() {
    vec3 c = vColor;
#if DETAILED
    if (vCloudFade > 0.0) {
        float n = fbm(vCloudAt, 5);
        float density = smoothstep(1.0 - uCloudCover * 1.3, 1.3 - uCloudCover * 1.3, n);
        float light = smoothstep(0.3, 0.8, fbm(vCloudAt * 1.7 + 5.1, 2));
        c = mix(c, mix(uCloudShade, uCloudColor, light), density * vCloudFade);
    }
#endif
    fragColor = vec4(c, 1.0);
}
)";
}

// Vertices come in threes, one column from the horizon up: number 181 is row 1 of column 60, a
// quarter of the way round. Closing the band takes 241 columns, 723 vertices, the last column
// falling on the first. uHeight is an angle in radians and must not be 0, since top is divided by
// it; skyline is capped at 1, so no top exceeds it. uRoughness is the radius of the circle read
// from the noise, so a larger one gives more bumps. As in the sky, the matrix must carry no camera
// position, and xyww puts the depth at 1.
std::string ShaderSources::rangeVertex() {
    // A band of hills or mountains right round the horizon, kSegments wide, from the vertex number
    // alone (as the sky's): each segment is two cells, from the horizon in the sky's horizon colour
    // (below it the sky is the fog's colour, so where the bent-away ground leaves gaps they stay
    // fog) up to a middle row (mostly haze) and on to the skyline (the range's colour, its summit
    // colour on the highest tops). Nothing is drawn below the horizon, where the land mostly is. The skyline is
    // noise read round a circle, so it closes on itself.
    return std::string("#version 330 core\n") + R"(
uniform mat4 uViewProj;
uniform vec3 uHorizon;
uniform vec3 uColor;
uniform vec3 uSummit;
uniform float uHeight;
uniform float uHaze;
uniform float uSeed;
uniform float uRoughness;
uniform int uShape;
const int kSegments = 240;
out vec3 vColor;
)" + kSkyNoise +
           R"(
float skyline(float around) {
    vec2 p = vec2(cos(around), sin(around)) * uRoughness + uSeed;
    float n = fbm(p, 4);
    if (uShape == 1) {
        // Peaks: ridged noise, sharp tops over broad feet.
        float r = 1.0 - abs(noise2(p * 1.3) * 2.0 - 1.0);
        return 0.25 + 0.75 * (r * r * 0.7 + n * 0.5);
    }
    if (uShape == 2) {
        // Mesas: steep-sided tables with flat tops, low ground between them.
        float t = smoothstep(0.5, 0.56, n);
        return 0.2 + 0.15 * noise2(p * 4.0) + t * (0.6 + 0.1 * noise2(p * 0.5 + 3.0));
    }
    return 0.3 + 0.9 * n * n;
}
void main() {
    int dy = gl_VertexID % 3;
    float around = float(gl_VertexID / 3) / float(kSegments) * 6.2831853;
    float top = uHeight * min(skyline(around), 1.0);
    float elevation = dy == 0 ? 0.0 : dy == 1 ? top * 0.5 : top;
    vec3 d = vec3(cos(elevation) * cos(around), sin(elevation), cos(elevation) * sin(around));
    // On the far plane, as the dome: the land drawn before, however far, stays in front of it.
    gl_Position = (uViewProj * vec4(d, 1.0)).xyww;
    vec3 body = mix(uColor, uHorizon, uHaze);
    vec3 summit = mix(uSummit, uHorizon, uHaze * 0.7);
    // Thick haze over the lower half, so the land's own skyline, lost in the fog, cuts it unseen.
    vColor = dy == 0 ? uHorizon : dy == 1 ? mix(body, uHorizon, 0.75) : mix(body, summit, smoothstep(0.3, 0.9, top / uHeight));
}
)";
}

// The body is pasted inside main, so it can hold statements but no functions, and it has to write
// fragColor itself. The closing brace follows it directly: a body that ends in a line comment
// needs its own newline. vUv is the one fullscreenVertex puts out.
std::string ShaderSources::postFragment(const std::string& body) {
    return std::string(R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uSource;
uniform float uAmount;
void main() {
)") + body +
           "}\n";
}

// Positions arrive in world space, so there is no model matrix. The bend must stay the same as in
// worldVertex, or distant particles would part from the ground they belong to.
const char* ShaderSources::particleVertex() {
    return R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uCameraPos;
uniform vec4 _Curvature;
uniform float _Distance;
out vec4 vColor;
out vec2 vUv;
out float vDepth;
void main() {
    vec3 w = aPosition;
    float d = max(0.0, length(w.xz - uCameraPos.xz) - _Distance);
    w -= _Curvature.xyz * d * d;
    vec4 view = uView * vec4(w, 1.0);
    vDepth = view.z;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uProjection * view;
}
)";
}

// The quad's uv make a soft disc: r is 0 at the centre and 1 at the middle of a side, with full
// alpha up to 0.5, half at 0.75 and none from 1 on. Additive particles fade out in fog by their
// alpha, because mixing in the fog colour would add its light to the picture a second time; the
// others take on the fog colour and keep their alpha.
const char* ShaderSources::particleFragment() {
    return R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
in float vDepth;
out vec4 fragColor;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform int uAdditive;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    float alpha = vColor.a * (1.0 - smoothstep(0.5, 1.0, r));
    if (alpha <= 0.002) discard;
    vec3 c = vColor.rgb;
    if (uFog != 0) {
        float f = uFogEnd > uFogStart ? clamp((uFogEnd - vDepth) / (uFogEnd - uFogStart), 0.0, 1.0) : 1.0;
        if (uAdditive != 0) alpha *= f;
        else c = mix(uFogColor, c, f);
    }
    fragColor = vec4(c, alpha);
}
)";
}

// Takes pixels with the origin at the top left and y downward, hence the flipped y. On a 1280 x
// 720 screen the point (320, 180) becomes (-0.5, 0.5). uScreen must be set and not zero before
// drawing. Colour sits at location 1 here, where the world programs have the normal.
const char* ShaderSources::overlayVertex() {
    return R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
}

const char* ShaderSources::overlayFragment() {
    return R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";
}

}  // namespace engine
