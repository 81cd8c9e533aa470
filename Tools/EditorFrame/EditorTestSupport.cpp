#include "EditorTestSupport.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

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
    // The toolkit draws on its frame clock: let the loop run for a few frames.
    for (int i = 0; i < 10; ++i) {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending()) {
            wxTheApp->Dispatch();
        }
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
