// The walk planning of C_VORN_MURL: from a click target to a timed path over the
// level's landmark graph, with the passages that ask for an action on the way.

#include <cmath>

#include "characters/vorn_murl.h"
#include "engine/animation/animation.h"
#include "engine/scene/gro3d.h"
#include "level/passages.h"
#include "level/vorn_level.h"
#include "navigation/walk_geometry.h"
#include "scenario/level_actions.h"
#include "scenario/scenario_runtime.h"

namespace {

// Nearer than this on x and y, and than kArrivedZ on z, the character is there already.
constexpr float kArrivedXY = 0.5f;
constexpr float kArrivedZ = 0.65f;

float Distance(const C_VECTOR3& a, const C_VECTOR3& b) {
    return Vec3Length(a - b);
}

}  // namespace

void C_VORN_MURL::PlanWalk(const C_VECTOR3& target, bool run) {
    const C_VECTOR3 at = Position();
    if (std::fabs(target.x - at.x) < kArrivedXY && std::fabs(target.y - at.y) < kArrivedXY &&
        std::fabs(target.z - at.z) < kArrivedZ) {
        if (m_model) {
            m_model->LocalMatrix().m[3][0] = target.x;
            m_model->LocalMatrix().m[3][1] = target.y;
        }
        PopCommand();
        return;
    }
    if (m_actions != nullptr) {
        m_actions->ClearVariablesOnGo(m_index);
    }
    const C_LANDMARK_GRAPH* graph = m_level != nullptr ? m_level->Graph() : nullptr;
    C_LANDMARK* start = graph != nullptr ? graph->NearestLandmark(at, kLandmarkTolerance) : nullptr;
    C_LANDMARK* goal =
        graph != nullptr ? graph->NearestLandmark(target, kLandmarkTolerance) : nullptr;
    // A click beside a rail goes onto the rail along the camera's line of sight.
    C_VECTOR3 walkTarget = target;
    C_VECTOR3 camera;
    if (goal != nullptr && goal->HasRailEdge() && CameraPosition(&camera)) {
        walkTarget = ProjectOnRail(*goal, camera, target);
    }
    if (start == nullptr || goal == nullptr || !FollowPlan(walkTarget, start, goal, run)) {
        CutToBase();
        PushCommand(C_MURL_COMMAND::Of(kCommandImpossibleWalk));
    }
}

bool C_VORN_MURL::FollowPlan(const C_VECTOR3& walkTarget, C_LANDMARK* start, C_LANDMARK* goal,
                             bool run) {
    if (m_pathfinder == nullptr || m_level == nullptr) {
        return false;
    }
    C_LANDMARK_PATH* path = m_pathfinder->FindPath(start, goal);
    if (path == nullptr) {
        return false;
    }
    // A passage on the way that is not an open SIMPLEGO one asks for its action first.
    const C_PASSAGE_TABLE& passages = m_level->Passages();
    for (std::size_t i = 0; i + 1 < path->Count(); ++i) {
        const C_LANDMARK* a = path->At(i);
        const C_LANDMARK* b = path->At(i + 1);
        for (int32_t k = 0; k < passages.PassageCount(); ++k) {
            const C_PASSAGE& passage = *passages.PassageAt(k);
            if (passage.node1 == nullptr || passage.node2 == nullptr) {
                continue;
            }
            const bool forward = a == passage.node1 && b == passage.node2;
            const bool backward = !passage.oriented && a == passage.node2 && b == passage.node1;
            if (!forward && !backward) {
                continue;
            }
            if (passage.simpleGo && passage.open) {
                continue;
            }
            const std::string& name = forward ? passage.use1To2 : passage.use2To1;
            if (!name.empty()) {
                PerformNamedAction(name, run, -1, {.ignoreHeldObject = true});
            }
            // The walk command stays under the passage's action and is planned again from
            // where that action leaves the character; without an action it ends at its next
            // update (there is no walk track).
            path->Truncate(i + 1);
            return true;
        }
    }
    path->InsertPoint(0, Position());
    path->AppendPoint(walkTarget);
    const std::unique_ptr<C_LANDMARK_PATH> straight = StraightenPath(m_level->Roads(), *path);
    BuildWalk(*straight, walkTarget, run);
    return true;
}

void C_VORN_MURL::BuildWalk(const C_LANDMARK_PATH& path, const C_VECTOR3& target, bool run) {
    const std::size_t count = path.Count();
    // Beside a rail segment at the start: the walk goes from where the character stands
    // straight along the rail, not back to the rail's first landmark.
    bool startOnRail = false;
    if (count > 2) {
        const C_VECTOR3 p0 = path.PositionAt(0);
        const C_VECTOR3 p1 = path.PositionAt(1);
        const C_VECTOR3 p2 = path.PositionAt(2);
        const float rail = Distance(p1, p2);
        startOnRail =
            path.At(1)->IsRail(path.At(2)) && rail > Distance(p0, p1) && rail > Distance(p0, p2);
    }
    // Likewise at the end: the walk leaves the rail's last landmark out and ends at the target.
    bool endOnRail = false;
    if (count > 2) {
        const C_VECTOR3 l = path.PositionAt(count - 1);
        const C_VECTOR3 m = path.PositionAt(count - 2);
        const C_VECTOR3 n = path.PositionAt(count - 3);
        const float rail = Distance(m, n);
        endOnRail = path.At(count - 3)->IsRail(path.At(count - 2)) && rail > Distance(l, m) &&
                    rail > Distance(l, n);
    }

    auto track = std::make_unique<C_PATH_TRACK>(C_PATH_TRACK::C_SETTINGS{.orient = true});
    std::size_t first = 0;
    if (startOnRail) {
        const C_VECTOR3 at = Position();
        track->AddPoint(at.x, at.z);
        first = 2;
    }
    const std::size_t end = endOnRail ? count - 2 : count;
    for (std::size_t i = first; i < end; ++i) {
        const C_VECTOR3 p = path.PositionAt(i);
        track->AddPoint(p.x, p.z);
    }
    if (endOnRail) {
        track->AddPoint(target.x, target.z);
    }
    track->SetSpeed(run ? kRunSpeed : kWalkSpeed);
    m_walk = std::move(track);
    StartController(E_CONTROLLER::kWalk);

    const int32_t slot = run ? kSlotRun : kSlotWalk;
    if (C_ANIMATION* animation = SlotAnimation(slot);
        animation != nullptr && CurrentAnimation() != animation) {
        PlaySlot(slot, true);
    }
}
