// Looks at glyphora.exe from inside its Wine prefix, where the end-to-end scripts and the
// benchmark script cannot: the error box's caption, text and buttons, the system's colours, and
// timings taken with the program's own windows.
//
//   wine_probe message-box SECONDS    the error box: "caption=", "text=", "button=" per button
//                                     and "icon=x y w h" (screen rectangle of its icon)
//   wine_probe syscolor INDEX         GetSysColor(INDEX) as #rrggbb
//   wine_probe text-height NAME HEIGHT
//                                     the text height (ascent plus descent) of the font NAME
//                                     made HEIGHT high, as the window makes its font
//   wine_probe keystrokes COUNT [TEXT]
//                                     milliseconds per keystroke that edits the text's end (a
//                                     backspace, then the character back) until the picture
//                                     area has repainted, after TEXT is put in and shown, and
//                                     the part of it until the render has ended; the window
//                                     must be open
//   wine_probe first-paint EXE COUNT  milliseconds from starting EXE to its window painted,
//                                     each start closed again before the next
//   wine_probe end-session            tells the main window that the session ends, as a logout
//                                     does: "query=" its answer to WM_QUERYENDSESSION, then
//                                     WM_ENDSESSION once it has returned
//
// Prints one line per fact and exits 0, or a message on stderr and exits 1.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kTitle = L"Glyphora";

[[noreturn]] void Fail(const char* message) {
    std::fprintf(stderr, "wine_probe: %s\n", message);
    std::exit(1);
}

std::string Utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Line breaks in a message stay visible on one output line.
std::string Escaped(const std::wstring& text) {
    std::string out;
    for (char c : Utf8(text)) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::wstring WindowText(HWND window) {
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

std::wstring ClassName(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

struct Search {
    DWORD process = 0; // 0: any process
    bool dialog = false;
    HWND found = nullptr;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (!IsWindowVisible(window) || WindowText(window) != kTitle ||
        (search->process && process != search->process) ||
        (ClassName(window) == L"#32770") != search->dialog)
        return TRUE;
    search->found = window;
    return FALSE;
}

// The visible top-level window titled "Glyphora": the main window, or with dialog set the
// message box that bears the same caption.
HWND FindGlyphoraWindow(bool dialog, DWORD process = 0) {
    Search search{process, dialog, nullptr};
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM param) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

int MessageBoxFacts(int seconds) {
    HWND box = nullptr;
    for (int i = 0; i < seconds * 20 && !box; ++i) {
        box = FindGlyphoraWindow(true);
        if (!box)
            Sleep(50);
    }
    if (!box)
        Fail("no message box titled Glyphora appeared");
    std::printf("caption=%s\n", Escaped(WindowText(box)).c_str());
    for (HWND child : Children(box)) {
        const std::wstring kind = ClassName(child);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if (_wcsicmp(kind.c_str(), L"Button") == 0 && IsWindowVisible(child)) {
            std::printf("button=%s\n", Escaped(WindowText(child)).c_str());
        } else if (_wcsicmp(kind.c_str(), L"Static") == 0) {
            if ((style & SS_TYPEMASK) == SS_ICON) {
                RECT r;
                GetWindowRect(child, &r);
                std::printf("icon=%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left,
                            r.bottom - r.top);
            } else if (GetDlgCtrlID(child) == 0xFFFF) {
                std::printf("text=%s\n", Escaped(WindowText(child)).c_str());
            }
        }
    }
    return 0;
}

struct MainWindow {
    HWND frame = nullptr;
    HWND edit = nullptr;
    HWND area = nullptr;
};

// The main window, its text box (the one EDIT control) and its picture area (the child at the
// client area's origin that is not the text box).
MainWindow OpenMainWindow(DWORD process = 0) {
    MainWindow w;
    w.frame = FindGlyphoraWindow(false, process);
    if (!w.frame)
        return w;
    for (HWND child : Children(w.frame)) {
        if (GetParent(child) != w.frame)
            continue;
        if (_wcsicmp(ClassName(child).c_str(), L"Edit") == 0) {
            w.edit = child;
        } else {
            RECT r;
            GetWindowRect(child, &r);
            POINT origin{r.left, r.top};
            ScreenToClient(w.frame, &origin);
            if (origin.x == 0 && origin.y == 0)
                w.area = child;
        }
    }
    return w;
}

// Paints whatever the last message left invalid in the window and its children, in the
// program's own thread: RDW_UPDATENOW sends the paint messages and returns when they are done.
void RepaintNow(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

int Keystrokes(int count, const wchar_t* newText) {
    const MainWindow w = OpenMainWindow();
    if (!w.frame || !w.edit || !w.area)
        Fail("the Glyphora window, its text box or its picture area was not found");
    if (newText) {
        SendMessageW(w.edit, WM_SETTEXT, 0, LPARAM(newText));
        RepaintNow(w.frame);
    }
    const LRESULT length = SendMessageW(w.edit, WM_GETTEXTLENGTH, 0, 0);
    if (length == 0)
        Fail("the text box is empty");
    // Another process's edit control gives its text only when asked with WM_GETTEXT.
    std::wstring text(std::size_t(length) + 1, L'\0');
    SendMessageW(w.edit, WM_GETTEXT, WPARAM(text.size()), LPARAM(text.data()));
    const wchar_t last = text[std::size_t(length) - 1];
    SendMessageW(w.edit, EM_SETSEL, WPARAM(length), LPARAM(length));
    std::vector<double> times;
    // The share of the render (the text box's change handler runs inside WM_CHAR) in the whole.
    double renderSum = 0;
    for (int i = 0; i < count; ++i) {
        const bool erase = i % 2 == 0;
        LARGE_INTEGER start, rendered, end;
        QueryPerformanceCounter(&start);
        SendMessageW(w.edit, WM_CHAR, erase ? WPARAM(VK_BACK) : WPARAM(last), 1);
        QueryPerformanceCounter(&rendered);
        RepaintNow(w.frame);
        QueryPerformanceCounter(&end);
        // Each keystroke must have changed the text, or the figure would mean nothing.
        if (SendMessageW(w.edit, WM_GETTEXTLENGTH, 0, 0) != (erase ? length - 1 : length))
            Fail("a keystroke did not change the text");
        times.push_back(Milliseconds(start, end));
        renderSum += Milliseconds(start, rendered);
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    std::printf("keystrokes=%d mean_ms=%.3f median_ms=%.3f min_ms=%.3f max_ms=%.3f "
                "render_mean_ms=%.3f\n",
                count, sum / double(times.size()), times[times.size() / 2], times.front(),
                times.back(), renderSum / double(times.size()));
    return 0;
}

bool NothingToPaint(HWND window) {
    if (GetUpdateRect(window, nullptr, FALSE))
        return false;
    for (HWND child : Children(window))
        if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE))
            return false;
    return true;
}

int FirstPaint(const wchar_t* exe, int count) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        std::wstring commandLine = std::wstring(L"\"") + exe + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        if (!CreateProcessW(exe, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process))
            Fail("the program could not be started");
        MainWindow w;
        const ULONGLONG deadline = GetTickCount64() + 30000;
        while (GetTickCount64() < deadline) {
            w = OpenMainWindow(process.dwProcessId);
            if (w.frame && w.area && NothingToPaint(w.frame))
                break;
            w.frame = nullptr;
            Sleep(0);
        }
        QueryPerformanceCounter(&end);
        if (!w.frame)
            Fail("the window did not appear painted");
        times.push_back(Milliseconds(start, end));
        PostMessageW(w.frame, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
            Fail("the program did not end after WM_CLOSE");
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    std::sort(times.begin(), times.end());
    std::printf("starts=%d median_ms=%.1f min_ms=%.1f max_ms=%.1f\n", count,
                times[times.size() / 2], times.front(), times.back());
    return 0;
}

// The system asks every top-level window first and, when none objects, tells it that the session
// ends; it ends the process once the window has returned from that.
int EndSession() {
    const HWND frame = FindGlyphoraWindow(false);
    if (!frame)
        Fail("the Glyphora window was not found");
    const LRESULT agreed = SendMessageW(frame, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    std::printf("query=%d\n", agreed ? 1 : 0);
    SendMessageW(frame, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"message-box" && argc == 3)
        return MessageBoxFacts(_wtoi(argv[2]));
    if (command == L"syscolor" && argc == 3) {
        const COLORREF c = GetSysColor(_wtoi(argv[2]));
        std::printf("#%02x%02x%02x\n", GetRValue(c), GetGValue(c), GetBValue(c));
        return 0;
    }
    if (command == L"text-height" && argc == 4) {
        const HFONT font = CreateFontW(_wtoi(argv[3]), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, argv[2]);
        const HDC dc = GetDC(nullptr);
        const HGDIOBJ previous = SelectObject(dc, font);
        TEXTMETRICW metrics{};
        const BOOL ok = GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        ReleaseDC(nullptr, dc);
        DeleteObject(font);
        if (!ok)
            Fail("no text metrics");
        std::printf("%ld\n", long(metrics.tmAscent + metrics.tmDescent));
        return 0;
    }
    if (command == L"keystrokes" && (argc == 3 || argc == 4))
        return Keystrokes(_wtoi(argv[2]), argc == 4 ? argv[3] : nullptr);
    if (command == L"first-paint" && argc == 4)
        return FirstPaint(argv[2], _wtoi(argv[3]));
    if (command == L"end-session" && argc == 2)
        return EndSession();
    Fail("usage: wine_probe message-box SECONDS | syscolor INDEX | text-height NAME HEIGHT | "
         "keystrokes COUNT [TEXT] | first-paint EXE COUNT | end-session");
}
