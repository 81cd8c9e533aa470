// The main screen's side panel for a map tile holding several objects (page 5 of the context
// area): the ships, fleets and other objects on the tile as rows, the last chosen ship's owner,
// name, six figures, hit points, moves and logistics, the selection's logistics against the
// owner's limit, and a fleet formed from the selected rows.
#pragma once

#include "Galaxy/XRObject.h"
#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <cstdint>
#include <vector>

class CCustomListBox;
class CStackedEntryWnd;
class XRObject;
class classStarShip;

class CStackedShipsWnd : public classEditFieldWin {
public:
    explicit CStackedShipsWnd(MWin* parent);
    ~CStackedShipsWnd() override;

    int32_t Create() override;
    int32_t Hide(int32_t alsoParent) override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Gathers the living, active objects on the position's tile (rally points, asteroid fields
    // and mining bases left out) and enables Form Fleet for two or more own ships or fleets.
    void SetTile(const Vec3& position);
    // Gathers again for the stored position.
    void Reload();
    int32_t GetObjectCount() const;
    // The gathered object at the index; null out of range or for a ship the galaxy let go.
    XRObject* GetObjectAt(int32_t index) const;
    // As GetObjectAt, null also when the object is not a ship or fleet.
    classStarShip* GetShipAt(int32_t index) const;
    // Forgets the gathered objects when the object is among them: 1, else 0.
    int32_t ForgetObject(const XRObject* object);
    // Rewrites the hit-point line when the current object is that ship and still on the tile.
    int32_t UpdateHitPointsText(const XRObject* object);
    void FormFleet();
    void DisbandSelectedFleets();
    void DecommissionSelection();

    int32_t GetCurrentIndex() const { return m_current; }
    int32_t GetSelectedLogistics() const { return m_selectedLogistics; }
    CCustomListBox* GetList() const { return m_list; }
    size_t GetPoolSize() const { return m_pool.size(); }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    struct Gathered {
        XRObject* object = nullptr;
        // The same object as a ship, taken while it was alive: nothing is cast or read through a
        // ship the galaxy may have freed since.
        classStarShip* ship = nullptr;
        int32_t kind = -1;
        int32_t id = -1;
    };

    void LoadPanelLayout();
    void Gather();
    void UpdateFormFleetButton();
    void FillList();
    void ShowCurrentObject();
    void ShowSelectedLogistics();
    void ShowHitPoints(classStarShip& ship);
    void ShowDetailsOfCurrent();
    // keepPicked: the galaxy's selected ship keeps its mark.
    void ClearSelectionMarks(bool keepPicked = false);
    void TrimRowPool();
    CStackedEntryWnd* GetPooledRow();
    // The selected rows' ships the galaxy still holds, in list order.
    std::vector<CStackedEntryWnd*> SelectedRows() const;
    bool DropInvalidSelections();
    bool ValidateFleetSelection();
    void FormFleetFromSelection();
    void ShowFleetMessage(const char* key);

    CCustomListBox* m_list = nullptr;
    std::vector<Gathered> m_objects;
    std::vector<EditFieldDef> m_entryLayout;
    std::vector<CStackedEntryWnd*> m_pool;
    size_t m_poolUsed = 0;
    size_t m_largestRowCount = 0;
    int32_t m_largestRowTurn = -1;
    Vec3 m_position{};
    int32_t m_selectedLogistics = 0;
    int32_t m_current = 0;
    bool m_layoutLoaded = false;
    bool m_tileSet = false;
};
