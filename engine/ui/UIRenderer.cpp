/*
 * Draws a world's canvases with OpenGL ES 3. Initialize must succeed first, with a context
 * current; it makes the program, the vertex array and the atlas texture. Render then clears the
 * frame's arrays, lets BuildCanvas turn each root canvas into vertices, scissored batches and one
 * CanvasDraw, and afterwards uploads the vertices once and draws the canvases in order. The
 * texture is refreshed between building and drawing when the image pages' version has changed. The
 * working arrays live in Impl and are reused from frame to frame.
 */
#include "engine/ui/UIRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UICanvasWalk.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UIOutline.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITextLayout.h"
#include "engine/ui/UITransform.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace Engine {
namespace {

// The attribute locations must match the glVertexAttribPointer calls in Impl::Initialize. The page
// is passed flat because a layer number must not be interpolated.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in float a_Page;
uniform mat4 u_ViewProjection;
out vec2 v_Uv;
out vec4 v_Color;
flat out float v_Page;
void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    v_Page = a_Page;
    gl_Position = u_ViewProjection * vec4(a_Position, 1.0);
}
)";

// The output colour is not premultiplied by its alpha; the blend function set in Draw relies on
// that.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
precision mediump sampler2DArray;
in vec2 v_Uv;
in vec4 v_Color;
flat in float v_Page;
uniform sampler2DArray u_Atlas;
out vec4 o_Color;
void main() {
    // Page 0 (font and code-made sprites) is read from its base level, as it is made for; the
    // image pages through their mipmaps. A large negative bias keeps the level at 0.
    float bias = v_Page > 0.5 ? 0.0 : -16.0;
    o_Color = texture(u_Atlas, vec3(v_Uv, v_Page), bias) * v_Color;
}
)";

// Returns 0 on failure, with the compiler's log in error and the shader already deleted, so the
// caller has nothing to release.
GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Integer pixel rectangle (GL's scissor and viewport form).
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
};

// Rounds outwards so that partly covered pixels stay in: 10.2..20.1 becomes x = 10, w = 11.
// Reversed bounds give a size of 0, as GL rejects negative ones.
PixelBox ToBox(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.XMax())), y1 = static_cast<int>(std::ceil(r.YMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Rectangles that do not overlap give a zero-sized result, which stays empty through further
// nested intersections.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Multiplied into the effect distance to give the four shifted outline copies.
constexpr Vector2 kOutlineSigns[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

}  // namespace

struct UIRenderer::Impl {
    // A run of vertices drawn with one scissor rectangle, hence one draw call.
    struct Batch {
        int first, count;
        PixelBox scissor;
    };
    // What one canvas needs at draw time: its camera setup and its range in the shared batches
    // array. Batches are referred to by index because that array may reallocate while canvases are
    // added.
    struct CanvasDraw {
        glm::mat4 viewProjection;
        PixelBox viewport;
        bool depthTest;
        size_t firstBatch, batchCount;
    };

    bool initialized = false;
    bool warnedUninitialized = false;
    GLuint program = 0, vao = 0, vbo = 0, texture = 0;
    GLint viewProjectionLocation = -1, atlasLocation = -1;
    // Size allocated for vbo, which may exceed what the current frame uses.
    size_t bufferBytes = 0;
    int uploadedPages = 0;       // texture array layers allocated
    uint64_t uploadedVersion = 0;  // UIAtlasPages::Version() of the image pages uploaded

    UIRenderStats stats;
    std::vector<Canvas*> canvases;
    UICanvasWalk walk;
    UITextLayout text;
    std::vector<UIVertex> vertices;
    std::vector<Batch> batches;
    std::vector<CanvasDraw> draws;
    std::vector<Rect> clipRects;

    // Makes no GL call unless Initialize succeeded, so an unused renderer can be destroyed without
    // a context. Otherwise the context that owns the objects must be current.
    ~Impl() {
        if (!initialized) return;
        glDeleteTextures(1, &texture);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(program);
    }

    bool Initialize() {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        // glGetString returns null when no context is current, which is reported here as "none".
        if (!version || std::string(version).find("OpenGL ES 3") == std::string::npos) {
            Log::Error(fmt::format("The UI renderer needs an OpenGL ES 3 context; this one is \"{}\".", version ? version : "none"));
            return false;
        }
        std::string error;
        GLuint vs = Compile(GL_VERTEX_SHADER, kVertex, error);
        // The fragment shader is compiled only after the vertex shader succeeds, so error holds
        // the message of the one that failed.
        GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragment, error) : 0;
        if (!vs || !fs) {
            Log::Error("The UI shader does not compile: " + error);
            if (vs) glDeleteShader(vs);
            return false;
        }
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        // Shaders attached to a program are only marked for deletion here; GL frees them together
        // with the program.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            char log[1024] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            Log::Error(std::string("The UI shader does not link: ") + log);
            glDeleteProgram(program);
            program = 0;
            return false;
        }
        viewProjectionLocation = glGetUniformLocation(program, "u_ViewProjection");
        atlasLocation = glGetUniformLocation(program, "u_Atlas");

        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        // The vertex array records the attribute layout and the buffer bound at each pointer call,
        // so Draw needs to bind only vao. The offsets come from UIVertex, whose fields must keep
        // the types given here.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        constexpr GLsizei stride = sizeof(UIVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, u)));
        glEnableVertexAttribArray(2);
        // Normalised: the bytes 0..255 reach the shader as 0..1.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UIVertex, r)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, page)));
        glBindVertexArray(0);

        glGenTextures(1, &texture);
        UploadAtlas();
        // GL holds an error until it is read, so this one check covers the calls above, the atlas
        // upload included.
        initialized = glGetError() == GL_NO_ERROR;
        if (!initialized) Log::Error("The UI renderer could not create its GL objects.");
        return initialized;
    }

    // Page 0 and every image page as the layers of the texture array, with mipmaps. Made again
    // when images were packed since the last upload (after loads, never in a steady frame).
    void UploadAtlas() {
        const UIAtlas& atlas = UIAtlas::Default();
        const UIAtlasPages& pages = UIAtlasPages::Shared();
        // Layer 0 holds the font and code-made sprites; image pages take the layers from 1,
        // matching the page stored in each vertex.
        const int layers = 1 + pages.Count();
        glBindTexture(GL_TEXTURE_2D_ARRAY, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // New storage is made only when the number of layers changes. uploadedPages starts at 0
        // and there is at least one layer, so the first call comes through here. Page 0 is
        // uploaded only in this branch, while the image pages below are written on every call,
        // since a page can change without a new one being added.
        if (layers != uploadedPages) {
            // One level per halving of the width down to 1, plus the base: a width of 1024 gives
            // 11.
            int levels = 1;
            for (int side = atlas.Width(); side > 1; side /= 2) ++levels;
            glDeleteTextures(1, &texture);  // storage made with glTexStorage3D cannot grow
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D_ARRAY, texture);
            glTexStorage3D(GL_TEXTURE_2D_ARRAY, levels, GL_RGBA8, atlas.Width(), atlas.Height(), layers);
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, 0, atlas.Width(), atlas.Height(), 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            atlas.Pixels().data());
            glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            uploadedPages = layers;
        }
        for (int page = 1; page < layers; ++page)
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, page, atlas.Width(), atlas.Height(), 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            pages.Pixels(page).data());
        // Must follow the uploads, because the smaller levels are computed from level 0 of all
        // layers.
        glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
        glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
        uploadedVersion = pages.Version();
    }

    // The screen bounds of a rectangle mask, through the canvas's camera (null: overlay pixels).
    static Rect ScreenBounds(const UITransform& mask, const Camera* camera) {
        const Rect r = mask.GetRect();
        const Transform& t = mask.GetTransform();
        const Vector3 local[4] = {{r.x, r.y, 0}, {r.x, r.YMax(), 0}, {r.XMax(), r.YMax(), 0}, {r.XMax(), r.y, 0}};
        // Starts inside out so that the first corner sets all four bounds. All four corners are
        // needed because a rotated mask has its extremes at any of them; its clip is the upright
        // box around it.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const Vector3& l : local) {
            Vector3 p = t.TransformPoint(l);
            if (camera) p = camera->WorldToScreenPoint(p);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }

    // Appends the outline copies before the graphic itself; with no depth writes, array order is
    // what puts them behind. A graphic that adds no vertices is not counted in the stats.
    void AddGraphic(const UIDrawItem& item) {
        const UITransform& ui = *item.transform;
        const Rect rect = ui.GetRect();
        const glm::mat4 toWorld = ui.GetTransform().LocalToWorldMatrix();
        const UIGraphic& graphic = *item.graphic;
        const Color tint = graphic.GetTint();
        const UIOutline* outline = item.outline;
        const size_t before = vertices.size();

        if (const auto* image = dynamic_cast<const UIImage*>(&graphic)) {
            Color color = graphic.GetColor() * tint;
            color.a *= item.groupAlpha;
            if (outline) {
                Color effect = outline->GetEffectColor();
                // color.a already includes the tint and group alpha. With effect alpha 0.5,
                // graphic 0.5 and group 0.5, the copies get 0.125 when following the graphic and
                // 0.25 when not.
                effect.a *= outline->UsesGraphicAlpha() ? color.a : item.groupAlpha;
                if (effect.a > 0)
                    for (const Vector2& sign : kOutlineSigns)
                        AppendImage(vertices, UIAtlas::Default(), *image, rect, toWorld, effect, sign * outline->GetEffectDistance());
            }
            // A fully transparent image adds no triangles, though its outline can still show when
            // it does not use the graphic's alpha.
            if (color.a > 0) AppendImage(vertices, UIAtlas::Default(), *image, rect, toWorld, color);
        } else if (const auto* label = dynamic_cast<const UIText*>(&graphic)) {
            if (label->GetText().empty()) return;
            // One layout serves the outline copies and the text. The shared text object is
            // overwritten by the next label, so its glyphs must be turned into vertices before
            // this method returns.
            text.Layout(UIFont::Default(), label->GetText(), UITextSettings::Of(*label), rect);
            UITextPaint paint;
            paint.multiply = tint;
            paint.multiply.a *= item.groupAlpha;
            if (outline) {
                UITextPaint copy;
                copy.replace = true;
                copy.replaceColor = outline->GetEffectColor();
                copy.keepGlyphAlpha = outline->UsesGraphicAlpha();
                // The glyph's own alpha is left out here because AppendText applies it through
                // keepGlyphAlpha; only tint and group alpha remain.
                copy.multiply = Color(1, 1, 1, (outline->UsesGraphicAlpha() ? tint.a : 1.0f) * item.groupAlpha);
                for (const Vector2& sign : kOutlineSigns)
                    AppendText(vertices, text.Glyphs(), toWorld, copy, sign * outline->GetEffectDistance());
            }
            AppendText(vertices, text.Glyphs(), toWorld, paint);
        }
        if (vertices.size() > before) ++stats.graphics;
    }

    // Builds the vertices and batches of one canvas; false when it is not drawn.
    bool BuildCanvas(const Canvas& canvas, int width, int height) {
        const CanvasRenderMode mode = canvas.EffectiveRenderMode();
        const Camera* camera = canvas.GetEventCamera();
        // A canvas that is not an overlay has no view without a camera, so it is skipped and not
        // counted.
        if (mode != CanvasRenderMode::ScreenSpaceOverlay && !camera) return false;

        CanvasDraw draw;
        Rect screen(0, 0, static_cast<float>(width), static_cast<float>(height));
        if (camera) {
            screen = camera->PixelRect();
            draw.viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
            draw.depthTest = true;
        } else {
            // One unit is one pixel, with the origin at the bottom left as in GL's window
            // coordinates. The wide depth range keeps elements with a z offset from being cut off.
            draw.viewProjection = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1e5f, 1e5f);
            draw.depthTest = false;
        }
        draw.viewport = ToBox(screen);
        draw.firstBatch = batches.size();

        walk.Collect(canvas);
        clipRects.clear();
        // A clip's parent must come earlier in walk.clips, because its finished rectangle is read
        // from clipRects. Intersecting with the parent alone is enough, as that already contains
        // the masks further up.
        for (const UIClipItem& clip : walk.clips) {
            const Rect outer = clip.parent >= 0 ? clipRects[static_cast<size_t>(clip.parent)] : screen;
            clipRects.push_back(Intersect(outer, ScreenBounds(*clip.mask, camera)));
        }
        // -2 matches no item: indices from 0 name a mask and -1 or below is drawn with the whole
        // screen rectangle.
        int currentClip = -2;
        for (const UIDrawItem& item : walk.items) {
            const int first = static_cast<int>(vertices.size());
            AddGraphic(item);
            const int added = static_cast<int>(vertices.size()) - first;
            // An item without vertices must not open a batch, or it would split a run for nothing.
            if (added == 0) continue;
            // Only neighbours with the same clip are joined, which keeps the drawing order: clips
            // 0, 0, 1, 0 make three batches. The second test makes each canvas start its own
            // batch, even when its clip equals the last one used.
            if (item.clip != currentClip || batches.size() == draw.firstBatch) {
                currentClip = item.clip;
                const Rect scissor = item.clip >= 0 ? clipRects[static_cast<size_t>(item.clip)] : screen;
                batches.push_back({first, 0, ToBox(scissor)});
            }
            batches.back().count += added;
        }
        draw.batchCount = batches.size() - draw.firstBatch;
        // A canvas with nothing visible still counts as handled but leaves no CanvasDraw behind.
        if (draw.batchCount == 0) return true;
        draws.push_back(draw);
        return true;
    }

    void Upload() {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const size_t bytes = vertices.size() * sizeof(UIVertex);
        // Grows to at least double, so slowly rising vertex counts do not reallocate each frame: a
        // 100 KB buffer asked for 120 KB becomes 200 KB. Passing null allocates without filling;
        // the data follows in glBufferSubData.
        if (bytes > bufferBytes) {
            bufferBytes = std::max(bytes, bufferBytes * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    }

    void Draw(int width, int height) {
        glUseProgram(program);
        // The sampler reads texture unit 0, the unit made active on the next line.
        glUniform1i(atlasLocation, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D_ARRAY, texture);
        glBindVertexArray(vao);
        // Winding varies: quads run clockwise, a counter-clockwise radial fill runs the other way,
        // and mirrored elements flip both. Culling would drop some of them.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha uses GL_ONE for the source so that the target's alpha gathers coverage: 0.5 drawn
        // over 0 leaves 0.5, where GL_SRC_ALPHA would leave 0.25.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // With depth writes off, a canvas can be hidden by the scene, but its graphics do not hide
        // one another and later ones cover earlier ones.
        glDepthMask(GL_FALSE);
        glEnable(GL_SCISSOR_TEST);
        for (const CanvasDraw& draw : draws) {
            glViewport(draw.viewport.x, draw.viewport.y, draw.viewport.w, draw.viewport.h);
            if (draw.depthTest) {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LEQUAL);
            } else {
                glDisable(GL_DEPTH_TEST);
            }
            glUniformMatrix4fv(viewProjectionLocation, 1, GL_FALSE, glm::value_ptr(draw.viewProjection));
            for (size_t b = draw.firstBatch; b < draw.firstBatch + draw.batchCount; ++b) {
                const Batch& batch = batches[b];
                // A mask scrolled out of view has an empty scissor, so its batch costs no draw
                // call.
                if (batch.scissor.w <= 0 || batch.scissor.h <= 0) continue;
                glScissor(batch.scissor.x, batch.scissor.y, batch.scissor.w, batch.scissor.h);
                glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
                ++stats.drawCalls;
            }
        }
        // Sets fixed defaults, not the state found on entry; code drawing afterwards must set what
        // it needs.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glViewport(0, 0, width, height);
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
        glUseProgram(0);
    }
};

// The constructor and destructor are defined here because unique_ptr needs the complete Impl to
// delete it.
UIRenderer::UIRenderer() : m_Impl(std::make_unique<Impl>()) {}
UIRenderer::~UIRenderer() = default;

// Calling it again after success does nothing; after a failure it tries again from the start.
bool UIRenderer::Initialize() {
    if (m_Impl->initialized) return true;
    return m_Impl->Initialize();
}

bool UIRenderer::IsInitialized() const { return m_Impl->initialized; }
const UIRenderStats& UIRenderer::LastFrameStats() const { return m_Impl->stats; }

void UIRenderer::Render(World& world, int width, int height) {
    Impl& r = *m_Impl;
    if (!r.initialized) {
        if (!r.warnedUninitialized) Log::Error("UIRenderer::Render was called before a successful Initialize; no UI is drawn.");
        r.warnedUninitialized = true;
        return;
    }
    // Keeps a minimised or zero-sized window from giving the orthographic projection a zero width
    // or height, which would divide by zero.
    width = std::max(1, width);
    height = std::max(1, height);
    // Set before the canvases are built, so that code reading Screen during the build sees this
    // frame's size.
    Screen::SetSize(width, height);
    r.stats = {};
    // clear() keeps the capacity, so a steady frame needs no new allocations for these arrays.
    r.vertices.clear();
    r.batches.clear();
    r.draws.clear();
    Canvas::RootCanvasesInDrawOrder(world, r.canvases);
    for (Canvas* canvas : r.canvases)
        if (r.BuildCanvas(*canvas, width, height)) ++r.stats.canvases;
    r.stats.vertices = static_cast<int>(r.vertices.size());
    // With nothing to draw, the GL state is left untouched.
    if (r.draws.empty()) return;
    // Checked after the build, so images packed up to that point are in the texture before the
    // vertices that use them are drawn.
    if (UIAtlasPages::Shared().Version() != r.uploadedVersion) r.UploadAtlas();
    r.Upload();
    r.Draw(width, height);
}

}  // namespace Engine
