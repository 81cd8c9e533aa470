// The fleet battle's ship manoeuvres: ships kept apart before the first planning, the fleets'
// drift, the steering simulation that extends every ship's B-spline path 100 steps at a time, the
// ships posed on their paths at the motion clock, and their engine exhausts and trails.
#include "Battles/Scenes/FleetCombat.h"

#include "Battles/BattleGeometry.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Battles/Scenes/ShipVolleyGraphics.h"

#include "Graphics/EngineTrailGraphic.h"
#include "Graphics/FleetFormation.h"
#include "Graphics/ParticleNode.h"
#include "Graphics/ShipDamageIndicator.h"
#include "Graphics/ShipGraphic.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationColor.h"
#include "Core/ModelHooks.h"
#include "Foundation/IniSettings.h"
#include "Ships/StarShip.h"

#include "Rendra/BSplineMotionPath.h"
#include "Rendra/BoundBox.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <numbers>

namespace {

constexpr float kMotionPi = std::numbers::pi_v<float>;
constexpr float kMotionTwoPi = 2.0f * kMotionPi;
constexpr float kTurnStep = 0.058904868f;

gfx::Vec3 NodeTranslation(ISceneNode* node) {
    const gfx::Matrix* m = node->GetLocalTransform(nullptr);
    return m != nullptr ? gfx::Vec3((*m)(3, 0), (*m)(3, 1), (*m)(3, 2)) : gfx::Vec3();
}

// A point of the node's own space in its parent's (the battle's nodes hang from the scene root).
gfx::Vec3 NodeLocalToWorld(ISceneNode* node, const gfx::Vec3& local) {
    gfx::Vec3 out;
    gfx::Vec3TransformCoord(&out, &local, node->GetLocalTransform(nullptr));
    return out;
}

float NodeLargestRange(ISceneNode* node) {
    CBoundBox box;
    node->GetBounds(&box);
    return box.IsEmpty() ? 0.0f : std::max({box.Range(0), box.Range(1), box.Range(2), 0.0f});
}

float Length(const gfx::Vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float WrapAngle(float a) {
    if (a > kMotionTwoPi) {
        a -= kMotionTwoPi;
    } else if (a < -kMotionTwoPi) {
        a += kMotionTwoPi;
    }
    return a;
}

float IntoFullTurn(float a) {
    a = std::fmod(a, kMotionTwoPi);
    return a < 0.0f ? a + kMotionTwoPi : a;
}

// Yaw and pitch of a direction: the yaw from the x-z plane, the pitch from the normalised y (an
// unnormalised direction would give asin a value outside -1..1).
void PoseAngles(const gfx::Vec3& d, float& yaw, float& pitch) {
    if (std::fabs(d.x) < 0.0001f) {
        yaw = d.z >= 0.0f ? kMotionPi * 0.5f : kMotionPi * 1.5f;
    } else {
        yaw = std::atan2(d.z, d.x);
    }
    const float length = Length(d);
    pitch = length > 0.0f ? -std::asin(std::clamp(d.y / length, -1.0f, 1.0f)) : 0.0f;
}

// Pushes the velocity away from an obstacle, stronger the closer. Where the centres are so close
// that the strength's denominator falls below 1 (ships all but at one point) it would grow without
// bound and then change sign, pulling the ships together: there the push is the given bounded one.
gfx::Vec3 RepulsionVector(const gfx::Vec3& direction, float distance, float radius, float overlapPush) {
    const float r = std::min(radius, 100.0f);
    const float denominator = distance * distance - r + 0.001f;
    const float strength = denominator >= 1.0f ? 3000.0f * r / denominator : overlapPush;
    return direction * -strength;
}

// The contact point of a move against a sphere, when the move reaches it within this step.
bool PredictShipContact(float ownRadius, const gfx::Vec3& own, float otherRadius, const gfx::Vec3& centre,
                        const gfx::Vec3& velocity, gfx::Vec3& contact) {
    const float sum = ownRadius + otherRadius;
    const gfx::Vec3 offset = centre - own;
    const float centreDistance = Length(offset);
    const float speed = Length(velocity);
    if (speed <= 0.0f || centreDistance - sum > speed) {
        return false;
    }
    const gfx::Vec3 direction = velocity / speed;
    const float projection = offset.x * direction.x + offset.y * direction.y + offset.z * direction.z;
    if (projection < 1e-6f) {
        return false;
    }
    const float lineSquared = centreDistance * centreDistance - projection * projection;
    if (lineSquared >= sum * sum) {
        return false;
    }
    const float along = projection - std::sqrt(sum * sum - lineSquared);
    if (along > speed) {
        return false;
    }
    contact = own + direction * std::max(along, 0.0f);
    return true;
}

} // namespace

void CFleetCombat::SeparateShips() {
    for (classStarShip* fleet : {m_attacker, m_defender}) {
        std::vector<ISceneNode*> placed;
        for (classStarShip* ship : MembersOf(fleet)) {
            ISceneNode* node = GetNodeOfShip(ship);
            if (node == nullptr) {
                continue;
            }
            const float r = NodeLargestRange(node);
            gfx::Vec3 p = NodeTranslation(node);
            auto pushFrom = [&p](const gfx::Vec3& other, float least) {
                gfx::Vec3 d = p - other;
                const float distance = Length(d);
                if (distance < least) {
                    d = distance < 0.0001f ? gfx::Vec3(0, 0, 1) : d / distance;
                    p = other + d * least;
                }
            };
            for (ISceneNode* earlier : placed) {
                pushFrom(NodeTranslation(earlier), NodeLargestRange(earlier) + r + 5.0f);
            }
            for (const CombatAsteroid& asteroid : m_asteroids) {
                pushFrom(asteroid.position, r + asteroid.radius + 10.0f);
            }
            gfx::Matrix m;
            node->GetLocalTransform(&m);
            m(3, 0) = p.x;
            m(3, 1) = p.y;
            m(3, 2) = p.z;
            node->SetLocalTransform(&m);
            placed.push_back(node);
        }
    }
}

void CFleetCombat::ChooseFleetDrift() {
    CBoundBox box;
    // The formations' own bounds, as their last extents update left them.
    for (CFleetFormation* formation : m_attackerFormations) {
        CBoundBox bounds;
        formation->GetBounds(&bounds);
        box.Union(bounds);
    }
    if (box.IsEmpty()) {
        box.Set(gfx::Vec3(), gfx::Vec3());
    }
    // Drawn x, y, z in that order.
    const float x = PresentationRandomRange(box.Lo().x, box.Hi().x);
    const float y = PresentationRandomRange(box.Lo().y, box.Hi().y);
    const float z = std::fabs(PresentationRandomRange(box.Lo().z, box.Hi().z));
    gfx::Vec3 v(x, y, z);
    const float length = Length(v);
    v = length > 0.0001f ? v / length : gfx::Vec3(0, 0, 1);
    v = v * (std::max(box.Range(0), box.Range(2)) * PresentationRandomRange(0.25f, 0.55f));
    m_defenderDrift = v;
    m_attackerDrift = v * -1.0f;
}

void CFleetCombat::PlanShipPaths(bool continuation, int32_t steps) {
    m_planningCycles += 1.0f;
    if (!continuation) {
        for (CombatShipTrack& track : m_tracks) {
            if (track.path != nullptr) {
                track.path->Release();
            }
        }
        m_tracks.clear();
        m_trackIndex.clear();
        std::vector<classStarShip*> ships = MembersOf(m_attacker);
        const size_t attackers = ships.size();
        for (classStarShip* ship : MembersOf(m_defender)) {
            ships.push_back(ship);
        }
        if (ships.size() < 2) {
            return;
        }
        m_attackerCount = m_defenderCount = 0.0f;
        gfx::Vec3 sums[2];
        float largestScale = 0.0f;
        float highest = -1e30f, lowest = 1e30f;
        for (size_t i = 0; i < ships.size(); ++i) {
            classStarShip* ship = ships[i];
            CombatShipTrack track;
            track.side = i < attackers ? 1 : 2;
            (track.side == 1 ? m_attackerCount : m_defenderCount) += 1.0f;
            track.destroyed = ship->nHitPoints - ship->nDamage < 1;
            ISceneNode* node = GetNodeOfShip(ship);
            track.node = node;
            if (node != nullptr) {
                const gfx::Vec3 at = NodeTranslation(node);
                if (ship->IsStarbase()) {
                    track.starbase = true;
                    track.position = at;
                    track.radius = NodeLargestRange(node) * 0.5f;
                } else {
                    track.scale = HullScaleOfNode(node);
                    track.speed = 12.0f / track.scale;
                    track.radius = NodeLargestRange(node) * 0.5f * (track.scale > 1.0f ? track.scale : 1.0f);
                    track.path = CreateBSplineMotionPath();
                    const gfx::Vec3 behind = NodeLocalToWorld(node, gfx::Vec3(0, 0, -20));
                    track.path->AddPoint(&behind, 0.0f);
                    track.path->AddPoint(&at, 0.0f);
                    track.path->AddPoint(&at, 0.0f);
                    track.position = at;
                    // Facing +z (the attackers) flies at yaw 0, facing -z at -pi. The point ahead is
                    // taken against the ship's own position, not against z = 0: every defender
                    // stands at z above 0 facing -z (and the attackers' back rows below 0 facing
                    // +z), and would otherwise set off away from the battle and come about only
                    // after pi / turn step steps (about fifty for a hull of scale 1).
                    const gfx::Vec3 ahead = NodeLocalToWorld(node, gfx::Vec3(0, 0, 12.0f / track.scale));
                    track.yaw = ahead.z - at.z > 0.0f ? 0.0f : -kMotionPi;
                    largestScale = std::max(largestScale, track.scale);
                    highest = std::max(highest, at.y);
                    lowest = std::min(lowest, at.y);
                    sums[track.side - 1] = sums[track.side - 1] + track.position;
                }
            }
            m_tracks.push_back(track);
        }
        m_attackerAim = m_attackerCount > 0 ? sums[0] / m_attackerCount : gfx::Vec3();
        m_defenderAim = m_defenderCount > 0 ? sums[1] / m_defenderCount : gfx::Vec3();
        if (highest < lowest) {
            highest = lowest = 0.0f;
        }
        m_upperBound = highest + 250.0f * largestScale;
        m_lowerBound = lowest - 250.0f * largestScale;
        if (m_tracks.size() >= 10) {
            const float widen = 1.5f * static_cast<float>(m_tracks.size() / 10);
            m_upperBound *= widen;
            m_lowerBound *= widen;
        }
        std::stable_sort(m_tracks.begin(), m_tracks.end(),
                         [](const CombatShipTrack& a, const CombatShipTrack& b) { return a.scale > b.scale; });
        for (size_t i = 0; i < m_tracks.size(); ++i) {
            if (m_tracks[i].node != nullptr) {
                m_trackIndex[m_tracks[i].node] = i;
            }
        }
    }
    if (m_tracks.size() < 2) {
        return;
    }
    // The tracks that can touch each other in a step are found through a grid over x and z built
    // at the start of the step: a cell is as wide as the longest reach of any test (separation at
    // four times the radii, contact within a step's move) plus the longest move, so a track that
    // moved earlier in the step is still found in the cells next to its start. The grid counts on
    // a move of at most 3.5 times the fastest speed (the steered velocity is at most sqrt 2 times
    // the speed; the pushes of ordinary distances stay well inside the rest), and a unit spare
    // for the rounding. A step in which some move is longer (a strong push between ships very
    // close together) tests the rest of that step's tracks against every track, so that the grid
    // never leaves out a track the tests would have reached.
    float largestRadius = 0.0f, fastest = 0.0f;
    std::vector<size_t> everyone;
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        largestRadius = std::max(largestRadius, m_tracks[i].radius);
        fastest = std::max(fastest, m_tracks[i].speed);
        if (m_tracks[i].node != nullptr) {
            everyone.push_back(i);
        }
    }
    const float longestMoveBound = 3.5f * fastest;
    const float farthest =
        std::max(8.0f * largestRadius, 2.0f * largestRadius + longestMoveBound) + longestMoveBound + 1.0f;
    const float farthestSquared = farthest * farthest;
    const float cell = std::max(farthest, 1.0f);
    auto cellOf = [cell](float v) { return static_cast<int64_t>(std::floor(v / cell)); };
    auto keyOf = [](int64_t cx, int64_t cz) { return (cx << 32) ^ (cz & 0xFFFFFFFF); };
    // Each step files the tracks by cell: in a dense table over the cells the fleets span (one
    // counting pass, every cell's tracks in index order), or, should the ships ever spread over
    // too many cells for a table, in a sorted list searched by key. A track's neighbours are the
    // tracks of the nine cells around it, gathered in a bit set so that they come out in index
    // order (the order of the sums) without a sort.
    const size_t count = m_tracks.size();
    std::vector<int64_t> cellX(count), cellZ(count);
    std::vector<uint32_t> cellStart, filed, next;
    std::vector<std::pair<int64_t, size_t>> grid;
    std::vector<uint64_t> marks((count + 63) / 64);
    std::vector<size_t> near;
    constexpr int64_t kDenseCellLimit = 1 << 16;
    // The cells' neighbours further than the grid's reach are left out before the tests (a
    // position gone wrong, not a number, is kept, as the tests would see it).
    std::vector<gfx::Vec3> startOfStep(count);
    for (int32_t step = 0; step < steps; ++step) {
        int64_t loX = INT64_MAX, hiX = INT64_MIN, loZ = INT64_MAX, hiZ = INT64_MIN;
        for (size_t i = 0; i < count; ++i) {
            if (m_tracks[i].node != nullptr) {
                cellX[i] = cellOf(m_tracks[i].position.x);
                cellZ[i] = cellOf(m_tracks[i].position.z);
                startOfStep[i] = m_tracks[i].position;
                loX = std::min(loX, cellX[i]);
                hiX = std::max(hiX, cellX[i]);
                loZ = std::min(loZ, cellZ[i]);
                hiZ = std::max(hiZ, cellZ[i]);
            }
        }
        // The table has a border cell on every side, so that the nine cells around a track are
        // always inside it.
        const bool dense = loX <= hiX && hiX - loX < kDenseCellLimit && hiZ - loZ < kDenseCellLimit &&
                           (hiX - loX + 3) * (hiZ - loZ + 3) <= kDenseCellLimit;
        const int64_t width = dense ? hiZ - loZ + 3 : 0;
        auto denseCell = [&](int64_t cx, int64_t cz) {
            return static_cast<size_t>((cx - loX + 1) * width + (cz - loZ + 1));
        };
        if (dense) {
            cellStart.assign(static_cast<size_t>((hiX - loX + 3) * width) + 1, 0);
            for (size_t i = 0; i < count; ++i) {
                if (m_tracks[i].node != nullptr) {
                    ++cellStart[denseCell(cellX[i], cellZ[i]) + 1];
                }
            }
            for (size_t c = 1; c < cellStart.size(); ++c) {
                cellStart[c] += cellStart[c - 1];
            }
            filed.resize(cellStart.back());
            next.assign(cellStart.begin(), cellStart.end() - 1);
            for (size_t i = 0; i < count; ++i) {
                if (m_tracks[i].node != nullptr) {
                    filed[next[denseCell(cellX[i], cellZ[i])]++] = static_cast<uint32_t>(i);
                }
            }
        } else {
            grid.clear();
            for (size_t i = 0; i < count; ++i) {
                if (m_tracks[i].node != nullptr) {
                    grid.emplace_back(keyOf(cellX[i], cellZ[i]), i);
                }
            }
            std::sort(grid.begin(), grid.end());
        }
        auto mark = [&marks](size_t j) { marks[j / 64] |= uint64_t{1} << (j % 64); };
        // The aim points follow the moving ships: starbases and ships without a node count in
        // their side's number of ships but add no position.
        gfx::Vec3 sums[2];
        float movedMost = 0.0f;
        for (size_t i = 0; i < count; ++i) {
            CombatShipTrack& track = m_tracks[i];
            if (track.starbase || track.path == nullptr) {
                continue;
            }
            if (movedMost > longestMoveBound) {
                near.clear();
                for (size_t j : everyone) {
                    if (j != i) {
                        near.push_back(j);
                    }
                }
                StepTrack(track, i, near, everyone, longestMoveBound);
                sums[track.side - 1] = sums[track.side - 1] + track.position;
                continue;
            }
            const int64_t cx = cellX[i], cz = cellZ[i];
            for (int64_t dx = -1; dx <= 1; ++dx) {
                if (dense) {
                    // The three cells of a row of the table lie side by side.
                    const size_t first = denseCell(cx + dx, cz - 1);
                    for (uint32_t k = cellStart[first]; k < cellStart[first + 3]; ++k) {
                        mark(filed[k]);
                    }
                    continue;
                }
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    const int64_t key = keyOf(cx + dx, cz + dz);
                    for (auto it = std::lower_bound(grid.begin(), grid.end(), std::make_pair(key, size_t{0}));
                         it != grid.end() && it->first == key; ++it) {
                        mark(it->second);
                    }
                }
            }
            marks[i / 64] &= ~(uint64_t{1} << (i % 64));
            near.clear();
            for (size_t w = 0; w < marks.size(); ++w) {
                for (uint64_t bits = marks[w]; bits != 0; bits &= bits - 1) {
                    const size_t j = w * 64 + static_cast<size_t>(std::countr_zero(bits));
                    const gfx::Vec3 d = startOfStep[j] - track.position;
                    if (!(d.x * d.x + d.y * d.y + d.z * d.z > farthestSquared)) {
                        near.push_back(j);
                    }
                }
                marks[w] = 0;
            }
            StepTrack(track, i, near, everyone, longestMoveBound);
            sums[track.side - 1] = sums[track.side - 1] + track.position;
            movedMost = std::max(movedMost, Length(track.position - startOfStep[i]));
        }
        m_attackerAim = (m_attackerCount > 0 ? sums[0] / m_attackerCount : gfx::Vec3()) + m_attackerDrift;
        m_defenderAim = (m_defenderCount > 0 ? sums[1] / m_defenderCount : gfx::Vec3()) + m_defenderDrift;
    }
}

void CFleetCombat::StepTrack(CombatShipTrack& track, size_t index, const std::vector<size_t>& near,
                             const std::vector<size_t>& everyone, float nearMove) {
    const float step = kTurnStep / track.scale;
    const gfx::Vec3& aim = track.side == 1 ? m_defenderAim : m_attackerAim;
    auto velocityOf = [&track]() {
        return gfx::Vec3(std::sin(track.yaw) * track.speed, std::sin(track.pitch) * std::cos(track.yaw) * track.speed,
                         std::cos(track.yaw) * track.speed);
    };
    // The turn sides: above 0 the point lies towards rising yaw (pitch).
    auto yawSide = [](const gfx::Vec3& v, const gfx::Vec3& to) { return v.z * to.x - v.x * to.z; };
    auto pitchSide = [](const gfx::Vec3& v, const gfx::Vec3& to) { return v.z * to.y - v.y * to.z; };
    const gfx::Vec3 toAim = aim - track.position;
    if (track.contact) {
        gfx::Vec3 v = track.velocity;
        if (v.x * v.x + v.y * v.y + v.z * v.z < 1.0f) {
            v = velocityOf();
        }
        const gfx::Vec3 away = track.contactCentre - track.position;
        track.yaw += yawSide(v, away) > 0.0f ? -step : step;
        track.pitch += pitchSide(v, away) > 0.0f ? -step : step;
    } else if (toAim.x * toAim.x + toAim.y * toAim.y + toAim.z * toAim.z > std::min(track.scale, 1.0f) * 360000.0f) {
        const gfx::Vec3 v = velocityOf();
        auto planeAngle = [](float ax, float ay, float bx, float by) {
            const float la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
            if (la <= 0.0f || lb <= 0.0f) {
                return 0.0f;
            }
            return std::acos(std::clamp((ax * bx + ay * by) / (la * lb), -1.0f, 1.0f));
        };
        const float yawTurn = std::min(step, planeAngle(v.x, v.z, toAim.x, toAim.z));
        const float pitchTurn = std::min(step, planeAngle(v.y, v.z, toAim.y, toAim.z));
        track.yaw += yawSide(v, toAim) > 0.0f ? yawTurn : -yawTurn;
        track.pitch += pitchSide(v, toAim) > 0.0f ? pitchTurn : -pitchTurn;
    } else {
        const int32_t k = static_cast<int32_t>(track.scale / 0.3f);
        if (track.yawCounter < 0) {
            track.yaw += PresentationRandomRange(-step, 0.0f);
            ++track.yawCounter;
        } else if (track.yawCounter > 0) {
            track.yaw += PresentationRandomRange(0.0f, step);
            --track.yawCounter;
        } else if (PresentationRandomRange(-10.0f, 10.0f) > 0.0f) {
            track.yawCounter = static_cast<int32_t>(PresentationRandomRange(10.0f, 15.0f * track.scale / 0.3f) *
                                                    static_cast<float>(k));
        } else {
            track.yawCounter = static_cast<int32_t>(PresentationRandomRange(-15.0f, -10.0f * track.scale / 0.3f) *
                                                    static_cast<float>(k));
        }
        if (track.pitchCounter < 0) {
            track.pitch -= PresentationRandomRange(0.0f, step);
            ++track.pitchCounter;
        } else if (track.pitchCounter > 0) {
            track.pitch += PresentationRandomRange(0.0f, step);
            --track.pitchCounter;
        } else {
            // One draw for the new climb: a ship above the band only descends, one below it only
            // climbs.
            const float draw = PresentationRandomRange(-10.0f, 10.0f);
            const bool climb = draw > 0.0f ? !(track.position.y > m_upperBound) : track.position.y < m_lowerBound;
            track.pitchCounter = static_cast<int32_t>(
                (climb ? PresentationRandomRange(10.0f, 15.0f) : PresentationRandomRange(-15.0f, -10.0f)) *
                static_cast<float>(k));
        }
    }
    track.yaw = WrapAngle(track.yaw);
    track.pitch = WrapAngle(track.pitch);
    track.velocity = velocityOf();

    gfx::Vec3 push;
    for (size_t j : near) {
        if (j >= index) {
            break;
        }
        const CombatShipTrack& other = m_tracks[j];
        if (other.node == nullptr) {
            continue;
        }
        gfx::Vec3 d = other.position - track.position;
        const float reach = 4.0f * (track.radius + other.radius);
        const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
        if (squared >= reach * reach) {
            continue;
        }
        const float distance = std::sqrt(squared);
        if (distance < 0.0001f) {
            // Two ships at one point: pushed apart along z rather than along no direction at all.
            d = gfx::Vec3(0, 0, 1);
        } else {
            d.y += (track.position.y > other.position.y ? 40.0f : -40.0f) / distance;
            const float l = Length(d);
            d = d / l;
        }
        push = push + RepulsionVector(d, distance, other.radius, 2.0f * track.speed);
    }
    for (const CombatAsteroid& asteroid : m_asteroids) {
        gfx::Vec3 d = asteroid.position - track.position;
        const float distance = Length(d);
        if (asteroid.radius <= 0.0f || distance >= 4.0f * (track.radius + asteroid.radius)) {
            continue;
        }
        if (distance < 0.0001f) {
            d = gfx::Vec3(0, 0, 1);
        } else {
            d.y += (track.position.y > asteroid.position.y ? 40.0f : -40.0f) / distance;
            d = d / Length(d);
        }
        push = push + RepulsionVector(d, distance, asteroid.radius, 2.0f * track.speed);
    }
    track.velocity = track.velocity + push;

    track.contact = false;
    // The move's length, kept while the velocity stays as it is.
    float moveLength = Length(track.velocity);
    auto test = [&track, &moveLength](float radius, const gfx::Vec3& centre) {
        // Out of reach of this step's move: no contact (the cheap test before the exact one).
        const gfx::Vec3 offset = centre - track.position;
        const float reach = track.radius + radius + moveLength;
        if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z > reach * reach) {
            return;
        }
        gfx::Vec3 contact;
        if (PredictShipContact(track.radius, track.position, radius, centre, track.velocity, contact)) {
            track.velocity = contact - track.position;
            moveLength = Length(track.velocity);
            track.contact = true;
            track.contactCentre = centre;
        }
    };
    // A move longer than the neighbours were gathered for is tested against every track.
    for (size_t j : moveLength > nearMove ? everyone : near) {
        const CombatShipTrack& other = m_tracks[j];
        if (j != index && other.node != nullptr) {
            test(other.radius, other.position);
        }
    }
    for (const CombatAsteroid& asteroid : m_asteroids) {
        if (asteroid.radius > 0.0f) {
            test(asteroid.radius, asteroid.position);
        }
    }
    track.position = track.position + track.velocity;
    track.path->AddPoint(&track.position, 1.0f);
}

bool CFleetCombat::GetShipPathPosition(ISceneNode* node, float time, gfx::Vec3* position, gfx::Vec3* direction) const {
    auto it = m_trackIndex.find(node);
    if (it == m_trackIndex.end()) {
        return false;
    }
    const CombatShipTrack& track = m_tracks[it->second];
    gfx::Vec3 p, d;
    if (track.path == nullptr) {
        p = NodeTranslation(node);
        d = gfx::Vec3(1, 0, 0);
    } else {
        float squared = 0.0f;
        track.path->GetPosition(time, &p, &d, &squared);
        const float limit = m_planningCycles * 100.0f;
        // A bounded walk ahead to where the ship moves again.
        for (int32_t n = 0; squared < 0.01f && m_averageFrameTime >= 0.0001f && time < limit && n < kPoseLookAheadSteps;
             ++n) {
            time += m_averageFrameTime;
            track.path->GetPosition(time, &p, &d, &squared);
        }
    }
    if (position != nullptr) {
        *position = p;
    }
    if (direction != nullptr) {
        *direction = d;
    }
    return true;
}

void CFleetCombat::StepShipPoses() {
    const float limit = m_planningCycles * 100.0f;
    for (CombatShipTrack& track : m_tracks) {
        if (track.starbase || track.node == nullptr || track.path == nullptr || track.node->IsHidden()) {
            continue;
        }
        gfx::Vec3 p, d;
        float squared = 0.0f;
        track.path->GetPosition(m_motionClock, &p, &d, &squared);
        float yaw = 0.0f, pitch = 0.0f;
        if (squared > 0.01f) {
            track.turning = false;
            PoseAngles(d, yaw, pitch);
            track.startYaw = yaw;
            track.startPitch = pitch;
        } else {
            if (!track.turning) {
                track.turning = true;
                track.yawRate = track.pitchRate = 0.0f;
                track.interpolationStart = m_motionClock;
                float time = m_motionClock;
                float aheadSquared = 0.0f;
                gfx::Vec3 ap, ad;
                bool found = false;
                // Bounded: a ship that stands still for long is not searched frame by frame to the
                // end of its plan every frame.
                for (int32_t n = 0; m_averageFrameTime > 0.0001f && time < limit && n < kPoseLookAheadSteps; ++n) {
                    time += m_averageFrameTime;
                    track.path->GetPosition(time, &ap, &ad, &aheadSquared);
                    if (aheadSquared > 0.01f) {
                        found = true;
                        break;
                    }
                }
                if (found && time > m_motionClock) {
                    float targetYaw = 0.0f, targetPitch = 0.0f;
                    PoseAngles(ad, targetYaw, targetPitch);
                    track.startYaw = IntoFullTurn(track.startYaw);
                    track.startPitch = IntoFullTurn(track.startPitch);
                    targetYaw = IntoFullTurn(targetYaw);
                    targetPitch = IntoFullTurn(targetPitch);
                    auto shorter = [](float diff) {
                        if (diff > kMotionPi) {
                            return diff - kMotionTwoPi;
                        }
                        if (diff < -kMotionPi) {
                            return diff + kMotionTwoPi;
                        }
                        return diff;
                    };
                    const float span = time - m_motionClock;
                    track.yawRate = shorter(targetYaw - track.startYaw) / span;
                    track.pitchRate = shorter(targetPitch - track.startPitch) / span;
                }
            }
            yaw = track.startYaw + (m_motionClock - track.interpolationStart) * track.yawRate;
            pitch = track.startPitch + (m_motionClock - track.interpolationStart) * track.pitchRate;
        }
        gfx::Matrix rotation;
        gfx::MatrixRotationYawPitchRoll(&rotation, -yaw - 1.5f * kMotionPi, pitch, 0.0f);
        gfx::Matrix move;
        gfx::MatrixTranslation(&move, p.x, p.y, p.z);
        gfx::Matrix pose = rotation * move;
        // A fitted ship graphic keeps its scale.
        const gfx::Matrix* old = track.node->GetLocalTransform(nullptr);
        if (old != nullptr) {
            const float s =
                std::sqrt((*old)(0, 0) * (*old)(0, 0) + (*old)(0, 1) * (*old)(0, 1) + (*old)(0, 2) * (*old)(0, 2));
            if (s > 0.0f && std::fabs(s - 1.0f) > 0.0001f) {
                gfx::Matrix scale;
                gfx::MatrixScaling(&scale, s, s, s);
                pose = scale * pose;
            }
        }
        track.node->SetLocalTransform(&pose);
    }
}

void CFleetCombat::StepEngineTrails() {
    for (EngineTrailEntry& entry : m_trails) {
        if (entry.shipNode == nullptr || entry.trailNode == nullptr) {
            continue;
        }
        IEngineTrailGraphic* trail = nullptr;
        if (!entry.trailNode->QueryInterface(IID_IEngineTrailGraphic, reinterpret_cast<void**>(&trail)) ||
            trail == nullptr) {
            continue;
        }
        if (entry.shipNode->IsHidden()) {
            if (!trail->IsFading()) {
                trail->StartFade();
            }
        } else {
            const gfx::Matrix* m = entry.shipNode->GetLocalTransform(nullptr);
            gfx::Vec3 at, a, b;
            const gfx::Vec3 x(1, 0, 0), y(0, 1, 0);
            gfx::Vec3TransformCoord(&at, &entry.hardpoint, m);
            gfx::Vec3TransformNormal(&a, &x, m);
            gfx::Vec3TransformNormal(&b, &y, m);
            trail->AddPoint(at, a, b);
        }
        trail->Release();
    }
}

void CFleetCombat::ClearEngineTrails() {
    for (EngineTrailEntry& entry : m_trails) {
        IEngineTrailGraphic* trail = nullptr;
        if (entry.trailNode != nullptr &&
            entry.trailNode->QueryInterface(IID_IEngineTrailGraphic, reinterpret_cast<void**>(&trail)) &&
            trail != nullptr) {
            trail->Reset();
            trail->Release();
        }
    }
}

void CFleetCombat::AddEngineEffects(classStarShip* ship, ISceneNode* node) {
    if (GameFolders().Preferences().GetInt("Video", "GfxForceNoPointSprites", 0) == 1 || m_scene == nullptr) {
        return;
    }
    CShipGraphic* graphic = CShipVolleyGraphics::AsShipGraphic(node);
    if (graphic == nullptr) {
        return;
    }
    const int32_t hullSize = graphic->GetHullSizeClass();
    const int32_t length = std::max(80 - 20 * (hullSize == kHullNone ? 0 : hullSize), 0);
    FrameList engines;
    graphic->CollectEngineFrames(engines, nullptr);
    const classCivilization* civ = CivilizationOfSlot(ship->GetOwner());
    const uint32_t argb = civ != nullptr ? GetCivilizationColor(*civ) : 0xFFFFFFFFu;
    const gfx::Color colour(static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                            static_cast<float>((argb >> 8) & 0xFF) / 255.0f, static_cast<float>(argb & 0xFF) / 255.0f,
                            1.0f);
    std::vector<ISceneNode*>& particles = m_engineParticles[node];
    int32_t index = 0;
    for (D3DXFRAME_EX* frame : engines) {
        const gfx::Vec3 hardpoint = ShipHardpointPosition(graphic, frame);
        if (CParticleNode* exhaust = CreateParticleNode(nullptr)) {
            exhaust->SetPreset(6);
            exhaust->SetColor(colour);
            gfx::Matrix at;
            gfx::MatrixTranslation(&at, hardpoint.x, hardpoint.y, hardpoint.z);
            exhaust->SetLocalTransform(&at);
            exhaust->SetWind(gfx::Vec3());
            exhaust->SetPosition(gfx::Vec3());
            exhaust->SetSpawnDirection(0, gfx::Vec3(0, 0, -10));
            exhaust->SetSpawnDirection(1, gfx::Vec3(0, 0, -20));
            exhaust->SetParticleSize(0, 2.0f);
            exhaust->SetParticleSize(1, 3.0f);
            exhaust->SetTextureName("particle.png");
            exhaust->SetEmissionRate(0, 50.0f);
            exhaust->SetEmissionRate(1, 80.0f);
            exhaust->SetLife(0, 0.25f);
            exhaust->SetLife(1, 0.55f);
            exhaust->SetTexture(m_scene, "./gfx/particles/");
            node->AddChild(exhaust);
            particles.push_back(exhaust);
        }
        if (length > 0) {
            if (CEngineTrailGraphic* trail = CreateEngineTrailGraphic(m_scene, length, 2.0f, colour)) {
                gfx::Matrix identity = gfx::Matrix::Identity();
                trail->SetLocalTransform(&identity);
                trail->SetName("ENGINE_TRAIL");
                if (ISceneNode* root = m_scene->GetRoot()) {
                    root->AddChild(trail);
                }
                node->AddRef();
                EngineTrailEntry entry;
                entry.shipNode = node;
                entry.trailNode = trail; // the factory's reference
                entry.hardpoint = hardpoint;
                entry.index = index;
                entry.length = length;
                entry.ship = ship;
                m_trails.push_back(entry);
            }
        }
        ++index;
    }
}

void CFleetCombat::RemoveEngineEffects(ISceneNode* node) {
    auto it = m_engineParticles.find(node);
    if (it == m_engineParticles.end()) {
        return;
    }
    for (ISceneNode* particle : it->second) {
        if (ISceneNode* parent = particle->GetParent()) {
            parent->RemoveChild(particle);
        }
        particle->Release();
    }
    it->second.clear();
}

void CFleetCombat::RebindTrailHardpoints() {
    ISceneNode* previous = nullptr;
    FrameList engines;
    for (EngineTrailEntry& entry : m_trails) {
        CShipGraphic* graphic = CShipVolleyGraphics::AsShipGraphic(entry.shipNode);
        if (entry.shipNode != previous) {
            engines.clear();
            if (graphic != nullptr) {
                graphic->CollectEngineFrames(engines, nullptr);
            }
            previous = entry.shipNode;
        }
        if (graphic != nullptr && entry.ship != nullptr && entry.index >= 0 &&
            static_cast<size_t>(entry.index) < engines.size()) {
            entry.hardpoint = ShipHardpointPosition(graphic, engines[static_cast<size_t>(entry.index)]);
        }
    }
}
