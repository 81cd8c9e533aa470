// Lets go of a reference-counted device object (texture, mesh, buffer, effect) held by a raw
// pointer and clears the pointer, so a device loss or a second release finds nothing to free.
#pragma once

template <class T> void ReleaseDeviceObject(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}
