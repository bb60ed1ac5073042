#include "platform/WindowCapture.h"

#include <objbase.h>
#include <wincodec.h>
#include <windows.h>

#include <memory>
#include <stdexcept>

#include "platform/SafeFile.h"
#include "platform/Win32Text.h"

namespace lumora::platform {

namespace {

struct ComRelease {
    void operator()(IUnknown *object) const { object->Release(); }
};
template <class T>
using ComPtr = std::unique_ptr<T, ComRelease>;

void check(HRESULT result, const char *step) {
    if (FAILED(result))
        throw std::runtime_error(std::string("the PNG could not be made: ") + step + ": " +
                                 systemErrorText(static_cast<unsigned long>(result)));
}

// COM for this thread, for as long as the encoding takes (a thread that has it already keeps it).
class ComScope {
public:
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComScope() {
        if (SUCCEEDED(result_))
            CoUninitialize();
    }
    ComScope(const ComScope &) = delete;
    ComScope &operator=(const ComScope &) = delete;

private:
    HRESULT result_;
};

} // namespace

WindowImage captureWindow(void *window) {
    const auto hwnd = static_cast<HWND>(window);
    RECT frame{};
    if (!GetWindowRect(hwnd, &frame))
        throw std::runtime_error("the window cannot be pictured: " + systemErrorText(GetLastError()));
    WindowImage image;
    image.width = frame.right - frame.left;
    image.height = frame.bottom - frame.top;
    if (image.width <= 0 || image.height <= 0 || image.width > 16384 || image.height > 16384)
        throw std::runtime_error("the window cannot be pictured: it is " + std::to_string(image.width) + " x " +
                                 std::to_string(image.height) + " pixels");

    // The window's own device context: complete at once, where the screen's lags behind.
    HDC source = GetWindowDC(hwnd);
    if (!source)
        throw std::runtime_error("the window cannot be pictured: no device context");
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HDC memory = CreateCompatibleDC(source);
    HBITMAP dib = memory ? CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    bool copied = false;
    if (dib) {
        HGDIOBJ old = SelectObject(memory, dib);
        copied = BitBlt(memory, 0, 0, image.width, image.height, source, 0, 0, SRCCOPY) != 0;
        GdiFlush();
        if (copied) {
            const auto *pixels = static_cast<const std::uint32_t *>(bits);
            image.pixels.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height);
        }
        SelectObject(memory, old);
        DeleteObject(dib);
    }
    if (memory)
        DeleteDC(memory);
    ReleaseDC(hwnd, source);
    if (!copied)
        throw std::runtime_error("the window cannot be pictured: copying its pixels failed");
    for (std::uint32_t &p : image.pixels)
        p |= 0xFF000000u;
    return image;
}

void savePng(const WindowImage &image, const std::string &path) {
    const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != count)
        throw std::runtime_error("the PNG could not be made: the picture is empty or damaged");
    ComScope com;
    IWICImagingFactory *rawFactory = nullptr;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           reinterpret_cast<void **>(&rawFactory)),
          "no imaging component");
    const ComPtr<IWICImagingFactory> factory(rawFactory);

    IWICBitmap *rawBitmap = nullptr;
    const UINT stride = static_cast<UINT>(image.width) * 4;
    check(factory->CreateBitmapFromMemory(static_cast<UINT>(image.width), static_cast<UINT>(image.height),
                                          GUID_WICPixelFormat32bppBGRA, stride, stride * image.height,
                                          reinterpret_cast<BYTE *>(const_cast<std::uint32_t *>(image.pixels.data())),
                                          &rawBitmap),
          "the pixels");
    const ComPtr<IWICBitmap> bitmap(rawBitmap);

    IStream *rawStream = nullptr;
    check(CreateStreamOnHGlobal(nullptr, TRUE, &rawStream), "a memory stream");
    const ComPtr<IStream> stream(rawStream);
    IWICBitmapEncoder *rawEncoder = nullptr;
    check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &rawEncoder), "no PNG encoder");
    const ComPtr<IWICBitmapEncoder> encoder(rawEncoder);
    check(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), "the encoder");
    IWICBitmapFrameEncode *rawFrame = nullptr;
    check(encoder->CreateNewFrame(&rawFrame, nullptr), "a frame");
    const ComPtr<IWICBitmapFrameEncode> frame(rawFrame);
    check(frame->Initialize(nullptr), "the frame");
    check(frame->SetSize(static_cast<UINT>(image.width), static_cast<UINT>(image.height)), "the size");
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    check(frame->SetPixelFormat(&format), "the pixel format");
    check(frame->WriteSource(bitmap.get(), nullptr), "the pixels");
    check(frame->Commit(), "the frame");
    check(encoder->Commit(), "the file");

    LARGE_INTEGER zero{};
    ULARGE_INTEGER end{};
    check(stream->Seek(zero, STREAM_SEEK_CUR, &end), "its length");
    HGLOBAL memory = nullptr;
    check(GetHGlobalFromStream(stream.get(), &memory), "its bytes");
    const void *bytes = GlobalLock(memory);
    if (!bytes)
        throw std::runtime_error("the PNG could not be made: its bytes cannot be read");
    const std::string png(static_cast<const char *>(bytes), static_cast<std::size_t>(end.QuadPart));
    GlobalUnlock(memory);

    std::string cause;
    if (!writeFileSafely(path, png, cause))
        throw std::runtime_error("the picture could not be written to " + path + ": " + cause);
}

} // namespace lumora::platform
