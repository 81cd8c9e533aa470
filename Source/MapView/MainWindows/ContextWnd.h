// The plain side panel of the main screen's context area (context mode 4): a selected star,
// anomaly, resource, asteroid field, ascension crystal or uncolonised planet turning in a model
// view, with its name and a description. A star can be renamed from it. The panel keeps the object
// by kind and id and finds it again in the galaxy at each refresh and button, so an object taken
// off the map or freed with its game leaves the panel empty.
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>
#include <string>

class CModelViewWindow;
class XRObject;
class classCivilization;
class classPlanet;

class CContextWnd : public classEditFieldWin {
public:
    explicit CContextWnd(MWin* parent);
    ~CContextWnd() override;

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Shows the object (its graphic from the galaxy map view, its texts), or clears the panel
    // (null, answering 0).
    int32_t SetObject(XRObject* object);
    // The shown object while its game's galaxy still holds it on the map, else null.
    XRObject* GetObject() const;
    CModelViewWindow* GetModelView() const { return m_modelView; }
    // The texts last shown (tests).
    const std::string& GetTitle() const { return m_title; }
    const std::string& GetBody() const { return m_body; }

private:
    // The shown object looked up again; when it is gone the panel forgets it and shows nothing.
    XRObject* CurrentObject();
    // No texts, no graphic, no rename button and no class icon.
    void ShowNothing();
    void BuildTexts(XRObject& object);
    void ShowPlanet(classPlanet& planet, const classCivilization& player);

    // What names the shown object: its kind and id (-1 none) in the game of the id.
    int32_t m_kind = -1;
    int32_t m_id = -1;
    int32_t m_gameId = 0;
    MWin* m_renameButton = nullptr;
    CModelViewWindow* m_modelView = nullptr;
    std::string m_title;
    std::string m_body;
};

// Registers the panel as the page of context mode 4.
void RegisterPlainContextPage();
