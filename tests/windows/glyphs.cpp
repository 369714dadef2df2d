// Each character drawn alone, in a memory DC or by a push button of its own, and compared whole.
#include "glyphs.h"

#include <map>
#include <set>

#include "canvas.h"
#include "window_fixture.h"

namespace {

constexpr wchar_t noFontHasIt[] = L"\x0378";

std::string drawn(const std::wstring& character, const GlyphDrawing& how) {
    HDC screen = GetDC(nullptr);
    std::string picture;
    if (how.likeButton) {
        RECT client = {};
        GetClientRect(how.likeButton, &client);
        const LONG style = GetWindowLongW(how.likeButton, GWL_STYLE) & ~WS_VISIBLE;
        // An id no control of the game has, and no notice to the game's window of its coming.
        HWND button = CreateWindowExW(WS_EX_NOPARENTNOTIFY, L"BUTTON", character.c_str(), style, 0,
                                      0, client.right, client.bottom, GetParent(how.likeButton),
                                      reinterpret_cast<HMENU>(INT_PTR{0xFFF0}),
                                      GetModuleHandleW(nullptr), nullptr);
        if (auto font = static_cast<WPARAM>(SendMessageW(how.likeButton, WM_GETFONT, 0, 0))) {
            SendMessageW(button, WM_SETFONT, font, FALSE);
        }
        Canvas canvas(screen, client.right, client.bottom);
        SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()),
                     PRF_CLIENT | PRF_ERASEBKGND);
        picture = canvas.picture();
        DestroyWindow(button);
    } else {
        Canvas canvas(screen, 64, 64);
        HGDIOBJ previous = how.font ? SelectObject(canvas.dc(), how.font) : nullptr;
        TextOutW(canvas.dc(), 0, 0, character.c_str(), static_cast<int>(character.size()));
        picture = canvas.picture();
        if (previous) {
            SelectObject(canvas.dc(), previous);
        }
    }
    ReleaseDC(nullptr, screen);
    return picture;
}

std::string named(wchar_t character) {
    char utf8[8] = {};
    WideCharToMultiByte(CP_UTF8, 0, &character, 1, utf8, sizeof utf8, nullptr, nullptr);
    char code[16];
    wsprintfA(code, " (U+%04X)", static_cast<unsigned>(character));
    return std::string("'") + utf8 + "'" + code;
}

}  // namespace

::testing::AssertionResult drawnAsThemselves(const std::vector<std::string>& texts,
                                             const GlyphDrawing& how) {
    std::set<wchar_t> characters;
    for (const std::string& text : texts) {
        wchar_t wide[256] = {};
        MultiByteToWideChar(japaneseCodePage, 0, text.c_str(), -1, wide, 256);
        for (const wchar_t* c = wide; *c; ++c) {
            if (*c != L' ') {
                characters.insert(*c);
            }
        }
    }
    const std::string missing = drawn(noFontHasIt, how);
    const std::string nothing = drawn(std::wstring(), how);
    std::string boxes, blanks, alike;
    std::map<std::string, wchar_t> seen;
    for (wchar_t character : characters) {
        const std::string picture = drawn(std::wstring(1, character), how);
        if (picture == missing) {
            boxes += " " + named(character);
        } else if (picture == nothing) {
            blanks += " " + named(character);
        } else if (auto [first, isNew] = seen.emplace(picture, character); !isNew) {
            alike += " " + named(first->second) + " and " + named(character) + ";";
        }
    }
    if (boxes.empty() && blanks.empty() && alike.empty()) {
        return ::testing::AssertionSuccess();
    }
    auto failure = ::testing::AssertionFailure() << "characters " << how.what << ":";
    if (!boxes.empty()) {
        failure << " drawn as the missing-glyph box, as a character no font has (no font here has "
                   "them):"
                << boxes << ".";
    }
    if (!blanks.empty()) {
        failure << " drawn as nothing:" << blanks << ".";
    }
    if (!alike.empty()) {
        failure << " drawn alike:" << alike;
    }
    return failure;
}
