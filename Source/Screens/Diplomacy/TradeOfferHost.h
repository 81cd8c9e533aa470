// What the trade window's popups ask of the window that holds them: the talks whose offer they
// change, and the notice that the offer changed. The popups need no more of the window's class.
#pragma once

class CTradeNegotiation;

class ITradeOfferHost {
public:
    virtual CTradeNegotiation& Negotiation() = 0;
    // The offer record changed: the conversation follows, the lists show it again.
    virtual void OfferChanged() = 0;

protected:
    ~ITradeOfferHost() = default;
};
