// Pictures over the layouts' own looks.
#include "Screens/FrontEnd/FrontEndPictures.h"

#include "Platform/Os/Paths.h"
#include "Window/EditFieldWin.h"
#include "Window/TexturePainter.h"

// Sets a control's picture only when the resource search or the plain path finds the file; null
// leaves the control alone.
void SetPictureIfFound(classEditFieldWin& screen, uint32_t control, const char* file) {
    if (file == nullptr || (ResolveResourceFile(file).empty() && !os::FileExists(file))) {
        return;
    }
    screen.SetPictureFrame(control, file);
}
