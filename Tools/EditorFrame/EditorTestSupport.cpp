#include "EditorTestSupport.h"

#include "EditorMainFrame.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <dlfcn.h>

#include <fstream>
#include <iterator>

std::vector<DamagedFileCase> DamagedCopiesOf(const std::string& sound, bool xml) {
    // An INI file cut right before a "=" past its middle ends in a key without its value; an XML
    // file cut in the middle leaves its elements open.
    size_t cut = sound.size() / 2;
    if (!xml) {
        cut = sound.find('=', cut);
    }
    const std::string garbage("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20);
    return {{"Cut", sound.substr(0, cut), xml ? "not whole XML" : "neither a heading nor a setting"},
            {"Garbage", garbage, xml ? "not whole XML" : "not text"},
            {"Empty", "", "the file is empty"}};
}

std::string OpenDamagedCopy(CMainFrame& frame, ScriptedPrompt& prompt, const DamagedFileCase& damaged,
                            const std::string& path) {
    std::ofstream(path, std::ios::binary) << damaged.bytes;
    prompt.shown.clear();
    if (frame.OpenFile(path)) {
        return "the file was opened";
    }
    if (prompt.shown.size() != 1) {
        return std::to_string(prompt.shown.size()) + " dialogs were shown";
    }
    const std::string& shown = prompt.shown[0];
    if (shown.find("Cannot open " + path + ": ") == std::string::npos || shown.find(damaged.why) == std::string::npos) {
        return "the dialog said: " + shown;
    }
    return {};
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool StartEditorTestFramework(int& argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        return false;
    }
    wxInitAllImageHandlers();
    return wxTheApp->CallOnInit();
}

void StopEditorTestFramework() {
    wxTheApp->OnExit();
    wxEntryCleanup();
}

void PumpEditorEvents() {
    // The toolkit draws on its frame clock: let the loop run for a few frames. The tests run no
    // main loop, so a yield (which makes one for the call) is what dispatches the toolkit's events.
    for (int i = 0; i < 10; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
}

bool SaveWindowPicture(wxWindow* window, const std::string& path) {
    const wxRect rect = window->GetScreenRect();
    if (rect.IsEmpty()) {
        return false;
    }
    wxBitmap bitmap(rect.GetWidth(), rect.GetHeight());
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetX(), rect.GetY());
    memory.SelectObject(wxNullBitmap);
    return bitmap.SaveFile(path, wxBITMAP_TYPE_PNG);
}

// The toolkit and its drawing library are already loaded by the window library; their functions
// are looked up rather than linked, as their headers are not installed.
bool SaveDrawnWindowPicture(wxWindow* window, const std::string& path) {
    using CreateSurface = void* (*)(int, int, int);
    using CreateContext = void* (*)(void*);
    using DrawWidget = void (*)(void*, void*);
    using WidgetSize = int (*)(void*);
    using WritePng = int (*)(void*, const char*);
    using Release = void (*)(void*);
    auto createSurface = reinterpret_cast<CreateSurface>(dlsym(RTLD_DEFAULT, "cairo_image_surface_create"));
    auto createContext = reinterpret_cast<CreateContext>(dlsym(RTLD_DEFAULT, "cairo_create"));
    auto drawWidget = reinterpret_cast<DrawWidget>(dlsym(RTLD_DEFAULT, "gtk_widget_draw"));
    auto width = reinterpret_cast<WidgetSize>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width"));
    auto height = reinterpret_cast<WidgetSize>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_height"));
    auto writePng = reinterpret_cast<WritePng>(dlsym(RTLD_DEFAULT, "cairo_surface_write_to_png"));
    auto destroyContext = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "cairo_destroy"));
    auto destroySurface = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "cairo_surface_destroy"));
    if (!createSurface || !createContext || !drawWidget || !width || !height || !writePng || !destroyContext ||
        !destroySurface) {
        return SaveWindowPicture(window, path);
    }
    void* widget = window->GetHandle();
    constexpr int kArgb32 = 0;
    void* surface = createSurface(kArgb32, width(widget), height(widget));
    void* context = createContext(surface);
    drawWidget(widget, context);
    const bool written = writePng(surface, path.c_str()) == 0;
    destroyContext(context);
    destroySurface(surface);
    return written;
}
