// Field binding: the descriptors a layout leaves in its window's field group tie each control to
// program data. EditFieldsUpdate copies bound values into the controls; EditFieldsHandleEvent sees
// every control event first, writes edited values back, and rewrites the event's window ID to the
// control's layout ID, so screens only deal with layout IDs. A change of bound data reaches the
// screen as kind 0x8301.
#pragma once

#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

// Every field (layoutId 0xFFFF) or one; 0, or 1 (logged) when the group has no descriptors.
int32_t EditFieldsUpdate(EditFieldGroup* group, uint32_t layoutId);
// 1 when the control set consumed the event, 0 when the screen shall see it (with the code and
// parameters as rewritten).
int32_t EditFieldsHandleEvent(EditFieldGroup* group, uint32_t* code, EventParam* p1, EventParam* p2);
// The address of a descriptor's data, or null when it has none.
void* EditFieldData(const EditFieldGroup* group, const EditFieldDesc* desc);
