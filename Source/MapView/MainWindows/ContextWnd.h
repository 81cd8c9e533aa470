// The plain side panel of the main screen's context area (context mode 4): a selected star,
// anomaly, resource, asteroid field, ascension crystal or uncolonised planet turning in a model
// view, with its name and a description. A star can be renamed from it.
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>
#include <string>

class CAsteroidField;
class CModelViewWindow;
class XRObject;
class classAnomaly;
class CAscensionCrystal;
class classPlanet;
class classResource;
class classStar;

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
    XRObject* GetObject() const { return m_object; }
    CModelViewWindow* GetModelView() const { return m_modelView; }
    // The texts last shown (tests).
    const std::string& GetTitle() const { return m_title; }
    const std::string& GetBody() const { return m_body; }

private:
    void BuildTexts();

    XRObject* m_object = nullptr;
    classStar* m_star = nullptr;
    classAnomaly* m_anomaly = nullptr;
    classResource* m_resource = nullptr;
    CAsteroidField* m_asteroidField = nullptr;
    classPlanet* m_planet = nullptr;
    CAscensionCrystal* m_crystal = nullptr;
    MWin* m_renameButton = nullptr;
    CModelViewWindow* m_modelView = nullptr;
    std::string m_title;
    std::string m_body;
};

// Registers the panel as the page of context mode 4.
void RegisterPlainContextPage();
