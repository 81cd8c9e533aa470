// A popup window that takes what its request carries from the popup manager (the alert and the
// achievement window take the record, the research headline its technology): it answers whether it
// took the record, so that a record the alert cannot take now stays queued for later instead of
// being lost.
#pragma once

class CMessageData;
struct PopupRequest;

class IPopupRecordWindow {
public:
    virtual ~IPopupRecordWindow() = default;
    // True when the window took the record (it owns it from now on); false leaves it with the caller.
    // The window takes the request's other fields (planet, technology) as it needs them.
    virtual bool TakePopupRecord(CMessageData* message, const PopupRequest& request) = 0;
    // False when the window has nothing to show (the news without news): the request then ends
    // without it showing.
    virtual bool HasPopupContent() const { return true; }
};
