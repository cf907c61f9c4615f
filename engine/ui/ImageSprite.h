#pragma once
// ImageSprite: a picture from a PNG file under assets/ that UIImage draws in place of a code-made
// sprite ("Engine.ImageSprite", field m_File = "icons/Settings.png"; a UIImage names it as
// "m_Image": {"asset": "icons/Settings"}). The PNG is read and checked when the asset file is read,
// with or without GL: a path that is not a PNG under assets/, a missing file, one that is not a PNG
// or cannot be decoded, or one with a side over UIAtlasPages::kMaxSide pixels (UIAtlas.h) refuses
// the asset file, and with it the scene or template that refers to it, naming the field and the
// PNG. When the asset is loaded its pixels are packed into the UI atlas (UIAtlasPages); if the
// atlas is full that is logged and the images that show it draw as their plain colour.
//
// Colours are taken as the file has them, not premultiplied; white shapes on transparent take the
// image's colour as a tint.
#include "engine/core/DataAsset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Image.h"
#include "engine/ui/UISprite.h"

#include <memory>
#include <string>

namespace Engine {

class World;

// The PNG behind an image sprite: its asset path and, from reading until the asset loads, its
// pixels.
struct ImageSpriteFile {
    std::string path;
    std::shared_ptr<const Image> image;
};

template <>
struct Serializer<ImageSpriteFile> : CopyByAssignment<ImageSpriteFile> {
    static constexpr bool HasRefs = false;
    static void Read(const Json& j, ImageSpriteFile& v, ReadContext& c);
    static Json Write(const ImageSpriteFile& v, WriteContext&) { return v.path; }
};

class ImageSprite final : public DataAsset {
public:
    static void RegisterFields(FieldList<ImageSprite>& f) { f.Add("m_File", &ImageSprite::m_File); }

    // A sprite made in code from pixels (packed at once). Its atlas place is logged and left out
    // when the image does not fit.
    static ImageSprite& Create(World& world, std::string name, const Image& image);

    const std::string& GetFile() const { return m_File.path; }
    // Whether it has a place in the atlas (false until loaded, and when the atlas was full).
    bool IsPacked() const { return m_Packed; }
    const UISpriteRegion& Region() const { return m_Region; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

protected:
    void OnEnable() override;

private:
    void PackImage();

    ImageSpriteFile m_File;
    UISpriteRegion m_Region;
    bool m_Packed = false;
    int m_Width = 0, m_Height = 0;
};

}  // namespace Engine
