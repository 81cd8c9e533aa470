// The fleet battle's rounds: the battle log replayed a few entries at a time as timed volleys,
// marquee lines, first-round messages and ship deaths; the per-frame update; skipping to the end,
// replaying, and the battle camera.
#include "Battles/Scenes/FleetCombat.h"

#include "Battles/BattleGeometry.h"
#include "Battles/BattleProcesses.h"
#include "Battles/Scenes/CameraProcesses.h"
#include "Battles/Scenes/EffectProcesses.h"
#include "Battles/Scenes/ExplosionEffects.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Battles/Scenes/ShipDamageProcesses.h"
#include "Battles/Scenes/ShipVolleyGraphics.h"
#include "Battles/Scenes/WeaponFireProcesses.h"

#include "Graphics/FleetFormation.h"
#include "Graphics/ShipDamageIndicator.h"
#include "Graphics/ShipGraphic.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include "Rendra/Camera.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include <algorithm>
#include <cmath>

namespace {

// A fleet is judged by the best first-round strength among its members, a lone ship by its own
// figure. A null ship counts as having no bonus, so a log entry with one side unset can still be
// worded by FirstRoundText.
bool HadFirstRoundBonus(classStarShip* ship) {
    if (ship == nullptr) {
        return false;
    }
    return ship->IsFleet() ? static_cast<CFleet*>(ship)->GetBestFirstRoundStrength() > 0
                           : ship->GetFleetFirstRoundStrength() > 0;
}

// nDamage already holds the damage after the battle while the battle is being shown, so this tells
// the outcome from the first frame on. With 100 hit points, 100 damage leaves 0 and the ship dies;
// 99 leaves 1 and it survives.
bool ShipDiesInBattle(const classStarShip* ship) {
    return ship->nHitPoints - ship->nDamage < 1;
}

// The fire effects among the processes that are aimed at the node.
std::vector<CFireWeaponProcess*> FiresAt(const std::vector<ProcessPtr>& fires, ISceneNode* node) {
    std::vector<CFireWeaponProcess*> out;
    for (const ProcessPtr& p : fires) {
        auto* fire = dynamic_cast<CFireWeaponProcess*>(p.Get());
        if (fire != nullptr && !fire->IsDead() && fire->GetTargetNode() == node) {
            out.push_back(fire);
        }
    }
    return out;
}

} // namespace

// Restarts the presentation random sequence from the stored seed, so that what is drawn next does
// not depend on how many numbers were drawn before.
void CFleetCombat::ReseedRandom() {
    SeedPresentationRandom(m_seed);
}

// Gives a pointer into the ship's own log, not a copy, so it must not be kept across a change to
// that log. An index past the end, or no log ship at all, gives null, which both replay loops
// skip.
const BattleLogEntry* CFleetCombat::LogEntry(size_t index) const {
    if (m_logShip == nullptr || index >= m_logShip->GetBattleLog().size()) {
        return nullptr;
    }
    return &m_logShip->GetBattleLog()[index];
}

// Counts for each ship the volley entries it takes part in, as shooter or as target.
// NoteVolleyShown counts the same entries down again, once per side, and a count of zero marks a
// ship's last appearance. The test on the kind must therefore match the one in RunRound, or deaths
// would come too early or not at all.
void CFleetCombat::CountShipVolleys() {
    m_volleysLeft.clear();
    if (m_logShip == nullptr) {
        return;
    }
    for (const BattleLogEntry& entry : m_logShip->GetBattleLog()) {
        if (entry.kind == 3 || entry.kind == 6) {
            ++m_volleysLeft[entry.shooter];
            ++m_volleysLeft[entry.target];
        }
    }
}

// Queues the first round behind a short delay. RunRound chains the same kind of process behind
// each round it builds, which keeps the battle going.
void CFleetCombat::StartRounds() {
    if (m_manager == nullptr) {
        return;
    }
    ProcessPtr delay(new CDelayProcess(100));
    delay->SetNext(ProcessPtr(new CCreateFleetBattleCombatProcess(this)));
    m_manager->Attach(delay);
}

// Gives an empty string when neither side had a bonus to lose; callers take that as a sign to show
// nothing. When just one side had it, the text is filled with that side's name.
std::string CFleetCombat::FirstRoundText(const BattleLogEntry& entry) const {
    const bool first = HadFirstRoundBonus(entry.shooter);
    const bool second = HadFirstRoundBonus(entry.target);
    if (first && second) {
        return GameString("FleetCombatWnd", "EndFirstRoundTwoFleetsLostBonus");
    }
    if (first || second) {
        classStarShip* side = first ? entry.shooter : entry.target;
        return FormatText(GameString("FleetCombatWnd", "EndFirstRoundOneFleetLostBonus"), side->GetName());
    }
    return std::string();
}

// Wraps the volley's effects in a composite, behind a small random delay that keeps volleys from
// firing in step. The composite is what the caller gets, so it can attach the marquee line beside
// the shots and chain a death after them. The result is null when DoShipVolley makes nothing.
SmartPtr<CProcess> CFleetCombat::BuildVolley(classStarShip* shooter, ISceneNode* shooterNode, classStarShip* target,
                                             ISceneNode* targetNode, int32_t damage, bool secondKind,
                                             const VolleyValues& values) {
    ProcessPtr composite(new CCompositeProcess(kCompositeProcessType));
    ProcessPtr delay(new CDelayProcess(static_cast<uint32_t>(PresentationRandomRange(10.0f, 50.0f))));
    // A starbase has a fixed scale; other targets get one more than the hull scale of their node,
    // so a hull scale of 0.5 gives 1.5.
    const float targetScale = target != nullptr && target->IsStarbase() ? 1.15f : HullScaleOfNode(targetNode) + 1.0f;
    float endTime = 0.0f;
    SmartPtr<CProcess> volley = DoShipVolley(Graphics(), 1, m_scene, shooter, shooterNode, target, targetNode, damage,
                                             &endTime, 0, secondKind ? 1 : 0, targetScale, values);
    if (!volley) {
        return SmartPtr<CProcess>();
    }
    delay->SetNext(volley);
    static_cast<CCompositeProcess*>(composite.Get())->Attach(delay);
    return composite;
}

// Called once for each side of a volley. It lowers the ship's count and, at its last volley,
// queues the death effect if the ship is lost in this battle. A ship missing from the counts
// starts at 0, drops to -1 and is treated as being at its last volley.
void CFleetCombat::NoteVolleyShown(classStarShip* ship, ISceneNode* node, CCompositeProcess& round, CProcess* volley) {
    if (ship == nullptr) {
        return;
    }
    int32_t& left = m_volleysLeft[ship];
    --left;
    // A ship with volleys still to come must stay visible, since later entries need it as shooter
    // or target.
    if (left > 0 || !ShipDiesInBattle(ship) || node == nullptr) {
        return;
    }
    ProcessPtr death = CreateShipDeathEffect(&Graphics(), false, m_scene, ship, node, 0.0f, false, 1.66f, false);
    if (!death) {
        return;
    }
    // Fires from earlier rounds may still be running in the manager, while this round is not
    // attached there until RunRound ends. Both are searched into one list, or the ship could blow
    // up before a shot already on its way reaches it.
    std::vector<ProcessPtr> fires;
    if (m_manager != nullptr) {
        m_manager->GetProcessesOfType(kFireWeaponProcessType, fires, true, kCompositeProcessType);
    }
    round.GetProcessesOfType(kFireWeaponProcessType, fires, true, kCompositeProcessType);
    std::vector<CFireWeaponProcess*> aimed = FiresAt(fires, node);
    if (!aimed.empty()) {
        // After the fire aimed at it that ends last.
        CFireWeaponProcess* last = *std::max_element(aimed.begin(), aimed.end(), [](auto* a, auto* b) {
            return a->GetFlightTimeLeft() < b->GetFlightTimeLeft();
        });
        last->AppendToChain(death);
    } else if (volley != nullptr) {
        // With no fire aimed at the ship, for instance when it was the shooter, the death follows
        // the whole volley. Without a volley either, it simply runs as part of the round.
        volley->AppendToChain(death);
    } else {
        round.Attach(death);
    }
}

// Builds one round as a composite of delayed chains that run side by side, then attaches it to the
// manager in one piece. The log is read from its last entry back to its first, and m_logCursor
// stands one past the next entry to show. Once the log is used up but effects are still running,
// the loop below does nothing and the round only queues another one, until few enough processes
// remain for the report.
void CFleetCombat::RunRound() {
    if (m_manager == nullptr) {
        return;
    }
    auto* round = new CCompositeProcess(kCompositeProcessType);
    ProcessPtr roundPtr(round);
    if (m_logCursor == 0 && m_manager->GetProcessCount() <= 2) {
        // A ship that dies in this battle and is still shown (its death effect could not be made)
        // is hidden now: waiting for it would run empty rounds for ever.
        for (CombatShipTrack& track : m_tracks) {
            if (track.destroyed && track.node != nullptr && !track.node->IsHidden()) {
                track.node->SetHidden(true);
                if (classStarShip* ship = GetShipOfNode(track.node)) {
                    Screen().MarkShipDestroyed(ship);
                }
            }
        }
        // The battle report takes the place of the next round. Returning here without queuing
        // another round is what ends the sequence.
        ProcessPtr delay(new CDelayProcess(500));
        delay->SetNext(ProcessPtr(new CBattleReportProcess(m_logShip, 0, 0, this)));
        round->Attach(delay);
        m_manager->Attach(roundPtr);
        return;
    }
    float start = 0.0f;
    // The draw is cut to a whole number, so 3.7 gives three entries. The loop stops sooner if the
    // log runs out.
    const int32_t count = static_cast<int32_t>(PresentationRandomRange(1.0f, 4.0f));
    for (int32_t n = 0; n < count && m_logCursor > 0; ++n) {
        // The start times add up, because the chains of a round all begin counting together. Draws
        // of 400 and 650 start the entries at 400 and 1050, which keeps them in log order.
        start = static_cast<float>(static_cast<int32_t>(PresentationRandomRange(100.0f, 1000.0f) + start));
        // Lowered before the lookup, so that an entry skipped as null still moves the loop towards
        // its end.
        --m_logCursor;
        const BattleLogEntry* entry = LogEntry(m_logCursor);
        if (entry == nullptr) {
            continue;
        }
        if (entry->kind == 1) {
            const std::string text = FirstRoundText(*entry);
            // With no text, the process that ends the first round is not made either; the two go
            // together in one composite behind the delay.
            if (!text.empty()) {
                ProcessPtr delay(new CDelayProcess(static_cast<uint32_t>(start) + 10));
                auto* both = new CCompositeProcess(kCompositeProcessType);
                ProcessPtr bothPtr(both);
                both->Attach(ProcessPtr(new CEndFirstRoundProcess()));
                both->Attach(ProcessPtr(new CAddFleetBattleTextMessageProcess(text)));
                delay->SetNext(bothPtr);
                round->Attach(delay);
            }
        } else if (entry->kind == 3 || entry->kind == 6) {
            ISceneNode* shooterNode = GetNodeOfShip(entry->shooter);
            ISceneNode* targetNode = GetNodeOfShip(entry->target);
            VolleyValues values;
            // The log keeps the weapons in the order mass driver, beam, missile.
            values.massDriver = entry->weaponsFired[0];
            values.beam = entry->weaponsFired[1];
            values.missile = entry->weaponsFired[2];
            ProcessPtr delay(new CDelayProcess(static_cast<uint32_t>(start)));
            ProcessPtr volley = BuildVolley(entry->shooter, shooterNode, entry->target, targetNode, entry->damage,
                                            entry->kind == 6, values);
            // The marquee wants its flags in another order than the log: target destroyed, beam,
            // mass driver, missile. Swapping the middle two would name the wrong weapon.
            const std::array<uint8_t, 4> options{entry->targetDestroyed, static_cast<uint8_t>(values.beam >= 1),
                                                 static_cast<uint8_t>(values.massDriver >= 1),
                                                 static_cast<uint8_t>(values.missile >= 1)};
            ProcessPtr marquee(
                new CAddFleetBattleMessageToMarqueeProcess(entry->shooter, entry->target, entry->damage, options));
            if (volley) {
                // The cast holds because BuildVolley returns either null or its composite.
                // Attached there, the line runs alongside the shots; without a volley it follows
                // the delay alone, so the entry is still reported.
                static_cast<CCompositeProcess*>(volley.Get())->Attach(marquee);
                delay->SetNext(volley);
            } else {
                delay->SetNext(marquee);
            }
            // Must come before the two calls below, which search the round for fires aimed at a
            // dying ship and would otherwise miss this volley's.
            round->Attach(delay);
            NoteVolleyShown(entry->shooter, shooterNode, *round, volley.Get());
            NoteVolleyShown(entry->target, targetNode, *round, volley.Get());
        }
    }
    // Counted from the last entry's start, so the next round cannot begin before that entry does:
    // a start of 1050 and a draw of 1000 give 2050.
    ProcessPtr next(new CDelayProcess(static_cast<uint32_t>(PresentationRandomRange(900.0f, 1500.0f) + start)));
    next->SetNext(ProcessPtr(new CCreateFleetBattleCombatProcess(this)));
    round->Attach(next);
    m_manager->Attach(roundPtr);
}

// The mode is kept even when there is no camera, and CreateCamera hands it to the next one.
void CFleetCombat::SetCameraMode(int32_t mode) {
    m_cameraMode = mode;
    if (m_cameraProcess != nullptr) {
        // The screen's details panel may have come or gone since the camera was made.
        m_cameraProcess->SetMarginOn(Screen().IsViewMarginOn());
        m_cameraProcess->SetMode(mode, true);
        m_cameraProcess->OnUpdate(0);
    }
}

// Safe to call with no camera. The raw pointer is cleared before the holder lets go, so it does
// not outlive the process it points to. SkipToEnd and Replay call this before they empty the
// manager.
void CFleetCombat::ReleaseCamera() {
    if (m_cameraProcess != nullptr) {
        m_cameraProcess->Kill();
        if (m_manager != nullptr && !m_closing && m_cameraProcess->IsAttached()) {
            m_manager->Detach(m_cameraHolder);
        }
        m_cameraProcess = nullptr;
        m_cameraHolder = ProcessPtr();
    }
}

// Replaces the camera with a new one that looks from one side's lead ship to the other's. The
// scene bounds are brought up to date first, and the random sequence is restarted before and
// after, so later draws do not depend on how many the camera setup used.
void CFleetCombat::CreateCamera(bool applyMode) {
    if (m_scene != nullptr) {
        if (ISceneNode* root = m_scene->GetRoot()) {
            root->InvalidateBounds();
            root->UpdateBounds();
        }
    }
    ReseedRandom();
    ReleaseCamera();
    m_cameraProcess = new CFleetCameraProcess(m_camera, this);
    m_cameraHolder = ProcessPtr(m_cameraProcess);
    m_cameraProcess->SetShotDurationRange(4.0f, 8.0f);
    m_cameraProcess->SetMarginOn(Screen().IsViewMarginOn());
    if (!m_attackerFormations.empty() && !m_defenderFormations.empty()) {
        m_cameraProcess->SetMode(m_cameraMode, applyMode);
        ISceneNode* attackerLead = m_attackerFormations.front()->GetShipNode(0);
        ISceneNode* defenderLead = m_defenderFormations.front()->GetShipNode(0);
        const int32_t player = g_currentPlayer;
        const bool attackerIsPlayer = m_attacker != nullptr && m_attacker->GetOwner() == player;
        // The player's lead ship is the subject. When the attacker is not the player's, the
        // defender takes that place, whoever owns it.
        m_cameraSubject = attackerIsPlayer ? attackerLead : defenderLead;
        m_cameraTarget = attackerIsPlayer ? defenderLead : attackerLead;
    } else {
        // Without two formed sides there is no pair yet; Update sees the null nodes and tries to
        // pick one on each frame.
        m_cameraSubject = m_cameraTarget = nullptr;
    }
    m_cameraProcess->SetSubjectAndTarget(m_cameraSubject, m_cameraTarget);
    if (m_manager != nullptr) {
        m_manager->Attach(m_cameraHolder);
    }
    m_cameraProcess->RestartShotList();
    m_cameraSwitchTime = PresentationRandomRange(5.0f, 15.0f);
    m_cameraProcess->OnUpdate(0);
    ReseedRandom();
}

// Leaves the pair alone when there are at most two ships, as there is no other pair to choose. If
// either node picked is null, the old pair and the expired timer stay, so Update tries again on
// the next frame.
void CFleetCombat::PickRandomCameraPair() {
    if (m_cameraProcess == nullptr || m_tracks.size() <= 2) {
        return;
    }
    const int32_t count = static_cast<int32_t>(m_tracks.size());
    const bool watchPlayer = GameFolders().Preferences().GetInt("GameOptions", "AlwaysWatchPlayerShips", 0) != 0;
    const int32_t player = g_currentPlayer;
    int32_t first = 0, second = 1;
    // The number of tries is bounded because there may be no ship that fits, for instance when all
    // of the player's ships are gone. The last pair drawn is then used.
    for (int32_t attempt = 0; attempt < 200; ++attempt) {
        first = static_cast<int32_t>(PresentationRandomRange(0.0f, static_cast<float>(count - 1)));
        second = static_cast<int32_t>(PresentationRandomRange(0.0f, static_cast<float>(count - 1)));
        if (first == second) {
            // Wraps round at the end of the list: with five ships and both draws at 4, the second
            // becomes 0.
            second = (first + 1) % count;
        }
        const CombatShipTrack& subject = m_tracks[static_cast<size_t>(first)];
        // Only the subject is tested here. If the target turns out to be hidden, Update asks for
        // another pair on the next frame.
        if (subject.node == nullptr || subject.node->IsHidden()) {
            continue;
        }
        if (watchPlayer) {
            // The player's own ships are filmed, on whichever side they fight.
            classStarShip* ship = GetShipOfNode(subject.node);
            if (ship == nullptr || ship->GetOwner() != player) {
                continue;
            }
        }
        break;
    }
    ISceneNode* subject = m_tracks[static_cast<size_t>(first)].node;
    ISceneNode* target = m_tracks[static_cast<size_t>(second)].node;
    if (subject != nullptr && target != nullptr) {
        m_cameraSubject = subject;
        m_cameraTarget = target;
        m_cameraProcess->SetSubjectAndTarget(subject, target);
        m_cameraSwitchTime = PresentationRandomRange(5.0f, 15.0f);
    }
}

// Finds the ground points under the old and the new mouse position and pans by their difference,
// so the ground seems to follow the pointer. If either point cannot be found, the drag is ignored.
void CFleetCombat::OnMouseDrag(int16_t previousX, int16_t previousY, int16_t x, int16_t y) {
    if (m_camera == nullptr) {
        return;
    }
    gfx::Vec2 before, after;
    if (gfx::Failed(m_camera->PickGroundOrtho(previousX, previousY, &before)) ||
        gfx::Failed(m_camera->PickGroundOrtho(x, y, &after))) {
        return;
    }
    // Old minus new: ground at x 120 before and 100 after moves the camera by +20.
    m_camera->AddPan(before - after, true);
    gfx::Vec3 look;
    m_camera->GetLookAtPoint(&look);
    // Keeps the view near the battle by limiting the point looked at; an x of 1620 is pulled back
    // to 1500. The second component of the target is the world's z.
    m_camera->SetTarget(gfx::Vec2(std::clamp(look.x, -1500.0f, 1500.0f), std::clamp(look.z, -1500.0f, 1500.0f)));
}

// Per-frame step: averages the frame time, changes the camera pair when due, plans further flight
// and then moves ships and trails.
void CFleetCombat::Update(float seconds) {
    if (m_tracks.empty()) {
        return;
    }
    ++m_frameCount;
    m_frameTimeSum += seconds;
    m_averageFrameTime = m_frameTimeSum / static_cast<float>(m_frameCount);
    m_cameraSwitchTime -= seconds;
    if (m_cameraSubject == nullptr || m_cameraTarget == nullptr || m_cameraSubject->IsHidden() ||
        m_cameraTarget->IsHidden() || m_cameraSwitchTime < 0.0f) {
        PickRandomCameraPair();
    }
    // The average covers a window of about 200 frames, so it follows changes in speed. The reset
    // comes after the division, and the count is raised before it, so the divisor is at least 1.
    if (m_frameCount > 200) {
        m_frameCount = 0;
        m_frameTimeSum = 0.0f;
    }
    // The clock advances by the average, not by this frame's own time, so a single slow frame does
    // not make the ships jump.
    m_motionClock += m_averageFrameTime;
    // New paths are planned shortly before the planned ones run out: with one cycle planned, as
    // soon as the clock passes 97.
    if (m_motionClock > m_planningCycles * 100.0f - 3.0f) {
        PlanShipPaths(true, 100);
    }
    StepShipPoses();
    StepEngineTrails();
}

// Brings the scene to its final state at once. Entries already taken from the log live on only in
// running processes, so those are made to deliver first; the entries left in the log are then
// applied directly. A second call does nothing until Replay clears m_ended.
void CFleetCombat::SkipToEnd() {
    if (m_ended) {
        return;
    }
    m_ended = true;
    if (m_manager != nullptr) {
        std::vector<ProcessPtr> found;
        m_manager->GetProcessesOfType(kApplyDamageProcessType, found, true, kCompositeProcessType);
        for (const ProcessPtr& p : found) {
            if (!p->IsDead()) {
                p->OnUpdate(0);
            }
        }
        // The search adds to the list, so it is emptied between the passes; the marquee and text
        // searches below share one list on purpose.
        found.clear();
        m_manager->GetProcessesOfType(kFleetShipDieProcessType, found, true, kCompositeProcessType);
        for (const ProcessPtr& p : found) {
            if (!p->IsDead()) {
                if (classStarShip* ship = GetShipOfNode(static_cast<CNodeProcess*>(p.Get())->GetNode())) {
                    Screen().MarkShipDestroyed(ship);
                    Screen().RefreshShipLists();
                }
                p->OnUpdate(0);
            }
        }
        found.clear();
        m_manager->GetProcessesOfType(kAddFleetBattleMarqueeProcessType, found, true, kCompositeProcessType);
        m_manager->GetProcessesOfType(kAddFleetBattleTextProcessType, found, true, kCompositeProcessType);
        for (const ProcessPtr& p : found) {
            if (!p->IsDead()) {
                // Brings out lines whose process is still waiting its turn. Dead ones are skipped,
                // as their line would otherwise appear twice.
                p->OnInitialize();
            }
        }
    }
    auto* shown = dynamic_cast<CShipVolleyGraphics*>(&Graphics());
    while (m_logCursor > 0) {
        --m_logCursor;
        const BattleLogEntry* entry = LogEntry(m_logCursor);
        if (entry == nullptr) {
            continue;
        }
        if (entry->kind == 1) {
            const std::string text = FirstRoundText(*entry);
            if (!text.empty()) {
                Screen().AddTextLogLine(text);
            }
        } else if (entry->kind == 3 || entry->kind == 6) {
            ISceneNode* node = GetNodeOfShip(entry->target);
            if (node != nullptr) {
                // One effect for every two points of damage, rounded up: 5 gives 3, 4 gives 2, 1
                // gives 1, and no damage gives none.
                const int32_t effects = entry->damage > 0 ? (entry->damage - 1) / 2 + 1 : 0;
                for (int32_t i = 0; i < effects; ++i) {
                    Graphics().AddDamageEffect(node, -1, 0);
                }
                (void)shown;
                Screen().AddTargetDamage(entry->target, entry->damage);
                if (entry->targetDestroyed != 0) {
                    node->SetHidden(true);
                    Screen().MarkShipDestroyed(entry->target);
                }
            }
            // Written even when the target has no node, so the log stays complete. The flags are
            // in the marquee's order: beam, mass driver, missile.
            Screen().AddCombatLogLine(entry->shooter, entry->target, entry->damage, entry->targetDestroyed != 0,
                                      entry->weaponsFired[1] > 0, entry->weaponsFired[0] > 0,
                                      entry->weaponsFired[2] > 0);
        }
    }
    // A ship that dies in the battle is gone at its end, whether or not its last entry said so.
    for (CombatShipTrack& track : m_tracks) {
        if (track.destroyed && track.node != nullptr) {
            track.node->SetHidden(true);
        }
    }
    ReleaseCamera();
    if (m_manager != nullptr) {
        // This also drops the queued next round, whose entries have all been applied above. The
        // new camera has to be made afterwards, or it would be deleted with the rest.
        m_manager->DeleteAllProcesses(true);
    }
    CreateCamera(true);
    // Sets the clock just inside the end of the planned flight, 199.99 for two cycles, so the
    // ships are posed at the end of their paths. The next Update then finds it past the planning
    // mark and extends them.
    m_motionClock = m_planningCycles * 100.0f - 0.01f;
    StepShipPoses();
    StepEngineTrails();
}

// Lists both sides, attacker as 1 and defender as 2, with the damage they had before the battle. A
// ship without a saved value shows its present damage.
void CFleetCombat::FillShipLists() {
    Screen().ClearShipLists();
    for (int32_t side = 1; side <= 2; ++side) {
        for (classStarShip* ship : MembersOf(side == 1 ? m_attacker : m_defender)) {
            const int32_t before = m_preBattleDamage.count(ship) != 0 ? m_preBattleDamage[ship] : ship->nDamage;
            const int32_t design =
                ship->nBattleStartMaxHitPoints > 0 ? ship->nBattleStartMaxHitPoints : ship->nHitPoints;
            // Whole percent, held to 99 at most: 30 damage of 120 gives 25, and 120 of 120 gives
            // 99. A ship without hit points is listed with 0, which also avoids dividing by zero.
            Screen().AddShipToList(side, ship, design > 0 ? std::min(before * 100 / design, 99) : 0);
        }
    }
    Screen().RefreshShipLists();
}

// Puts the scene back to its state before the battle and starts the rounds again. Old processes go
// first, so that none of them acts on the restored ships.
void CFleetCombat::Replay() {
    m_ended = false;
    m_motionClock = 0.0f;
    ReleaseCamera();
    if (m_manager != nullptr) {
        m_manager->DeleteAllProcesses(true);
    }
    auto* shown = dynamic_cast<CShipVolleyGraphics*>(&Graphics());
    for (const std::vector<CFleetFormation*>* list : {&m_attackerFormations, &m_defenderFormations}) {
        for (CFleetFormation* formation : *list) {
            formation->ResetFormation();
            for (uint32_t i = 0; i < formation->PlacedCount(); ++i) {
                ISceneNode* node = formation->GetShipNode(i);
                classStarShip* ship = formation->GetShip(i);
                if (node == nullptr || ship == nullptr) {
                    continue;
                }
                if (CShipGraphic* graphic = CShipVolleyGraphics::AsShipGraphic(node)) {
                    if (graphic->OwnsFrames()) {
                        RestoreGraphicPose(*graphic);
                    }
                    graphic->SetFade(0.0f);
                    if (ShipDiesInBattle(ship)) {
                        // Removed before they are added, so that a ship which still has its engine
                        // effects does not end up with two sets.
                        RemoveEngineEffects(node);
                        AddEngineEffects(ship, node);
                    }
                }
                node->SetHidden(false);
                if (CShipDamageIndicator* indicator = shown != nullptr ? shown->GetDamageIndicator(node) : nullptr) {
                    indicator->Clear(true);
                    const int32_t saved = ship->nDamage;
                    // The ship is lent its pre-battle damage while the indicator is rebuilt, then
                    // given its real value back. Without that last step ShipDiesInBattle would
                    // take a lost ship for a survivor.
                    ship->nDamage = m_preBattleDamage.count(ship) != 0 ? m_preBattleDamage[ship] : saved;
                    indicator->RestoreEffects(false);
                    if (CShipGraphic* graphic = CShipVolleyGraphics::AsShipGraphic(node)) {
                        indicator->AttachTo(graphic);
                    }
                    ship->nDamage = saved;
                }
            }
        }
    }
    for (CombatShipTrack& track : m_tracks) {
        track.turning = false;
    }
    // Past the last entry, because the rounds read the log backwards.
    m_logCursor = m_logShip != nullptr ? m_logShip->GetBattleLog().size() : 0;
    FillShipLists();
    ResetFrameAverage();
    StartRounds();
    // One tiny step poses the ships at the start of their flight before CreateCamera refreshes the
    // scene bounds. With the camera still released, no random pair is picked here.
    Update(0.001f);
    CreateCamera(m_cameraMode != kCameraModePlayer);
    // The counts were used up by the last showing and must be full again before the first round
    // runs; StartRounds has only queued that round behind a delay.
    CountShipVolleys();
    ClearEngineTrails();
}
