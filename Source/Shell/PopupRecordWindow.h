// A popup window that takes its request's record from the popup manager (the alert and the
// achievement window): it answers whether it took the record, so that a record it cannot take now
// stays queued for later instead of being lost.
#pragma once

class CMessageData;
struct PopupRequest;

class IPopupRecordWindow {
public:
    virtual ~IPopupRecordWindow() = default;
    // True when the window took the record (it owns it from now on); false leaves it with the caller.
    virtual bool TakePopupRecord(CMessageData* message, const PopupRequest& request) = 0;
};
