/*
 * Draws a world through OpenGL ES 3, once per camera. Render picks the world's cameras from
 * RenderRegistry and sorts them by depth, GatherLighting reads the light and fog they share, and
 * RenderCamera clears, culls, sorts and draws for each. Opaque meshes go first; transparent
 * meshes, particles and labels follow in one list, with the particle and label vertices built on
 * the CPU by FillTransparentBuffers. All GL objects and reusable lists live in Impl, so Initialize
 * has to succeed with a current context before anything is drawn. ReadPixels and WriteScreenshot
 * rely on the size stored by the last Render.
 */
#include "engine/render/Renderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"
#include "engine/render/TextLabel3D.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace Engine {
namespace {

// ---- shaders -----------------------------------------------------------------------------------

constexpr const char* kFogChunk = R"(
uniform vec3 u_CameraPosition;
uniform vec3 u_FogColor;
uniform vec3 u_Fog;  // start, end, on (1) or off (0)
vec3 ApplyFog(vec3 color, vec3 worldPosition) {
    if (u_Fog.z < 0.5) return color;
    float d = distance(worldPosition, u_CameraPosition);
    float visible = clamp((u_Fog.y - d) / max(u_Fog.y - u_Fog.x, 1e-4), 0.0, 1.0);
    return mix(u_FogColor, color, visible);
}
)";

// The world position is passed on because fog is computed per fragment from its distance to the
// camera. The normal is left at whatever length the matrix gives it; the fragment shader
// normalises it after interpolation.
constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
uniform mat4 u_Model;
uniform mat3 u_NormalMatrix;
uniform mat4 u_ViewProjection;
out vec3 v_WorldPosition;
out vec3 v_Normal;
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPosition = world.xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    gl_Position = u_ViewProjection * world;
}
)";

// Has no #version line of its own, because LinkProgram puts the header and the fog function in
// front. A surface facing the light squarely gets ambient plus the full light colour; one turned
// 90 degrees or more away gets ambient alone. Unlit materials skip the lighting but still receive
// fog.
constexpr const char* kMeshFragment = R"(
in vec3 v_WorldPosition;
in vec3 v_Normal;
uniform vec4 u_Color;
uniform int u_Lit;
uniform vec3 u_LightDirection;  // the way the light travels
uniform vec3 u_LightColor;      // colour x intensity
uniform vec3 u_Ambient;
out vec4 o_Color;
void main() {
    vec3 color = u_Color.rgb;
    if (u_Lit == 1) {
        vec3 n = normalize(v_Normal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -u_LightDirection), 0.0);
        color *= u_Ambient + u_LightColor * diffuse;
    }
    o_Color = vec4(ApplyFog(color, v_WorldPosition), u_Color.a);
}
)";

// Builds a square that faces the camera by moving the centre along the camera's right and up axes.
// Corners run from -0.5 to 0.5, so a size of 2 gives a square 2 world units wide. v_Corner is
// doubled to -1..1 for the disc test in the fragment shader.
constexpr const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 a_Corner;        // -0.5..0.5
layout(location = 1) in vec4 a_CenterAndSize; // world position, size
layout(location = 2) in vec4 a_Color;
uniform mat4 u_ViewProjection;
uniform vec3 u_CameraRight;
uniform vec3 u_CameraUp;
out vec2 v_Corner;
out vec4 v_Color;
out vec3 v_WorldPosition;
void main() {
    vec3 world = a_CenterAndSize.xyz + (u_CameraRight * a_Corner.x + u_CameraUp * a_Corner.y) * a_CenterAndSize.w;
    v_Corner = a_Corner * 2.0;
    v_Color = a_Color;
    v_WorldPosition = world;
    gl_Position = u_ViewProjection * vec4(world, 1.0);
}
)";

// Cuts a soft disc out of the square. Up to radius 0.55 the alpha is the particle's own, then it
// falls smoothly to 0 at radius 1; the square's corners, at about 1.41, are discarded.
constexpr const char* kParticleFragment = R"(
in vec2 v_Corner;
in vec4 v_Color;
in vec3 v_WorldPosition;
out vec4 o_Color;
void main() {
    float r = length(v_Corner);
    float alpha = (1.0 - smoothstep(0.55, 1.0, r)) * v_Color.a;
    if (alpha <= 0.0) discard;
    o_Color = vec4(ApplyFog(v_Color.rgb, v_WorldPosition), alpha);
}
)";

// Has no model matrix: FillTransparentBuffers has already moved the vertices to world space, which
// lets labels with different transforms share one buffer.
constexpr const char* kTextVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;  // world
layout(location = 1) in vec2 a_Uv;
uniform mat4 u_ViewProjection;
out vec2 v_Uv;
out vec3 v_WorldPosition;
void main() {
    v_Uv = a_Uv;
    v_WorldPosition = a_Position;
    gl_Position = u_ViewProjection * vec4(a_Position, 1.0);
}
)";

// The atlas has one channel, so red serves as the glyph's coverage and scales the label's alpha.
// Fog changes the colour but not the alpha.
constexpr const char* kTextFragment = R"(
in vec2 v_Uv;
in vec3 v_WorldPosition;
uniform sampler2D u_Atlas;
uniform vec4 u_Color;
out vec4 o_Color;
void main() {
    float alpha = texture(u_Atlas, v_Uv).r * u_Color.a;
    if (alpha <= 0.0) discard;
    o_Color = vec4(ApplyFog(u_Color.rgb, v_WorldPosition), alpha);
}
)";

// GLSL ES wants #version ahead of all other code, and fragment shaders have no default precision
// for float, so this text must come before the fog chunk and the body.
constexpr const char* kFragmentHeader = "#version 300 es\nprecision highp float;\n";

// Returns 0 after logging the driver's message, with the failed shader already deleted. On success
// the caller owns the shader.
GLuint CompileShader(GLenum type, const std::string& source, const char* name) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(fmt::format("The {} shader of the renderer did not compile: {}", name, log));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns a linked program owned by the caller, or 0 on failure with nothing left allocated. The
// vertex text is used as given, while the fragment text is assembled here.
GLuint LinkProgram(const char* vertex, const char* fragmentBody, const char* name) {
    // The fog chunk precedes the body because GLSL needs ApplyFog declared before it is called.
    const std::string fragment = std::string(kFragmentHeader) + kFogChunk + fragmentBody;
    GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, name);
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, name);
    // Both shaders are compiled before this test, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // While attached, a shader is just marked for deletion; GL frees it together with the program,
    // so the program needs no separate shader handles.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error(fmt::format("The {} shader program of the renderer did not link: {}", name, log));
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// The uniforms every program has (fog, camera) and the per-program ones.
struct Program {
    GLuint id = 0;
    // GL ignores a write to location -1. One struct can therefore serve all three programs, though
    // none of them has every uniform listed here.
    GLint viewProjection = -1, cameraPosition = -1, fogColor = -1, fog = -1;
    GLint model = -1, normalMatrix = -1, color = -1, lit = -1, lightDirection = -1, lightColor = -1, ambient = -1;
    GLint cameraRight = -1, cameraUp = -1, atlas = -1;

    // Needs a successfully linked program in id. Names the program lacks, or that the linker
    // dropped as unused, come back as -1.
    void Locate() {
        viewProjection = glGetUniformLocation(id, "u_ViewProjection");
        cameraPosition = glGetUniformLocation(id, "u_CameraPosition");
        fogColor = glGetUniformLocation(id, "u_FogColor");
        fog = glGetUniformLocation(id, "u_Fog");
        model = glGetUniformLocation(id, "u_Model");
        normalMatrix = glGetUniformLocation(id, "u_NormalMatrix");
        color = glGetUniformLocation(id, "u_Color");
        lit = glGetUniformLocation(id, "u_Lit");
        lightDirection = glGetUniformLocation(id, "u_LightDirection");
        lightColor = glGetUniformLocation(id, "u_LightColor");
        ambient = glGetUniformLocation(id, "u_Ambient");
        cameraRight = glGetUniformLocation(id, "u_CameraRight");
        cameraUp = glGetUniformLocation(id, "u_CameraUp");
        atlas = glGetUniformLocation(id, "u_Atlas");
    }
};

// The vertex array remembers the attribute layout and the index buffer, so drawing needs just vao
// and indexCount; the buffer names are kept for deletion.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

enum class ItemKind : uint8_t { Mesh, Particles, Text };

// One entry of a camera's draw lists. The kind decides which class the component pointer is cast
// to, so the two must agree. Nothing here owns the component.
struct DrawItem {
    glm::mat4 model;
    float distance;   // squared, from the camera
    int64_t order;    // instance id: a fixed tie-break, so frames repeat exactly
    ItemKind kind;
    Component* component;
    // Both stay 0 until FillTransparentBuffers runs after sorting; meshes don't use them.
    int first = 0;    // particles: first instance; text: first vertex
    int count = 0;
};

// A point p is on the inner side when dot(normal, p) + d is zero or more.
struct Plane {
    glm::vec3 normal;
    float d;
};

// The six planes of a view-projection's clip volume, pointing inwards (Gribb and Hartmann).
std::array<Plane, 6> FrustumPlanes(const glm::mat4& m) {
    // glm indexes by column first, so a row has to be collected across the four columns.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // GL keeps a clip position when -w <= x <= w, and likewise for y and z. Each inequality
    // becomes a sum or difference of rows: x >= -w gives row3 + row0, x <= w gives row3 - row0.
    const glm::vec4 raw[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    std::array<Plane, 6> planes;
    for (size_t i = 0; i < 6; ++i) {
        const glm::vec3 n(raw[i]);
        const float len = glm::length(n);
        // Dividing by the normal's length makes d a distance in world units. A normal of zero
        // length is divided by 1 instead, to avoid dividing by zero.
        planes[i] = {n / (len > 0 ? len : 1.0f), raw[i].w / (len > 0 ? len : 1.0f)};
    }
    return planes;
}

// Rejects a box once it lies wholly outside one plane. A box near a corner of the volume can be
// outside it yet cross every plane's inner side; it is then kept, which costs a draw but loses
// nothing visible.
bool Visible(const std::array<Plane, 6>& planes, const Bounds& b) {
    for (const Plane& p : planes) {
        // This is the box's reach along the plane normal. With extents (1, 2, 3) and normal (0, 1,
        // 0), r is 2: a centre 1.5 outside gives -1.5 + 2 = 0.5 and is kept, a centre 3 outside
        // gives -1 and is culled.
        const float r = b.extents.x * std::fabs(p.normal.x) + b.extents.y * std::fabs(p.normal.y) +
                        b.extents.z * std::fabs(p.normal.z);
        const float s = glm::dot(p.normal, glm::vec3(b.center)) + p.d;
        if (s + r < 0) return false;
    }
    return true;
}

// Each layer is one bit of the mask: mask 8 shows layer 3, since 8 >> 3 is 1. The cast makes the
// shift unsigned, and the layer must be 0 to 31 for the shift to be defined.
bool OnLayer(const Component& c, int mask) { return (static_cast<uint32_t>(mask) >> c.GetSceneObject().GetLayer()) & 1u; }

// Squared distances sort in the same order as real ones, without a square root per item.
float SquaredDistance(const Vector3& a, const Vector3& b) { return Vector3(a - b).SqrMagnitude(); }

void Uniform(GLint location, const Color& c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

}  // namespace

// Holds the GL objects, which last from Initialize to destruction, and the frame's working data,
// which Render and its helpers overwrite. Member functions pass results to each other through
// these fields.
struct Renderer::Impl {
    bool initialized = false;
    bool warnedUninitialized = false;
    int frameWidth = 0, frameHeight = 0;
    RenderStats stats;

    Program meshProgram, particleProgram, textProgram;
    // Indexed by the PrimitiveMesh value, in the order UploadMeshes fills it.
    std::array<GpuMesh, kPrimitiveMeshCount> meshes{};
    GLuint particleVao = 0, particleCornerVbo = 0, particleInstanceVbo = 0;
    GLuint textVao = 0, textVbo = 0, atlasTexture = 0;
    // Bytes currently allocated in the two streaming GL buffers, not bytes in use. They grow in
    // FillTransparentBuffers and are not reduced.
    size_t particleBufferBytes = 0, textBufferBytes = 0;
    Font font;

    // Per-frame storage, kept between frames so that a steady scene allocates nothing.
    std::vector<Camera*> cameras;
    // Rebuilt for every camera, as culling and distances depend on the view.
    std::vector<DrawItem> opaque, transparent;
    std::vector<float> particleData;  // 8 floats per particle: position, size, colour
    std::vector<float> textData;      // 5 floats per vertex: position, uv

    // The frame's lighting.
    Vector3 lightDirection = Vector3(0, -1, 0);
    Color lightColor = Color(0, 0, 0, 1);
    Color ambient = Color(0.35f, 0.38f, 0.45f, 1.0f);
    bool fogOn = false;
    Color fogColor;
    float fogStart = 0, fogEnd = 300;

    // Needs the GL context to be current still. The flag is set as the last step of Initialize, so
    // without a successful start no GL call is made. GL ignores the name 0, which atlasTexture
    // keeps if the font did not load.
    ~Impl() {
        if (!initialized) return;
        for (GpuMesh& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        glDeleteVertexArrays(1, &particleVao);
        glDeleteBuffers(1, &particleCornerVbo);
        glDeleteBuffers(1, &particleInstanceVbo);
        glDeleteVertexArrays(1, &textVao);
        glDeleteBuffers(1, &textVbo);
        glDeleteTextures(1, &atlasTexture);
        glDeleteProgram(meshProgram.id);
        glDeleteProgram(particleProgram.id);
        glDeleteProgram(textProgram.id);
    }

    bool Initialize(const std::string& fontPath);
    void UploadMeshes();
    void UploadFont(const std::string& fontPath);
    void GatherLighting(const World& world);
    void RenderCamera(const World& world, Camera& camera);
    void SetSharedUniforms(const Program& p, const glm::mat4& viewProjection, const Vector3& cameraPosition);
    void FillTransparentBuffers();
    void DrawMesh(const DrawItem& item);
};

bool Renderer::Impl::Initialize(const std::string& fontPath) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Compares the first 11 characters, the length of "OpenGL ES 3", so any 3.x version passes.
    // glGetString returns null when no context is current.
    if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
        Log::Error(fmt::format("The renderer needs an OpenGL ES 3 context; the current one is \"{}\".",
                               version ? version : "none"));
        return false;
    }
    meshProgram.id = LinkProgram(kMeshVertex, kMeshFragment, "mesh");
    particleProgram.id = LinkProgram(kParticleVertex, kParticleFragment, "particle");
    textProgram.id = LinkProgram(kTextVertex, kTextFragment, "text");
    // A partial set is dropped whole; deleting program 0 does nothing. Since buffers are created
    // after this point, a failure leaves no GL objects behind and Initialize can be tried again.
    if (!meshProgram.id || !particleProgram.id || !textProgram.id) {
        glDeleteProgram(meshProgram.id);
        glDeleteProgram(particleProgram.id);
        glDeleteProgram(textProgram.id);
        meshProgram.id = particleProgram.id = textProgram.id = 0;
        return false;
    }
    meshProgram.Locate();
    particleProgram.Locate();
    textProgram.Locate();
    UploadMeshes();

    // Particles: one corner strip shared by all, one instance buffer refilled each frame.
    static const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    // The corners are ordered for a triangle strip: bottom left, bottom right, top left, top
    // right. Attributes 1 and 2 are enabled here without a pointer, because their offset differs
    // per particle system and is set just before each draw.
    glGenVertexArrays(1, &particleVao);
    glBindVertexArray(particleVao);
    glGenBuffers(1, &particleCornerVbo);
    glBindBuffer(GL_ARRAY_BUFFER, particleCornerVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &particleInstanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // A divisor of 1 advances these attributes once per instance, so all four corners of a square
    // read the same centre, size and colour.
    glVertexAttribDivisor(1, 1);
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &textVao);
    glBindVertexArray(textVao);
    glGenBuffers(1, &textVbo);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // Each vertex takes 20 bytes: a position of three floats, then uv from byte 12. The pointer
    // calls record the buffer bound at that moment, so textVbo must be bound first.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    // A font that fails to load does not fail the start: meshes and particles still draw, and
    // RenderCamera skips labels.
    UploadFont(fontPath);
    initialized = true;
    return true;
}

// Uploads every built-in mesh once; the data is not changed afterwards.
void Renderer::Impl::UploadMeshes() {
    for (int i = 0; i < kPrimitiveMeshCount; ++i) {
        const MeshData& data = GetPrimitiveMesh(static_cast<PrimitiveMesh>(i));
        GpuMesh& m = meshes[static_cast<size_t>(i)];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        // The index buffer binding is stored in the bound vertex array, so this must come after
        // glBindVertexArray; DrawMesh depends on it. The 16-bit indices match the
        // GL_UNSIGNED_SHORT used there.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        m.indexCount = static_cast<GLsizei>(data.indices.size());
    }
    glBindVertexArray(0);
}

void Renderer::Impl::UploadFont(const std::string& fontPath) {
    if (!font.Load(fontPath)) return;
    glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    // The atlas has one byte per pixel. By default GL expects rows to start on multiples of 4
    // bytes, which would skew an atlas whose width is not such a multiple.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.AtlasSize(), font.AtlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.AtlasPixels().data());
    // The minifying filter below reads mip levels, and a texture without its full set of levels
    // would not sample correctly.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Takes the first enabled directional light and the first enabled render settings of this world,
// and ignores later ones. The fields are reset first, since they still hold the values of the last
// rendered frame, perhaps from another world.
void Renderer::Impl::GatherLighting(const World& world) {
    const RenderRegistry& registry = RenderRegistry::Instance();
    // Without a directional light the colour stays black, so lit meshes show ambient light alone.
    lightColor = Color(0, 0, 0, 1);
    lightDirection = Vector3(0, -1, 0);
    for (const Light* light : registry.lights.Items()) {
        if (light->GetWorld() != &world || light->GetLightType() != LightType::Directional) continue;
        lightColor = light->GetColor() * light->GetIntensity();
        // The shader uses the dot product as a cosine, which needs a direction of unit length.
        lightDirection = light->Direction().Normalized();
        break;
    }
    ambient = Color(0.35f, 0.38f, 0.45f, 1.0f);
    // With fog off the shader returns before using colour or range, so those three need no reset.
    fogOn = false;
    for (const RenderSettings* s : registry.renderSettings.Items()) {
        if (s->GetWorld() != &world) continue;
        ambient = s->GetAmbientColor();
        fogOn = s->IsFogEnabled();
        fogColor = s->GetFogColor();
        fogStart = s->GetFogStart();
        fogEnd = s->GetFogEnd();
        break;
    }
}

// Leaves the program in use. glUniform calls write to the current program, so callers set their
// own uniforms right after this call.
void Renderer::Impl::SetSharedUniforms(const Program& p, const glm::mat4& viewProjection, const Vector3& cameraPosition) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(p.cameraPosition, cameraPosition.x, cameraPosition.y, cameraPosition.z);
    glUniform3f(p.fogColor, fogColor.r, fogColor.g, fogColor.b);
    // Start and end are distances from the camera. With 0 and 300, a point 150 away keeps half its
    // own colour and takes half from the fog.
    glUniform3f(p.fog, fogStart, fogEnd, fogOn ? 1.0f : 0.0f);
}

// Expects meshProgram in use with its shared and light uniforms set. Serves both passes and sets
// just what differs per mesh; it leaves the mesh's vertex array bound.
void Renderer::Impl::DrawMesh(const DrawItem& item) {
    const auto& renderer = static_cast<const MeshRenderer&>(*item.component);
    const Material& material = renderer.GetMaterial();
    // Keeps normals perpendicular under uneven scale. With scale (2, 1, 1) positions stretch by 2
    // along x, while the normal's x is multiplied by 0.5.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
    glUniformMatrix4fv(meshProgram.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(meshProgram.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    Uniform(meshProgram.color, material.m_Color);
    glUniform1i(meshProgram.lit, material.m_Lit ? 1 : 0);
    // The mesh value indexes an array, so a value outside the range is pulled to the first or last
    // mesh.
    const GpuMesh& mesh = meshes[static_cast<size_t>(std::clamp(static_cast<int>(renderer.GetMesh()), 0, kPrimitiveMeshCount - 1))];
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
    ++stats.drawCalls;
    ++stats.meshes;
}

// Particles and text go to one buffer each for the whole camera pass, in drawing order.
void Renderer::Impl::FillTransparentBuffers() {
    // Clearing keeps the vectors' capacity, so later frames of similar size need no new memory.
    particleData.clear();
    textData.clear();
    for (DrawItem& item : transparent) {
        if (item.kind == ItemKind::Particles) {
            auto& system = static_cast<ParticleSystem&>(*item.component);
            const glm::mat4 toWorld = system.SimulationToWorld();
            const bool local = system.Main().m_SimulationSpace == ParticleSimulationSpace::Local;
            // Counted in particles, not floats. Systems of 10 and 5 particles in drawing order get
            // first 0, count 10 and first 10, count 5.
            item.first = static_cast<int>(particleData.size() / 8);
            for (const Particle& p : system.Particles()) {
                Vector3 w = p.position;
                // The shader expects world positions, so particles simulated in local space are
                // converted here; the others already are in world space.
                if (local) {
                    const glm::vec4 v = toWorld * glm::vec4(p.position.x, p.position.y, p.position.z, 1.0f);
                    w = Vector3(v.x, v.y, v.z);
                }
                const Color c = system.ColorOf(p);
                // This order has to match attributes 1 and 2 in RenderCamera: four floats of
                // centre and size, then four of colour.
                const float values[8] = {w.x, w.y, w.z, system.SizeOf(p), c.r, c.g, c.b, c.a};
                particleData.insert(particleData.end(), values, values + 8);
            }
            item.count = static_cast<int>(particleData.size() / 8) - item.first;
        } else if (item.kind == ItemKind::Text) {
            auto& label = static_cast<TextLabel3D&>(*item.component);
            const std::vector<GlyphQuad>& glyphs = label.Glyphs(font);
            const float size = label.GetFontSize();
            const glm::mat4 m = item.model;
            item.first = static_cast<int>(textData.size() / 5);
            // Each glyph adds six vertices, so 5 glyphs give 30 vertices and 150 floats. Glyph
            // corners are scaled by the font size in the label's plane before its matrix applies.
            for (const GlyphQuad& g : glyphs) {
                const auto corner = [&](float x, float y, float u, float v) {
                    const glm::vec4 p = m * glm::vec4(x * size, y * size, 0.0f, 1.0f);
                    const float values[5] = {p.x, p.y, p.z, u, v};
                    textData.insert(textData.end(), values, values + 5);
                };
                // Two triangles; the label is drawn from both sides.
                corner(g.x0, g.y0, g.u0, g.v0);
                corner(g.x1, g.y0, g.u1, g.v0);
                corner(g.x1, g.y1, g.u1, g.v1);
                corner(g.x0, g.y0, g.u0, g.v0);
                corner(g.x1, g.y1, g.u1, g.v1);
                corner(g.x0, g.y1, g.u0, g.v1);
            }
            item.count = static_cast<int>(textData.size() / 5) - item.first;
        }
    }
    if (!particleData.empty()) {
        // The array buffer binding is not part of a vertex array, so binding here does not disturb
        // the stored layouts.
        glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo);
        const size_t bytes = particleData.size() * sizeof(float);
        // Storage at least doubles when it grows, to keep reallocations rare: with 1000 bytes
        // held, a need of 1200 allocates 2000 and a need of 3000 allocates 3000. Otherwise the old
        // storage is overwritten from its start.
        if (bytes > particleBufferBytes) {
            particleBufferBytes = std::max(bytes, particleBufferBytes * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleBufferBytes), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particleData.data());
    }
    if (!textData.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, textVbo);
        const size_t bytes = textData.size() * sizeof(float);
        // Same growth rule as for particles, with its own size counter.
        if (bytes > textBufferBytes) {
            textBufferBytes = std::max(bytes, textBufferBytes * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(textBufferBytes), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), textData.data());
    }
}

// Draws one camera's view into its rectangle. Relies on GatherLighting having run for the same
// world, and sets the GL state it needs itself, so cameras can follow one another.
void Renderer::Impl::RenderCamera(const World& world, Camera& camera) {
    const Rect rect = camera.PixelRect();
    const int x = static_cast<int>(std::lround(rect.x)), y = static_cast<int>(std::lround(rect.y));
    // At least one pixel, because a narrow rectangle can round to 0 and GL rejects negative sizes.
    const int w = std::max(1, static_cast<int>(std::lround(rect.width)));
    const int h = std::max(1, static_cast<int>(std::lround(rect.height)));
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor box, so without it one camera's clear
    // would wipe the views of the others.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // glClear also obeys the write masks: with depth writes off, the depth clear below would do
    // nothing.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (camera.GetClearFlags()) {
        case CameraClearFlags::SolidColor: {
            const Color c = camera.GetBackgroundColor();
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        // Keeps the colours already there while dropping their depth, so this camera's objects
        // appear on top of those drawn earlier.
        case CameraClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    // Matrices apply from right to left: world to view, then view to clip space.
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    const std::array<Plane, 6> planes = FrustumPlanes(viewProjection);
    const Transform& eye = camera.GetTransform();
    const Vector3 eyePosition = eye.GetPosition();
    const Quaternion eyeRotation = eye.GetRotation();
    const int mask = camera.GetCullingMask();
    const RenderRegistry& registry = RenderRegistry::Instance();

    opaque.clear();
    transparent.clear();
    // Meshes are filtered by world, layer and frustum. Particle systems and labels below get the
    // first two tests but no frustum test.
    for (MeshRenderer* r : registry.meshRenderers.Items()) {
        if (r->GetWorld() != &world || !OnLayer(*r, mask)) continue;
        const glm::mat4 model = r->GetTransform().LocalToWorldMatrix();
        const Bounds bounds = r->LocalBounds().Transformed(model);
        if (!Visible(planes, bounds)) continue;
        // Measured from the centre of the bounds, not the object's origin, which may lie off to
        // one side.
        DrawItem item{model, SquaredDistance(bounds.center, eyePosition), r->GetInstanceID(), ItemKind::Mesh, r};
        (r->GetMaterial().IsTransparent() ? transparent : opaque).push_back(item);
    }
    for (ParticleSystem* s : registry.particleSystems.Items()) {
        if (s->GetWorld() != &world || !OnLayer(*s, mask) || s->ParticleCount() == 0) continue;
        const Vector3 p = s->GetTransform().GetPosition();
        // The whole system sorts as one item by its own position; its particles keep the order in
        // which the system lists them. The identity matrix is a filler, as particles are placed by
        // FillTransparentBuffers.
        transparent.push_back({glm::mat4(1.0f), SquaredDistance(p, eyePosition), s->GetInstanceID(), ItemKind::Particles, s});
    }
    if (font.IsLoaded()) {
        for (TextLabel3D* l : registry.textLabels.Items()) {
            if (l->GetWorld() != &world || !OnLayer(*l, mask) || l->GetText().empty() || l->GetAlpha() <= 0) continue;
            const Transform& t = l->GetTransform();
            transparent.push_back({t.LocalToWorldMatrix(), SquaredDistance(t.GetPosition(), eyePosition), l->GetInstanceID(),
                                   ItemKind::Text, l});
        }
    }
    // Nearest first, so the depth test can reject hidden fragments of farther meshes before they
    // are shaded.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    // Farthest first, because blending mixes each item with what is already behind it: items at
    // squared distances 4 and 25 draw as 25, then 4.
    std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });

    // Opaque: depth written, back faces culled (triangles wind clockwise seen from outside).
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // Needed even when no mesh is opaque: transparent meshes below reuse these uniforms, and the
    // loop starts out assuming this program is in use.
    SetSharedUniforms(meshProgram, viewProjection, eyePosition);
    glUniform3f(meshProgram.lightDirection, lightDirection.x, lightDirection.y, lightDirection.z);
    glUniform3f(meshProgram.lightColor, lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(meshProgram.ambient, ambient.r, ambient.g, ambient.b);
    for (const DrawItem& item : opaque) DrawMesh(item);
    // Nothing to restore here, as depth writing is still on and blending off.
    if (transparent.empty()) return;

    // Transparent: blended back to front; depth tested, not written.
    FillTransparentBuffers();
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage. Alpha 0.5 over 1 gives 0.5 + 0.5 =
    // 1; the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // The camera's own axes in world space, which turn the particle squares towards it.
    const Vector3 right = eyeRotation * Vector3::Right(), up = eyeRotation * Vector3::Up();
    // Uniform values stay with their program, so each one is filled once per camera, on first use,
    // and later switches just select the program.
    bool particleUniforms = false, textUniforms = false;
    ItemKind bound = ItemKind::Mesh;  // the mesh program is in use from the opaque pass
    for (const DrawItem& item : transparent) {
        // Sorting by distance mixes the kinds, so program, culling and vertex array change only
        // where the kind does. Neighbours of one kind share the state set here.
        if (item.kind != bound) {
            bound = item.kind;
            if (bound == ItemKind::Mesh) {
                glUseProgram(meshProgram.id);
                glEnable(GL_CULL_FACE);
            } else if (bound == ItemKind::Particles) {
                // Particle squares and labels are drawn whichever way their triangles wind; meshes
                // turn culling back on above.
                glDisable(GL_CULL_FACE);
                if (!particleUniforms) {
                    SetSharedUniforms(particleProgram, viewProjection, eyePosition);
                    glUniform3f(particleProgram.cameraRight, right.x, right.y, right.z);
                    glUniform3f(particleProgram.cameraUp, up.x, up.y, up.z);
                    particleUniforms = true;
                } else {
                    glUseProgram(particleProgram.id);
                }
                glBindVertexArray(particleVao);
            } else {
                glDisable(GL_CULL_FACE);
                if (!textUniforms) {
                    SetSharedUniforms(textProgram, viewProjection, eyePosition);
                    // The sampler reads texture unit 0, the unit the atlas is bound to below.
                    glUniform1i(textProgram.atlas, 0);
                    textUniforms = true;
                } else {
                    glUseProgram(textProgram.id);
                }
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, atlasTexture);
                glBindVertexArray(textVao);
            }
        }
        if (item.kind == ItemKind::Mesh) {
            DrawMesh(item);
        } else if (item.kind == ItemKind::Particles && item.count > 0) {
            // ES 3.0 instanced draws have no starting instance, so the pointers are moved to this
            // system's first particle instead. For first 10 the data starts at byte 10 x 8 x 4 =
            // 320 and the colour at 336.
            glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo);
            const auto offset = static_cast<uintptr_t>(item.first) * 8 * sizeof(float);
            glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(offset));
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(offset + 4 * sizeof(float)));
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, item.count);
            ++stats.drawCalls;
            stats.particles += item.count;
        } else if (item.kind == ItemKind::Text && item.count > 0) {
            Uniform(textProgram.color, static_cast<const TextLabel3D&>(*item.component).GetColor());
            // Text needs no moved pointers, since glDrawArrays takes a first vertex.
            glDrawArrays(GL_TRIANGLES, item.first, item.count);
            ++stats.drawCalls;
            ++stats.labels;
        }
    }
    // Depth writing goes back on for whatever clears or draws next, such as the following camera.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// ---- Renderer ----------------------------------------------------------------------------------

Renderer::Renderer() : m_Impl(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl type.
Renderer::~Renderer() = default;

// Once it has succeeded, further calls return true and ignore their font path; after a failure a
// new call tries again.
bool Renderer::Initialize(const std::string& fontPath) {
    if (m_Impl->initialized) return true;
    return m_Impl->Initialize(fontPath);
}

bool Renderer::IsInitialized() const { return m_Impl->initialized; }
const RenderStats& Renderer::LastFrameStats() const { return m_Impl->stats; }

// Draws one frame into the current framebuffer. The GL context used for Initialize has to be
// current.
void Renderer::Render(World& world, int width, int height) {
    Impl& r = *m_Impl;
    if (!r.initialized) {
        // Logged once per renderer, so that a caller in a frame loop does not flood the log.
        if (!r.warnedUninitialized) Log::Error("Renderer::Render was called before a successful Initialize; nothing is drawn.");
        r.warnedUninitialized = true;
        return;
    }
    // A size of zero or less becomes 1, which keeps later sizes and ratios usable.
    width = std::max(1, width);
    height = std::max(1, height);
    Screen::SetSize(width, height);
    // Kept for ReadPixels, which must read the same area that was drawn.
    r.frameWidth = width;
    r.frameHeight = height;
    r.stats = {};

    r.cameras.clear();
    for (Camera* c : RenderRegistry::Instance().cameras.Items())
        if (c->GetWorld() == &world) r.cameras.push_back(c);
    // Insertion sort: stable (equal depths keep enabling order) and, unlike std::stable_sort,
    // free of temporary buffers; there are only ever a few cameras.
    for (size_t i = 1; i < r.cameras.size(); ++i)
        for (size_t k = i; k > 0 && r.cameras[k]->GetDepth() < r.cameras[k - 1]->GetDepth(); --k)
            std::swap(r.cameras[k], r.cameras[k - 1]);

    // A scissor box left on would limit the black clear below to part of the frame.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // A world without cameras gives a black frame. Otherwise clearing is left to each camera's
    // flags, within its own rectangle.
    if (r.cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    r.GatherLighting(world);
    // Ascending depth, so a camera with a higher depth draws over those with a lower one where
    // their rectangles overlap.
    for (Camera* camera : r.cameras) r.RenderCamera(world, *camera);
    r.stats.cameras = static_cast<int>(r.cameras.size());
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Fills out with RGBA bytes, top row first, or returns false and leaves it untouched before the
// first Render. Reads the framebuffer bound at the time of the call, so call it before that
// content is replaced.
bool Renderer::ReadPixels(Image& out) const {
    const Impl& r = *m_Impl;
    if (!r.initialized || r.frameWidth <= 0) return false;
    out.width = r.frameWidth;
    out.height = r.frameHeight;
    // Four bytes per pixel. The flip below swaps rows in pairs from both ends: with 5 rows, 0 with
    // 4 and 1 with 3, while row 2 stays.
    const size_t rowBytes = static_cast<size_t>(out.width) * 4;
    out.pixels.resize(rowBytes * static_cast<size_t>(out.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    // GL's rows start at the bottom; images start at the top.
    for (int top = 0, bottom = out.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(out.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(top) * rowBytes),
                         out.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(top + 1) * rowBytes),
                         out.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(bottom) * rowBytes));
    // Every fourth byte is alpha. The framebuffer's alpha depends on what was drawn, so it is set
    // to full to make the picture opaque.
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return true;
}

// Returns false when there is no frame to read, which is logged here, and otherwise passes on the
// result of WritePng.
bool Renderer::WriteScreenshot(const std::string& path) const {
    Image image;
    if (!ReadPixels(image)) {
        Log::Error(fmt::format("The screenshot \"{}\" was not written: nothing has been rendered yet.", path));
        return false;
    }
    return WritePng(path, image);
}

}  // namespace Engine
