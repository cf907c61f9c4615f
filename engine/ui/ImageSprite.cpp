/*
 * Turns a PNG path into decoded pixels and then into a place in the shared UI atlas. Reading an
 * asset fills m_File, and OnEnable later packs it; Create supplies the pixels itself and packs at
 * once. Both routes end in PackImage, which drops the pixels afterwards.
 */
#include "engine/ui/ImageSprite.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonFile.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/UIAtlas.h"

#include <filesystem>

namespace Engine {

void Serializer<ImageSpriteFile>::Read(const Json& j, ImageSpriteFile& v, ReadContext& c) {
    if (!j.is_string()) c.Fail("expected the path of a PNG file under assets/ (\"icons/Settings.png\")");
    const std::string& path = j.get_ref<const std::string&>();
    if (std::string problem = CheckAssetPath(path); !problem.empty())
        c.Fail("expected the path of a PNG file under assets/, not " + problem);
    // The length test comes first because size() - 4 would wrap on a shorter path. The match is
    // case-sensitive, so "icons/A.PNG" is refused.
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0)
        c.Fail("expected the path of a PNG file ending in .png, not '" + path + "'");
    const AssetStore* store = AssetStore::Current();
    const std::string file = store ? store->Root() + "/" + path : path;
    std::string problem;
    if (!FileExists(file, problem))
        c.Fail(problem.empty() ? "no PNG file at '" + path + "' (" + file + ")" : "'" + path + "' gives: " + problem);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) c.Fail("'" + path + "' is not a plain file; expected a PNG file");
    auto image = std::make_shared<Image>();
    if (!LoadPng(file, *image, problem, UIAtlasPages::kMaxSide)) c.Fail("a readable PNG image: " + problem);
    v.path = path;
    v.image = std::move(image);
}

ImageSprite& ImageSprite::Create(World& world, std::string name, const Image& image) {
    ImageSprite& sprite = world.Assets().Create<ImageSprite>(std::move(name));
    sprite.m_File.image = std::make_shared<Image>(image);
    sprite.PackImage();
    return sprite;
}

void ImageSprite::OnEnable() { PackImage(); }

void ImageSprite::PackImage() {
    // Without pixels, as on a later enable, the region and size from the first packing stay.
    if (!m_File.image) return;
    // Taken before packing, so the size is known even when the atlas has no room.
    m_Width = m_File.image->width;
    m_Height = m_File.image->height;
    std::string error;
    m_Packed = UIAtlasPages::Shared().Pack(*m_File.image, m_Region, error);
    if (!m_Packed) {
        // Sprites made by Create have no path, so the log falls back to their name.
        const std::string& file = m_File.path.empty() ? GetName() : m_File.path;
        Log::Error(fmt::format("The image sprite \"{}\" is drawn as plain colour: {}.", file, error), this);
    }
    m_File.image.reset();  // the atlas holds the pixels now
}

}  // namespace Engine
