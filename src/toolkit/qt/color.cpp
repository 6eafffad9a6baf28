#include "toolkit/color.h"
#include "toolkit/qt/native.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace glyphora {

namespace {

struct PaletteEntry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Index 25 names no colour.
constexpr PaletteEntry kNoColor = {QPalette::NColorGroups, QPalette::NColorRoles};

// The system colour indices in the order the colour values number them, each given the palette
// role that plays the same part. The window colour is the background of the places where the
// user's own content sits (edit boxes, lists, documents), which Qt calls Base; Qt's Window
// role is the face of dialogs and buttons, the button face here. The bevel colours follow the
// roles Qt's own sunken panels use.
constexpr PaletteEntry kSystemColors[] = {
    {QPalette::Active, QPalette::Button},            // scroll bar
    {QPalette::Active, QPalette::Dark},              // desktop background
    {QPalette::Active, QPalette::Highlight},         // active caption
    {QPalette::Inactive, QPalette::Highlight},       // inactive caption
    {QPalette::Active, QPalette::Window},            // menu
    {QPalette::Active, QPalette::Base},              // window
    {QPalette::Active, QPalette::Shadow},            // window frame
    {QPalette::Active, QPalette::WindowText},        // menu text
    {QPalette::Active, QPalette::Text},              // window text
    {QPalette::Active, QPalette::HighlightedText},   // caption text
    {QPalette::Active, QPalette::Window},            // active border
    {QPalette::Active, QPalette::Window},            // inactive border
    {QPalette::Active, QPalette::Dark},              // application workspace
    {QPalette::Active, QPalette::Highlight},         // highlight
    {QPalette::Active, QPalette::HighlightedText},   // highlighted text
    {QPalette::Active, QPalette::Button},            // button face
    {QPalette::Active, QPalette::Dark},              // button shadow
    {QPalette::Disabled, QPalette::Text},            // grey text
    {QPalette::Active, QPalette::ButtonText},        // button text
    {QPalette::Inactive, QPalette::HighlightedText}, // inactive caption text
    {QPalette::Active, QPalette::Light},             // button highlight
    {QPalette::Active, QPalette::Shadow},            // 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},          // 3-D light
    {QPalette::Active, QPalette::ToolTipText},       // info text
    {QPalette::Active, QPalette::ToolTipBase},       // info background
    kNoColor,
    {QPalette::Active, QPalette::Link},        // hot-tracked item
    {QPalette::Active, QPalette::Highlight},   // active caption's gradient
    {QPalette::Inactive, QPalette::Highlight}, // inactive caption's gradient
    {QPalette::Active, QPalette::Highlight},   // highlighted menu item
    {QPalette::Active, QPalette::Window},      // menu bar
};

} // namespace

TColor ColorToRGB(TColor c) {
    if (!IsSystemColor(c))
        return c;
    const auto index = std::size_t(std::uint32_t(c) & 0xFFu);
    if (index >= std::size(kSystemColors))
        return clBlack;
    const PaletteEntry e = kSystemColors[index];
    if (e.role == kNoColor.role)
        return clBlack;
    return FromQColor(QGuiApplication::palette().color(e.group, e.role));
}

QColor ToQColor(TColor c) {
    const auto rgb = std::uint32_t(ColorToRGB(c));
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

TColor FromQColor(const QColor& c) {
    return RGBColor(c.red(), c.green(), c.blue());
}

} // namespace glyphora
