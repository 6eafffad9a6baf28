// The Win32 implementation's side of the toolkit: the window behind each control and the
// conversions between the toolkit's types and the system's. Private to the Win32
// implementation and its entry point.
#pragma once

#include "graphics/image.h"
#include "toolkit/color.h"
#include "toolkit/controls.h"
#include "toolkit/types.h"

#include <windows.h>

namespace glyphora {

namespace detail {

// The window that shows a control, and what the control does with its messages. A control
// without a window of its own (an image) has no handle: its bounds are kept here, and its
// parent's window paints it and takes its mouse input.
class NativeWidget {
public:
    NativeWidget() = default;
    NativeWidget(const NativeWidget&) = delete;
    NativeWidget& operator=(const NativeWidget&) = delete;
    // Destroys the window, unless the system has destroyed it already with its parent.
    virtual ~NativeWidget();

    // Makes a window of the toolkit's own class, parked until the control gets a parent.
    void CreateOwn(DWORD exStyle, DWORD style, HWND parent = nullptr);
    // Makes a window of a system class (EDIT) whose messages pass through Message first.
    void CreateSystem(const wchar_t* className, DWORD exStyle, DWORD style);

    // Handles one message of the window; the default gives it to the window's class.
    virtual LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam);
    // Called when a windowless control's size has changed.
    virtual void Resized() {}
    // A notification (WM_COMMAND) that the window sent its parent.
    virtual void Command(WORD) {}

    HWND hwnd = nullptr;
    TControl* control = nullptr;
    // A windowless control's bounds in its parent's client area.
    TRect bounds;

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    WNDPROC classProc_ = nullptr;
};

// The widget of a window made by the toolkit, or nullptr.
NativeWidget* WidgetOfWindow(HWND hwnd);

inline HWND HandleOf(const TControl* control) {
    return control && control->Native() ? control->Native()->hwnd : nullptr;
}
inline HWND ClientHandleOf(const TWinControl* control) {
    return control && control->ClientNative() ? control->ClientNative()->hwnd : nullptr;
}

} // namespace detail

namespace win32 {

HINSTANCE Instance();
// The hidden window that holds child windows whose control has no parent yet.
HWND ParkingWindow();

// The colour c draws with now, as the system takes it.
inline COLORREF ToColorRef(TColor c) {
    return COLORREF(std::uint32_t(ColorToRGB(c)) & 0xFFFFFFu);
}

// A 32-bit top-down device-independent bitmap selected into a memory device context, for
// drawing off the screen and reading the pixels back.
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height);
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;
    ~MemoryCanvas();

    bool Valid() const { return bits_ != nullptr; }
    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The pixels, 0x00RRGGBB, top row first.
    std::uint32_t* Bits() const { return bits_; }
    // The pixels drawn so far, opaque.
    graphics::Image Pixels() const;

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

// Runs the menu item whose shortcut the key message is, in the form of the window it goes to;
// true when the message was such a shortcut and is used up.
bool HandleShortCut(const MSG& msg);

} // namespace win32

} // namespace glyphora
