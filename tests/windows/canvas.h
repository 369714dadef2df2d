// A memory DC drawing into a 32-bit top-down bitmap whose pixels the tests read directly.
#pragma once

#include <windows.h>

#include <string>

class Canvas {
public:
    static constexpr DWORD unread = 0x1000000;  // no colour: what at() gives without a bitmap

    Canvas(HDC like, int width, int height) : width_(width), height_(height) {
        BITMAPINFO format = {};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = width;
        format.bmiHeader.biHeight = -height;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        dc_ = CreateCompatibleDC(like);
        bitmap_ = CreateDIBSection(like, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<const DWORD*>(bits);
        previous_ = SelectObject(dc_, bitmap_);
        PatBlt(dc_, 0, 0, width, height, WHITENESS);
    }
    ~Canvas() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Whether the bitmap exists: a process out of GDI objects gets none, and nothing may be read.
    bool made() const { return bits_ != nullptr; }
    HDC dc() const { return dc_; }
    // 0xRRGGBB, as the bitmap stores it; GdiFlush first, once the drawing is done.
    DWORD at(int x, int y) const { return made() ? bits_[y * width_ + x] & 0xFFFFFF : unread; }
    // Every pixel, for comparing two drawings whole.
    std::string picture() const {
        GdiFlush();
        if (!made()) {
            return "";
        }
        return std::string(reinterpret_cast<const char*>(bits_), 4u * width_ * height_);
    }

private:
    int width_;
    int height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    const DWORD* bits_ = nullptr;
};
