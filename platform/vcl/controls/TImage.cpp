/*
 * Paints a bitmap at the control's origin and describes the control as an image.
 */
#include "vcl/controls/TImage.h"

#include "vcl/rtti/ClassBuilder.h"

namespace vcl {

const ClassInfo& TImage::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<TImage>("TImage", &TWinControl::StaticClass()).Build();
    return info;
}

TImage::TImage(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 105, 105);
}

AccessibleDescription TImage::Describe() const {
    AccessibleDescription description = TWinControl::Describe();
    description.Role = AccessibleRole::Image;
    return description;
}

void TImage::PaintWindow(gdi::HDC dc) {
    gdi::DeviceContext source(picture_.Surface());
    // The extent is the picture's, not the control's, so resizing the control never stretches the
    // picture.
    dc->BitBlt(0, 0, picture_.Width(), picture_.Height(), source, 0, 0);
}

} // namespace vcl
