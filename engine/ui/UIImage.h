#pragma once
// UIImage: a filled rectangle drawn with one of the sprites the UI makes in code, in the image's
// colour (multiplied into the sprite's own colours).
//
// Sprites: Solid (plain), Rounded (corners of m_CornerRadius local units, stretched without
// distorting the corners; the radius is limited to half the shorter side), Circle (the disc
// inside the rectangle), Coin (a gold coin, best shown white).
// m_Image, when set, names an image sprite (ImageSprite.h: a PNG file under assets/, as
// {"asset": "icons/Settings"}) drawn in place of m_Sprite; one the atlas could not take draws as
// Solid.
// With m_PreserveAspect the sprite keeps its shape (square for Circle and Coin, the file's for an
// image sprite) centred in the rectangle.
//
// Fill (m_FillMethod), for meters and timers: only m_FillAmount (0..1) of the image is drawn.
//   Horizontal  from the left (m_FillOrigin 0) or the right (1)
//   Vertical    from the bottom (0) or the top (1)
//   Radial360   a sector about the centre starting at the bottom (0), right (1), top (2) or left (3),
//               sweeping clockwise (m_FillClockwise) or counter-clockwise by amount x 360 degrees;
//               the sector is by angle, not by area
// Horizontal and vertical fills keep a Rounded image's corners; a radial fill draws it stretched.
#include "engine/ui/ImageSprite.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UISprite.h"

namespace Engine {

enum class UIFillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

class UIImage final : public UIGraphic {
public:
    UIImage() = default;

    UISprite GetSprite() const { return m_Sprite; }
    void SetSprite(UISprite sprite) { m_Sprite = sprite; }
    float GetCornerRadius() const { return m_CornerRadius; }
    void SetCornerRadius(float radius) { m_CornerRadius = radius; }
    ImageSprite* GetImage() const { return m_Image.Get(); }
    void SetImage(ImageSprite* image) { m_Image = image; }
    bool GetPreserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool preserve) { m_PreserveAspect = preserve; }

    UIFillMethod GetFillMethod() const { return m_FillMethod; }
    void SetFillMethod(UIFillMethod method) { m_FillMethod = method; }
    float GetFillAmount() const { return m_FillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    int GetFillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int origin) { m_FillOrigin = origin; }
    bool GetFillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool clockwise) { m_FillClockwise = clockwise; }

    static void RegisterFields(FieldList<UIImage>& f) {
        f.Add("m_Sprite", &UIImage::m_Sprite)
            .Add("m_Image", &UIImage::m_Image)
            .Add("m_CornerRadius", &UIImage::m_CornerRadius)
            .Add("m_PreserveAspect", &UIImage::m_PreserveAspect)
            .Add("m_FillMethod", &UIImage::m_FillMethod)
            .Add("m_FillAmount", &UIImage::m_FillAmount)
            .Add("m_FillOrigin", &UIImage::m_FillOrigin)
            .Add("m_FillClockwise", &UIImage::m_FillClockwise);
    }

private:
    UISprite m_Sprite = UISprite::Solid;
    Ref<ImageSprite> m_Image;
    float m_CornerRadius = 16;
    bool m_PreserveAspect = false;
    UIFillMethod m_FillMethod = UIFillMethod::None;
    float m_FillAmount = 1;
    int m_FillOrigin = 0;
    bool m_FillClockwise = true;
};

}  // namespace Engine
